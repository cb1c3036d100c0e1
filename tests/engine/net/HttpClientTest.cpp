/*
 * Runs HttpClient against real TLS servers on the loopback address, with certificates from a
 * throwaway CA. The fixture writes that CA to a file which the client is given as its trust
 * setting. A test scripts a server's answers, starts a request and polls the client until the
 * callback has run; then it compares the result with what the server recorded. Outcomes arrive as
 * values: an HTTP status when there was a usable response, or status 0 with an error text when
 * there was not.
 */
#include "TestTls.h"

#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

using nettest::ScriptedAnswer;
using nettest::ScriptedTlsServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random folder name keeps test processes that run at the same time out of each other's
        // files.
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("mc-http-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        caFile = (dir / "ca.pem").string();
        ca.WriteCertFile(caFile);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One exchange, polled to its end (bounded).
    std::optional<engine::HttpResult> Exchange(engine::HttpClient& client, const std::string& method,
                                               const std::string& url, int timeout = 5,
                                               const engine::HttpHeaders& headers = {},
                                               std::string body = "") {
        // Stays empty until the callback runs, so an empty return tells the caller that no
        // callback came in time.
        std::optional<engine::HttpResult> result;
        auto done = [&](const engine::HttpResult& r) { result = r; };
        if (method == "PUT")
            client.Put(url, std::move(body), headers, timeout, done);
        else
            client.Get(url, headers, timeout, done);
        // The wait is 5 seconds longer than the request's own timeout, so that the client gets to
        // report the timeout itself before the polling gives up.
        nettest::PollUntil(
            client, [&] { return result.has_value(); }, timeout + 5.0);
        return result;
    }

    std::filesystem::path dir;
    std::string caFile;
    nettest::TestCA ca;
};

} // namespace

