/*
 * Drives the PacketManager queue against a scripted TLS server on the loopback address and checks
 * when requests are sent, sent again and completed. A test scripts the answers, points the client
 * at the server, adds packets and then runs frames until the callbacks have fired. A callback
 * hears the body on success and an empty optional on failure. The last test needs no server: it
 * steps the connection panel with chosen times.
 */
#include "NetFixture.h"

#include <atomic>
#include <optional>
#include <vector>

using nettest::ReceivedRequest;
using nettest::ScriptedAnswer;
using nettest::ScriptedTlsServer;

namespace {

// The request path under the project, as the server saw it.
std::string Under(const ReceivedRequest& r) {
    // "/api/motocircuit/a" becomes "a". A path without the prefix comes back whole, so a wrong
    // prefix shows up as a failed comparison.
    const std::string prefix = "/api/motocircuit/";
    return r.path.rfind(prefix, 0) == 0 ? r.path.substr(prefix.size()) : r.path;
}

// The two nullopt arguments are the extra query text and the body dictionary, so a packet made
// here carries neither.
Packet Get(const std::string& url, PacketCallback callback, PacketType type = PacketType::Offline,
           bool retry = false) {
    return Packet("GET", type, url, std::nullopt, std::nullopt, std::move(callback), retry);
}

} // namespace

TEST_F(QueueTest, OneRequestAtATimeInOrder) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest& r) {
        ScriptedAnswer a{200, Under(r)};
        // The delay keeps each exchange open for a while, which gives a queue that sent the next
        // request too early the time to be caught by the count in the callback.
        a.delaySeconds = 0.05;
        return a;
    });
    UseServer(server);
    std::vector<std::string> answers;
    for (const char* url : {"a", "b", "c"})
        PacketManager::AddPacket(Get(url, [&](const std::optional<std::string>& body) {
            // Pushed before the comparison so that the list includes this answer: in the first
            // callback both sides are 1, in the second 2.
            answers.push_back(body.value_or("null"));
            // While this one completed, nothing behind it has been sent yet.
            EXPECT_EQ(server.requestCount(), answers.size());
        }));
    EXPECT_EQ(server.requestCount(), 0u) << "adding sends nothing";
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"a", "b", "c"}));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(Under(requests[0]), "a");
    EXPECT_EQ(Under(requests[2]), "c");
    // The packets were built without extra text, so the argument p and the cache headers are added
    // on the sending side.
    EXPECT_EQ(requests[0].arguments["p"], "test-key");
    EXPECT_EQ(requests[0].headers["cache-control"], "max-age=0, no-cache, no-store");
    EXPECT_EQ(requests[0].headers["pragma"], "no-cache");
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
}

TEST_F(QueueTest, PutBodiesAreTheDictionaryOrEmpty) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest&) {
        return ScriptedAnswer{200, "ok"};
    });
    UseServer(server);
    int done = 0;
    auto count = [&](const std::optional<std::string>&) { ++done; };
    // Three kinds of body: no dictionary gives an empty body, an empty object gives "{}", and a
    // filled one gives its JSON with the keys in insertion order, which ordered_json keeps. The
    // third packet also shows that its extra text "k=v" reaches the query.
    PacketManager::AddPacket(
        Packet("PUT", PacketType::Offline, "x", std::nullopt, std::nullopt, count, false));
    PacketManager::AddPacket(Packet("PUT", PacketType::Offline, "y", std::nullopt,
                                    nlohmann::ordered_json::object(), count, false));
    PacketManager::AddPacket(Packet("PUT", PacketType::Offline, "z", std::string("k=v"),
                                    nlohmann::ordered_json{{"gold", 5}, {"name", "S\xC3\xA1ra"}}, count,
                                    false));
    ASSERT_TRUE(RunUntil([&] { return done == 3; }));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].body, "{}");
    EXPECT_EQ(requests[2].body, R"({"gold":5,"name":"Sára"})");
    EXPECT_EQ(requests[2].headers["content-type"], "application/json");
    EXPECT_EQ(requests[2].arguments["k"], "v");
}