TEST_F(HttpClientTest, StatusesAndBodiesComeBackAsValues) {
    // The path selects the answer, so one server covers all the cases. Unknown paths such as
    // "/missing" fall through to 404.
    ScriptedTlsServer server(ca.IssueLoopback(), [](const nettest::ReceivedRequest& r) {
        if (r.path == "/ok")
            return ScriptedAnswer{200, "hello"};
        if (r.path == "/empty")
            return ScriptedAnswer{204, ""};
        if (r.path == "/broken")
            return ScriptedAnswer{500, "stack trace"};
        return ScriptedAnswer{404, "no such thing"};
    });
    engine::HttpClient client({caFile});
    struct Case {
        const char* path;
        long status;
        const char* body;
        bool succeeded;
    };
    // A 404 or 500 still delivers its status and body but does not count as success, and 204 shows
    // that an empty body is no failure.
    const Case cases[] = {
        {"/ok", 200, "hello", true},
        {"/empty", 204, "", true},
        {"/missing", 404, "no such thing", false},
        {"/broken", 500, "stack trace", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = Exchange(client, "GET", "https://" + server.address() + c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
        EXPECT_EQ(result->succeeded(), c.succeeded);
        // The error text is filled for HTTP errors too, not just for failed connections.
        EXPECT_EQ(result->error.empty(), c.succeeded) << result->error;
    }
    // localhost is on the certificate too.
    auto named = Exchange(client, "GET", "https://localhost:" + std::to_string(server.port()) + "/ok");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, 200);
}

TEST_F(HttpClientTest, PutCarriesItsBodyAndHeaders) {
    ScriptedTlsServer server(ca.IssueLoopback(),
                             [](const nettest::ReceivedRequest&) { return ScriptedAnswer{}; });
    engine::HttpClient client({caFile});
    const std::string body(5000, 'x'); // larger than one small buffer
    auto result = Exchange(client, "PUT", "https://" + server.address() + "/put?p=key", 5,
                           {{"Content-Type", "application/json"}, {"Pragma", "no-cache"}}, body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // A copy of the server's list, not const, since operator[] on the maps below needs that. A
    // missing header would be inserted as an empty text and fail its comparison.
    auto requests = server.requests();
    // Guards the index below and shows that the request was sent once, without a repeat.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].body, body);
    // The server stores header names in lower case, so the lookup does too.
    EXPECT_EQ(requests[0].headers["content-type"], "application/json");
    EXPECT_EQ(requests[0].headers["pragma"], "no-cache");
    EXPECT_EQ(requests[0].arguments["p"], "key");
}

TEST_F(HttpClientTest, NoResponseGivesStatusZeroAndAnErrorText) {
    // A silent answer holds the connection open without a response until the server is destroyed,
    // so it is the client's timeout that must end the request.
    ScriptedTlsServer silent(ca.IssueLoopback(), [](const nettest::ReceivedRequest&) {
        ScriptedAnswer a;
        a.silent = true;
        return a;
    });
    engine::HttpClient client({caFile});
    struct Case {
        std::string url;
        int timeout;
    };
    // Three ways to get no response: a server that stays quiet past the 1 second timeout, a port
    // where nothing listens, and a URL with the wrong scheme.
    const Case cases[] = {
        {"https://" + silent.address() + "/never", 1},
        {"https://127.0.0.1:" + std::to_string(nettest::ClosedLoopbackPort()) + "/", 5},
        {"http://" + silent.address() + "/plain", 5}, // only https is spoken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto result = Exchange(client, "GET", c.url, c.timeout);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 0);
        EXPECT_TRUE(result->transportError());
        EXPECT_FALSE(result->error.empty());
        EXPECT_TRUE(result->body.empty());
    }
}

TEST_F(HttpClientTest, CertificatesAreCheckedAgainstTheTrustStoreAndTheCASetting) {
    // Has its own key, so certificates it issues for the same loopback names differ from the
    // accepted ones just in who signed them.
    nettest::TestCA otherCA("Someone Else");
    struct Case {
        const char* name;
        nettest::TlsIdentity identity;
        bool withCAFile;
        bool accepted;
    };
    const Case cases[] = {
        {"our CA, setting given", ca.IssueLoopback(), true, true},
        {"our CA, no setting: not in the system store", ca.IssueLoopback(), false, false},
        {"self-signed", nettest::SelfSignedLoopback(), true, false},
        {"another CA", otherCA.IssueLoopback(), true, false},
        {"our CA but another host name", ca.Issue({"game.example"}, {"10.1.2.3"}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and client per case, so that no connection or trust setting carries over
        // from the case before.
        ScriptedTlsServer server(c.identity, [](const nettest::ReceivedRequest&) {
            return ScriptedAnswer{200, "secret"};
        });
        engine::HttpClient client;
        if (c.withCAFile)
            client.SetCAFile(caFile);
        auto result = Exchange(client, "GET", "https://" + server.address() + "/x");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status == 200, c.accepted) << result->error;
        if (!c.accepted) {
            EXPECT_EQ(result->status, 0);
            EXPECT_TRUE(result->body.empty()) << "a rejected server never delivers a body";
            // The client must give up during the handshake, before its request, with any headers
            // or body, is sent to the wrong server.
            EXPECT_EQ(server.requestCount(), 0u);
        }
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndLargeBodiesAreRefused) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const nettest::ReceivedRequest& r) {
        if (r.path == "/big")
            return ScriptedAnswer{200, std::string(4096, 'b')};
        ScriptedAnswer slow{200, "late"};
        // Long enough that the request is still open when it is cancelled, and short enough that
        // the answer would fall into the wait at the end.
        slow.delaySeconds = 0.3;
        return slow;
    });
    engine::HttpClient::Settings settings;
    settings.caFile = caFile;
    // The 4096 bytes of "/big" are four times this limit.
    settings.maxBodyBytes = 1024;
    engine::HttpClient client(settings);

    bool cancelledCalled = false;
    const auto id = client.Get("https://" + server.address() + "/slow", {}, 5,
                               [&](const engine::HttpResult&) { cancelledCalled = true; });
    EXPECT_TRUE(client.pending(id));
    // Drives the request once before the cancel, so that the cancel meets a transfer the client
    // has already worked on.
    client.Poll();
    client.Cancel(id);
    EXPECT_FALSE(client.pending(id));

    auto big = Exchange(client, "GET", "https://" + server.address() + "/big");
    ASSERT_TRUE(big);
    // The server did answer 200, but a body over the limit turns the whole result into a failure
    // with status 0.
    EXPECT_EQ(big->status, 0);
    EXPECT_NE(big->error.find("larger than"), std::string::npos) << big->error;
    // The condition stays false on purpose, so this polls for the full 0.5 seconds. That outlasts
    // the 0.3 second delay, and a late answer to the cancelled request would show up in
    // cancelledCalled.
    nettest::PollUntil(
        client, [] { return false; }, 0.5);
    EXPECT_FALSE(cancelledCalled);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsAndAThrowingCallbackIsContained) {
    ScriptedTlsServer server(ca.IssueLoopback(), [](const nettest::ReceivedRequest& r) {
        return ScriptedAnswer{200, r.path};
    });
    engine::HttpClient client({caFile});
    std::vector<std::string> order;
    // The second request starts while the client is still inside the first callback, so the client
    // must cope with its set of requests growing at that point.
    client.Get("https://" + server.address() + "/first", {}, 5, [&](const engine::HttpResult& r) {
        order.push_back(r.body);
        client.Get("https://" + server.address() + "/second", {}, 5, [&](const engine::HttpResult& r2) {
            order.push_back(r2.body);
            throw std::runtime_error("callback fault");
        });
    });
    // The second callback adds its entry before it throws, so the condition can become true. If
    // the exception escaped from Poll, it would pass through PollUntil and fail the test.
    ASSERT_TRUE(nettest::PollUntil(
        client, [&] { return order.size() == 2; }, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"/first", "/second"}));
    client.Poll(); // still usable
}