TEST_F(QueueTest, OnlyTwoHundredIsSuccessAndOnlineFailuresShowThePanel) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest& r) {
        const std::string what = Under(r);
        // The path chooses the status: "404" is answered with status 404 and the text "body of
        // 404". A path must therefore begin with three digits, or std::stoi throws.
        return ScriptedAnswer{std::stoi(what.substr(0, 3)), "body of " + what};
    });
    UseServer(server);
    struct Case {
        const char* url;
        PacketType type;
        bool success;
    };
    // 201 and 204 are success codes in HTTP, yet the requester must hear null for them as well.
    const Case cases[] = {
        {"200", PacketType::Online, true},  {"204", PacketType::Offline, false},
        {"201", PacketType::Online, false}, {"404", PacketType::Offline, false},
        {"500", PacketType::Online, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The panel outlives a case, so one shown by an earlier failure would spoil the check at
        // the end of the loop.
        queue->NoConnection->Hide();
        // The outer optional tells whether the callback has run, the inner one is what it heard. A
        // failure is thus an outer value that holds an empty inner one.
        std::optional<std::optional<std::string>> result;
        PacketManager::AddPacket(Get(
            c.url, [&](const std::optional<std::string>& body) { result = body; }, c.type));
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->has_value(), c.success);
        if (c.success) {
            EXPECT_EQ(**result, std::string("body of ") + c.url);
        }
        EXPECT_EQ(queue->NoConnection->Shown(), !c.success && c.type == PacketType::Online);
    }
}

TEST_F(QueueTest, ASilentServerGetsTheHeadAgainUpToRetryCountThenTheRequesterHearsNull) {
    // With a short time limit the unanswered exchanges end by themselves, and the queue waits for
    // that after its last send.
    ServerManager::GetTimeOut = 1;
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest& r) {
        ScriptedAnswer a{200, Under(r)};
        a.silent = Under(r) == "silent";
        return a;
    });
    UseServer(server);
    queue->TimeOut = 0.25f; // 15 frames of game time
    queue->RetryCount = 3;
    std::optional<std::optional<std::string>> first, second;
    PacketManager::AddPacket(Get(
        "silent", [&](const std::optional<std::string>& body) { first = body; }, PacketType::Online));
    PacketManager::AddPacket(Get("next", [&](const std::optional<std::string>& body) { second = body; }));

    // Five frames are fewer than the 15 of the timeout, so at most the first send can have
    // arrived. Zero is accepted too, because the server may not have seen it yet.
    RunFrames(5);
    EXPECT_LE(server.requestCount(), 1u);
    ASSERT_TRUE(RunUntil([&] { return server.requestCount() == 3; }));
    // No fourth send: the queue waits for the last exchange to end.
    RunFrames(30);
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_FALSE(first.has_value());
    ASSERT_TRUE(RunUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(first->has_value()) << "no answer: the requester is told null";
    EXPECT_TRUE(queue->NoConnection->Shown());
    ASSERT_TRUE(RunUntil([&] { return second.has_value(); }));
    // The packet behind was held back, not lost: it is sent once the silent one has been given up.
    EXPECT_EQ(*second, std::optional<std::string>("next"));
    for (const auto& r : server.requests())
        EXPECT_TRUE(Under(r) == "silent" || Under(r) == "next");
}

TEST_F(QueueTest, AnAnswerAfterItsRequestCompletedIsIgnored) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest& r) {
        ScriptedAnswer a{200, Under(r)};
        // "slow" is sent at about 0 and 0.05 seconds and answered at about 0.4 and 0.45. The
        // second answer therefore arrives while "behind", which needs 0.8 seconds, is at the head,
        // and a queue that did not match answers to requests would complete "behind" with the text
        // "slow".
        a.delaySeconds = Under(r) == "slow" ? 0.4 : 0.8;
        return a;
    });
    UseServer(server);
    queue->TimeOut = 0.05f; // sent again long before the first answer
    queue->RetryCount = 2;
    int slowAnswers = 0, behindAnswers = 0;
    std::optional<std::string> behind;
    PacketManager::AddPacket(Get("slow", [&](const std::optional<std::string>&) { ++slowAnswers; }));
    PacketManager::AddPacket(Get("behind", [&](const std::optional<std::string>& body) {
        ++behindAnswers;
        behind = body;
    }));
    ASSERT_TRUE(RunUntil([&] { return behindAnswers > 0; }));
    // Let every second answer arrive: each one belongs to a request that has completed.
    RunUntil([&] { return server.requestCount() >= 4 && ServerManager::Http().pendingCount() == 0; });
    EXPECT_EQ(slowAnswers, 1);
    EXPECT_EQ(behindAnswers, 1);
    EXPECT_EQ(behind, std::optional<std::string>("behind"))
        << "the second answer of 'slow' completed nothing";
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(Under(requests[0]), "slow");
    EXPECT_EQ(Under(requests[1]), "slow");
    EXPECT_EQ(Under(requests[2]), "behind");
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
}

TEST_F(QueueTest, ARetryingRequestStaysAtTheHeadUntilItsSendsRunOut) {
    // Atomic because the server's script counts while the test body reads.
    std::atomic<int> sends{0};
    ScriptedTlsServer server(ca.IssueLoopback(), [&](const ReceivedRequest&) {
        // Sends 1 and 2 get 503 and send 3 gets 200, which leaves two of the five allowed sends
        // unused.
        return ScriptedAnswer{++sends < 3 ? 503 : 200, "third time"};
    });
    UseServer(server);
    // Long enough that a slow answer on a loaded machine is not taken for no answer (and sent
    // again), short enough that the test stays quick: the answers here are errors, not silence.
    queue->TimeOut = 2.0f;
    queue->RetryCount = 5;
    std::optional<std::optional<std::string>> result;
    PacketManager::AddPacket(Get(
        "r", [&](const std::optional<std::string>& body) { result = body; }, PacketType::Offline, true));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::optional<std::string>("third time"));
    EXPECT_EQ(sends.load(), 3);

    // Always failing: given up after RetryCount sends, with null.
    server.SetScript([](const ReceivedRequest&) { return ScriptedAnswer{500, ""}; });
    queue->RetryCount = 2;
    result.reset();
    // requestCount runs on over the server's life and already holds the three sends from above, so
    // only the difference belongs to this request.
    const std::size_t before = server.requestCount();
    PacketManager::AddPacket(Get(
        "r", [&](const std::optional<std::string>& body) { result = body; }, PacketType::Offline, true));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(server.requestCount() - before, 2u);
}

TEST_F(QueueTest, OfflineNothingIsSentAndRequestsWait) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const ReceivedRequest&) { return ScriptedAnswer{}; });
    ServerSettings offline = LocalServer(server.address(), caFile);
    // Address and certificate file stay valid, so this flag alone keeps the request from going
    // out.
    offline.Enabled = false;
    ServerManager::ApplySettings(offline);
    PacketManager::AddPacket(Get("a", nullptr));
    // At the 60 frames a second used above this is two seconds, ample time for a send.
    RunFrames(120);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(PacketManager::PacketQueue.size(), 1u);
}

TEST_F(QueueTest, RefusedAndUntrustedServersAreFailures) {
    nettest::TestCA stranger("Stranger");
    // This certificate comes from an authority that is not in the client's CA file. The second
    // address in the loop is a port where nobody listens.
    ScriptedTlsServer untrusted(stranger.IssueLoopback(),
                                [](const ReceivedRequest&) { return ScriptedAnswer{}; });
    for (const std::string& address :
         {untrusted.address(), "127.0.0.1:" + std::to_string(nettest::ClosedLoopbackPort())}) {
        SCOPED_TRACE(address);
        ServerManager::ApplySettings(LocalServer(address, caFile));
        std::optional<std::optional<std::string>> result;
        PacketManager::AddPacket(Get("a", [&](const std::optional<std::string>& body) { result = body; }));
        ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->has_value());
    }
    // The TLS handshake fails before any HTTP is sent, so the server counts no request.
    EXPECT_EQ(untrusted.requestCount(), 0u);
}

TEST(GUINoConnectionTest, HidesAfterItsTimeAndLightsOneMoreBarPerInterval) {
    engine::World world;
    auto& panel = world.CreateObject("panel").AddComponent<GUINoConnection>();
    panel.Show();
    std::vector<int> lit;
    for (int second = 0; second < 6; ++second) {
        // The first argument is the time passed, 0 here so that the panel does not run out. The
        // second is the clock that picks the number of bars: 0.5 gives 0, 4.5 gives 4, and 5.5
        // starts again at 0.
        panel.Step(0.0f, second + 0.5);
        int n = 0;
        for (bool on : panel.Antennas)
            n += on;
        lit.push_back(n);
    }
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 3, 4, 0}));

    panel.Step(4.0f, 0);
    EXPECT_TRUE(panel.Shown());
    panel.Show(); // a second failure restarts the time
    panel.Step(4.0f, 0);
    EXPECT_TRUE(panel.Shown());
    // 4 + 1.5 seconds since the second Show are past the limit, while 4 alone are not. Without the
    // restart, the step before would have reached 8 seconds and hidden the panel already.
    panel.Step(1.5f, 0);
    EXPECT_FALSE(panel.Shown());
}
