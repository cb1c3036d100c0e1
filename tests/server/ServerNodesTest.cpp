// Several server nodes on one PostgreSQL store, with the ranking and the
// attempt limits in this process's memory or in Redis (one server, or a
// three-master cluster): real engines on loopback, started per test process.
#include "Engines.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

using namespace servertest;
using Json = nlohmann::json;

namespace {

// These tests run pairs of server processes on one database and check that what one node does is
// seen, counted and limited on the other. TwoNodes supplies the pair, NewPlayer and Race create
// accounts and results, and Eventually waits for a ranking change to reach the other node. The
// Nodes suite runs once with the ranking in memory and once in Redis, and further tests cover
// Redis restarts, clusters, moving a store between engines and limits behind a front. Tests that
// need an engine begin with the REQUIRE macros, which skip them where it cannot run.
#define REQUIRE_POSTGRES()                                                                                   \
    if (!SharedPostgres().Ok())                                                                              \
    GTEST_SKIP() << "PostgreSQL cannot run here: " << SharedPostgres().Why()
// GTEST_SKIP returns from the function it stands in, so both macros belong directly in a test body
// or SetUp; inside a helper they would end only the helper. The parentheses around the argument
// let an expression such as *redis_ be passed.
#define REQUIRE_REDIS(engine)                                                                                \
    if (!(engine).Ok())                                                                                      \
    GTEST_SKIP() << "Redis cannot run here: " << (engine).Why()

// Two nodes on one new database and one folder of published files; `extra` for both.
struct TwoNodes {
    // The arguments are completed once and given to both processes. NewDatabase must be called a
    // single time here, since a call per node would give each its own database and the pair would
    // share nothing.
    explicit TwoNodes(std::vector<std::string> extra = {}) : files(MakeTempDir()) {
        extra.insert(extra.end(), {"--store", SharedPostgres().NewDatabase(), "--files-dir", files.string()});
        a = std::make_unique<ServerProcess>(extra);
        b = std::make_unique<ServerProcess>(extra);
    }
    // Both servers are stopped before their common folder is removed. The error_code form keeps a
    // failed removal from throwing out of the destructor.
    ~TwoNodes() {
        a.reset();
        b.reset();
        std::error_code ec;
        std::filesystem::remove_all(files, ec);
    }
    std::filesystem::path files;
    std::unique_ptr<ServerProcess> a, b;
};

// Returns the client_id. A refused creation has no such member or is not JSON, so parse or at()
// throws here instead of passing on an empty id.
std::string NewPlayer(Client& c, const std::string& name) {
    return Json::parse(c.Put("client", Json{{"name", name}}.dump()).body).at("client_id");
}

// Returns only the body, which callers compare with "ok".
std::string Race(Client& c, const std::string& id, const std::string& name, int trophy, int xp) {
    return c.Put("game_over", Json{{"_id", id}, {"name", name}, {"trophy", trophy}, {"xp", xp}}.dump()).body;
}

// Polls `get` until it returns `want` (other nodes learn of changes within moments).
template <typename Get, typename Want> bool Eventually(Get get, const Want& want) {
    // At most 100 tries with 50 ms between them, so about five seconds plus the time of the calls
    // themselves before it gives up.
    for (int i = 0; i < 100; ++i) {
        if (get() == want)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The parameter names where the ranking lives, "memory" or "redis"; each test gets a fresh fixture
// and so, for "redis", its own engine.
class Nodes : public ::testing::TestWithParam<std::string> {
protected:
    // A skip raised in SetUp keeps the test body from running, so the bodies need no checks of
    // their own. In the memory run redis_ stays null.
    void SetUp() override {
        REQUIRE_POSTGRES();
        if (GetParam() == "redis") {
            redis_ = std::make_unique<RedisEngine>();
            REQUIRE_REDIS(*redis_);
        }
    }
    // Adds the Redis address to the caller's arguments only when an engine was started. With no
    // --redis argument the nodes use the ranking in their own memory.
    std::vector<std::string> Ranking(std::vector<std::string> extra = {}) const {
        if (redis_)
            extra.insert(extra.end(), {"--redis", redis_->Address()});
        return extra;
    }
    std::unique_ptr<RedisEngine> redis_;
};

TEST_P(Nodes, AWriteThroughOneIsReadThroughTheOther) {
    TwoNodes nodes(Ranking());
    Client a(*nodes.a), b(*nodes.b);
    const std::string id = NewPlayer(a, "ann");
    EXPECT_EQ(a.Put("client_id/" + id, R"({"gold":20,"milage":2.5})").body, "ok");
    // Read once without polling: accounts live in the shared database, so the other node must see
    // an acknowledged write at once.
    const Json doc = Json::parse(b.Get("client_id/" + id).body);
    EXPECT_EQ(doc.at("gold"), 20);
    EXPECT_EQ(doc.at("milage"), 2.5);
    // The ranking: a race reported through one node ranks the player on the other.
    const std::string other = NewPlayer(b, "bob");
    EXPECT_EQ(Race(a, id, "ann", 50, 1), "ok");
    EXPECT_EQ(Race(b, other, "bob", 60, 1), "ok");
    // The first element of a board answer carries the asking player's own rank; the rows of the
    // board follow it.
    auto rankOn = [&](Client& c, const std::string& who) {
        return Json::parse(c.Get("leader_board/0/10/" + who).body)[0].at("myRank").get<int>();
    };
    // Bob's 60 trophies beat ann's 50, so ann is second and bob first. Each rank is asked of the
    // node that did not take that player's race, hence the polling.
    EXPECT_TRUE(Eventually([&] { return rankOn(b, id); }, 2));
    EXPECT_TRUE(Eventually([&] { return rankOn(a, other); }, 1));
    // An admin lock through either node's store takes the player off every node's board.
    ASSERT_EQ(nodes.a->Admin({"lock", other}).first, 0);
    EXPECT_EQ(b.Get("client_id/" + other).body, "locked");
    // Rank 0 means the player is not on the board. With bob gone ann moves up from 2 to 1, which
    // shows that the other node dropped him too.
    EXPECT_TRUE(Eventually([&] { return rankOn(b, other); }, 0));
    EXPECT_TRUE(Eventually([&] { return rankOn(a, id); }, 1));
    EXPECT_EQ(a.Raw("GET", "/health").body, "ok");
    EXPECT_EQ(b.Raw("GET", "/ready").body, "ready");
    // A file published once is served by every node, its database counts kept beside it.
    const auto source = nodes.a->Dir() / "events.txt";
    std::ofstream(source) << "h1\nh2\nrow\n";
    ASSERT_EQ(nodes.a->Admin({"publish", source.string(), "--name", "Events.info"}).first, 0);
    EXPECT_EQ(b.Get("files/Events.info").body, "h1\nh2\nrow\n");
    EXPECT_EQ(b.Get("files/Events.info", "time=1").body, a.Get("files/Events.info", "time=1").body);
}

TEST_P(Nodes, AnInviteRedeemedOnBothAtOnceCreditsOnce) {
    // The attempt limit is set far above the 48 requests that six redeemers and eight threads
    // send, so that no 429 mixes into the counts.
    TwoNodes nodes(Ranking({"--invite-attempts", "1000", "--invite-gold", "40"}));
    Client setup(*nodes.a);
    const Json inviter = Json::parse(setup.Put("client", R"({"name":"host"})").body);
    const std::string path = "client_inv/" + inviter.at("client_no").get<std::string>() + "/40";
    constexpr int Redeemers = 6, Threads = 8;
    std::vector<std::string> redeemers;
    for (int i = 0; i < Redeemers; ++i) {
        redeemers.push_back(NewPlayer(setup, "r"));
        // This test does not lower --invite-min-races as the hostile-request test does, so every
        // redeemer reports one race before using the invite.
        ASSERT_EQ(Race(setup, redeemers.back(), "r", 1, 1), "ok");
    }
    // Half the threads on each node, every redeemer's request from each at once: the
    // duplicates race across nodes, and distinct redeemers credit the same inviter together.
    std::atomic<int> ok{0}, used{0}, other{0};
    // A starting gate: the threads spin until it opens, so their requests overlap instead of
    // following the order in which the threads were created.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            Client c(t % 2 == 0 ? *nodes.a : *nodes.b);
            while (!go)
                std::this_thread::yield();
            for (const auto& r : redeemers) {
                // The conditional picks one of three atomic counters and the increment applies to
                // that one. Anything but "ok" or "used", an error answer included, lands in
                // `other` and fails the test.
                const std::string body = c.Put(path, "{}", "id=" + r).body;
                (body == "ok" ? ok : body == "used" ? used : other)++;
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    // Each redeemer is sent by all eight threads and may win once: 6 answers "ok" and 6 times 7,
    // or 42, answers "used".
    EXPECT_EQ(ok, Redeemers);
    EXPECT_EQ(used, Redeemers * (Threads - 1));
    EXPECT_EQ(other, 0);
    Client b(*nodes.b);
    const Json later = Json::parse(b.Get("later/" + inviter.at("client_id").get<std::string>()).body);
    // later_add is a string that itself holds JSON, hence the second parse. Six credits of 40 make
    // "int$240" gold and an inv_cnt of "int$6"; two credits overwriting each other would leave
    // less.
    EXPECT_EQ(Json::parse(later.at("later_add").get<std::string>()),
              (Json{{"gold", "int$" + std::to_string(40 * Redeemers)},
                    {"inv_cnt", "int$" + std::to_string(Redeemers)}}));
}

TEST_P(Nodes, ANodeKilledInAStreamOfWritesLosesNoAcknowledgedWrite) {
    TwoNodes nodes(Ranking());
    constexpr int Writers = 8;
    std::vector<std::string> ids;
    {
        Client c(*nodes.a);
        for (int i = 0; i < Writers; ++i)
            ids.push_back(NewPlayer(c, "w"));
    }
    // Each writer touches only its own element and the main thread reads after the joins, so no
    // lock is needed.
    std::vector<long> acknowledged(Writers, 0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            Client c(*nodes.a);
            // Bounded, and it ends when the node is gone.
            for (int i = 0; i < 5000 && !stop; ++i) {
                // The number moves on only after an "ok", so the stored seq can be at most one
                // ahead of what the writer knows to be saved.
                const long next = acknowledged[w] + 1;
                const Reply r = c.Put("client_id/" + ids[w], Json{{"seq", next}, {"trophy", next}}.dump());
                if (r.status != 200 || r.body != "ok")
                    return;
                acknowledged[w] = next;
            }
        });
    }
    // A random wait of 200 to 500 ms makes the kill land at a different point in the stream on
    // each run.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 500)(
        *std::make_unique<std::mt19937>(std::random_device{}()))));
    // SIGKILL cannot be handled, so the node gets no chance to finish or flush anything. What was
    // acknowledged must already be in the database.
    nodes.a->Kill(SIGKILL);
    stop = true;
    for (auto& t : writers)
        t.join();
    Client check(*nodes.b);
    long total = 0;
    for (int w = 0; w < Writers; ++w) {
        const Json doc = Json::parse(check.Get("client_id/" + ids[w]).body);
        // An update may have committed without its answer arriving, never the reverse.
        const long seq = doc.contains("seq") ? doc.at("seq").get<long>() : 0;
        // With 37 acknowledged, 37 and 38 are both right: the last update may have been saved
        // before its answer was lost. 36 would be a lost write, and 39 was never sent.
        EXPECT_GE(seq, acknowledged[w]) << "writer " << w;
        EXPECT_LE(seq, acknowledged[w] + 1) << "writer " << w;
        total += acknowledged[w];
    }
    // Guards against an empty pass: if every writer had failed on its first request, all the
    // bounds above would still hold with zeros.
    EXPECT_GT(total, 0) << "no update was acknowledged at all";
}

// Twelve creations from one address start together, six on each node, with room for five. Exactly
// 5 succeed and 7 get 429. Nodes that counted only their own accounts would let through up to ten,
// and a count taken before a competing insert could also let too many pass.
TEST(NodeLimits, NewAccountsPerAddressHoldAcrossNodesCreatedAtOnce) {
    REQUIRE_POSTGRES();
    TwoNodes nodes({"--new-accounts-per-address", "5"});
    std::atomic<int> made{0}, limited{0}, other{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&, t] {
            Client c(t % 2 == 0 ? *nodes.a : *nodes.b);
            while (!go)
                std::this_thread::yield();
            const long status = c.Put("client", R"({"name":"n"})").status;
            (status == 200 ? made : status == 429 ? limited : other)++;
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(made, 5);
    EXPECT_EQ(limited, 7);
    EXPECT_EQ(other, 0);
}

// The parameter doubles as the test's name suffix, so any new value may hold only characters that
// GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Ranking, Nodes, ::testing::Values("memory", "redis"),
                         [](const auto& info) { return info.param; });

// The same players, reported in a shuffled order with ties, give these answers.
struct Board {
    std::vector<std::string> ids;
    std::vector<Json> answers;
};

// Five trophy values and three xp values give 15 combinations for 40 players, so ties are certain
// and the tie rule is always exercised. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
Board Populate(Client& c) {
    Board board;
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "p" + std::to_string(i);
        board.ids.push_back(NewPlayer(c, name));
        EXPECT_EQ(Race(c, board.ids.back(), name, static_cast<int>(random() % 5) * 10,
                       static_cast<int>(random() % 3)),
                  "ok");
    }
    return board;
}

// An answer other than 200 is kept as its status number. A 503 then shows up as a difference in
// the comparison instead of an exception from parsing its text.
std::vector<Json> Answers(Client& c, const std::vector<std::string>& ids) {
    std::vector<Json> answers;
    for (const auto& id : ids) {
        const Reply r = c.Get("leader_board/0/100/" + id);
        answers.push_back(r.status == 200 ? Json::parse(r.body) : Json(r.status));
    }
    return answers;
}

// Ranks straight from the rules: trophies, then xp, descending; then the account number.
void ExpectExactRanks(Client& c, const Board& board) {
    // One hundred rows are asked for and only 40 players exist, so this single answer holds the
    // entire board.
    const Json top = Json::parse(c.Get("leader_board/0/100/" + board.ids[0]).body);
    // The extra element is the asking player's own entry at index 0. Row r of the board therefore
    // sits at index r, and 40 players give 41 elements.
    ASSERT_EQ(top.size(), board.ids.size() + 1);
    // Starts at 2 because index 0 is not a row: the first pair compared is ranks 1 and 2.
    for (std::size_t i = 2; i < top.size(); ++i) {
        const bool ordered =
            top[i - 1].at("score") > top[i].at("score") ||
            (top[i - 1].at("score") == top[i].at("score") && top[i - 1].at("xp") >= top[i].at("xp"));
        EXPECT_TRUE(ordered) << i;
    }
    // Checks each player's own rank against the row at that place. The names are unique, so two
    // tied players whose order differs between the rank and the listing are caught, which the loop
    // above cannot see.
    for (const auto& id : board.ids) {
        const Json mine = Json::parse(c.Get("leader_board/0/100/" + id).body);
        const auto rank = mine[0].at("myRank").get<std::size_t>();
        // Must stop before the lookup: rank 0, a player missing from the board, would index the
        // entry that is not a row.
        ASSERT_GE(rank, 1u);
        const Json doc = Json::parse(c.Get("client_id/" + id).body);
        EXPECT_EQ(top[rank].at("name"), doc.at("name")) << id;
    }
}

TEST(Redis, RestartedEmptyItGivesTheSameRanksAfterTheRebuild) {
    REQUIRE_POSTGRES();
    RedisEngine redis;
    REQUIRE_REDIS(redis);
    TwoNodes nodes({"--redis", redis.Address()});
    Client a(*nodes.a), b(*nodes.b);
    const Board board = Populate(a);
    ExpectExactRanks(b, board);
    // Taken before the restart, so the board rebuilt afterwards is compared with real earlier
    // answers, ties included, and not only with the ordering rules.
    const std::vector<Json> before = Answers(b, board.ids);
    // Redis comes back without its data, so the ranks compared below have to be built again from
    // the accounts in the database.
    ASSERT_TRUE(redis.RestartEmpty());
    // Until the board is back every node says so (503), never a wrong rank.
    EXPECT_TRUE(Eventually([&] { return b.Raw("GET", "/ready").body; }, std::string("ready")));
    EXPECT_EQ(Answers(a, board.ids), before);
    EXPECT_EQ(Answers(b, board.ids), before);
}

// The requests alternate between the nodes and a limit of 3 is shared: a, b and a use it up.
// Counted per node, the fourth request would be only the second one on b and would still pass.
TEST(Redis, AttemptLimitsHoldAcrossNodes) {
    REQUIRE_POSTGRES();
    RedisEngine redis;
    REQUIRE_REDIS(redis);
    TwoNodes nodes({"--redis", redis.Address(), "--restore-attempts", "3"});
    Client a(*nodes.a), b(*nodes.b);
    const Json account = Json::parse(a.Put("client", R"({"name":"x"})").body);
    const std::string path = "client_restore/" + account.at("client_no").get<std::string>() + "/wrong";
    EXPECT_EQ(a.Put(path, "{}").status, 200);
    EXPECT_EQ(b.Put(path, "{}").status, 200);
    EXPECT_EQ(a.Put(path, "{}").status, 200);
    EXPECT_EQ(b.Put(path, "{}").status, 429); // the fourth, on the other node
    EXPECT_EQ(a.Put(path, "{}").status, 429);
}

// Repeats the board and limit checks with the keys spread over three masters. A limit of 2 is used
// up by one attempt on each node, so the third is refused.
TEST(Redis, AClusterOfThreeMastersHoldsTheBoardAndTheLimits) {
    REQUIRE_POSTGRES();
    RedisEngine cluster(3);
    REQUIRE_REDIS(cluster);
    TwoNodes nodes({"--redis", cluster.Address(), "--restore-attempts", "2"});
    Client a(*nodes.a), b(*nodes.b);
    const Board board = Populate(a);
    ExpectExactRanks(b, board);
    // The board's keys share one slot, on whichever master owns it.
    const std::string slot = cluster.Cli({"cluster", "keyslot", "{mc:lb}"});
    // The -c option makes the client follow a redirect to the master that owns the slot. The set
    // must hold one member for each of the 40 players.
    EXPECT_NE(cluster.Cli({"-c", "zcard", "{mc:lb}:order"}).find(std::to_string(board.ids.size())),
              std::string::npos)
        << "slot " << slot;
    const std::string path = "client_restore/1/wrong";
    EXPECT_EQ(a.Put(path, "{}").status, 200);
    EXPECT_EQ(b.Put(path, "{}").status, 200);
    EXPECT_EQ(a.Put(path, "{}").status, 429);
}

} // namespace

namespace {

// Runs in three stages, each on the data the one before left: a SQLite server is filled and
// stopped, its store is copied to PostgreSQL and played on, and that store is copied to a new
// SQLite file. Answers saved in the first stage are the reference for the second.
TEST(Migrate, SqliteToPostgresqlAndBackKeepsEveryRowAndTheGameSeesNoDifference) {
    REQUIRE_POSTGRES();
    const std::string pg = SharedPostgres().NewDatabase();
    ServerProcess sqlite({"--invite-gold", "30"});
    Client c(sqlite);
    const Json host = Json::parse(c.Put("client", R"({"name":"host","gold":5})").body);
    const Json guest = Json::parse(c.Put("client", R"({"name":"guest","milage":1.5})").body);
    const std::string hostId = host.at("client_id"), guestId = guest.at("client_id");
    // The race comes before the invite is redeemed, and the redemption then leaves the host a
    // pending credit to be moved.
    ASSERT_EQ(Race(c, guestId, "guest", 40, 2), "ok");
    ASSERT_EQ(
        c.Put("client_inv/" + host.at("client_no").get<std::string>() + "/30", "{}", "id=" + guestId).body,
        "ok");
    const std::string sent = c.Get("later/" + hostId).body; // handed over, not yet confirmed
    // This message is left unfetched, so the copy has to carry both a change already handed over
    // and one still waiting.
    ASSERT_EQ(sqlite.Admin({"later_support", guestId, "hello"}).first, 0);
    // The answers are kept as raw text: comparing them later also catches a change in key order or
    // number format, not just in values.
    const std::string board = c.Get("leader_board/0/10/" + guestId).body;
    const std::string guestDoc = c.Get("client_id/" + guestId).body;
    // The server is stopped before copying, so no write can arrive while the rows are being read.
    sqlite.Kill(SIGTERM);

    const auto [code, out] = sqlite.Admin({"migrate", "--to", pg});
    // The counts confirm what was prepared above: two accounts, the one change handed to the host,
    // and the one redeemed invite.
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("accounts\t2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("later_sent\t1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("invites\t1\n"), std::string::npos) << out;
    // Into a store that holds accounts: refused, nothing written.
    EXPECT_EQ(sqlite.Admin({"migrate", "--to", pg}).first, 1);

    ServerProcess moved({"--store", pg, "--invite-gold", "30"}, sqlite.Dir());
    Client m(moved);
    EXPECT_EQ(m.Get("client_id/" + guestId).body, guestDoc);
    EXPECT_EQ(m.Get("later/" + hostId).body, sent); // the same change id, still unconfirmed
    EXPECT_EQ(Json::parse(m.Get("later/" + guestId).body).at("later_support"), "hello");
    EXPECT_EQ(m.Get("leader_board/0/10/" + guestId).body, board);
    // The save code still restores (salt and hash moved byte for byte).
    EXPECT_EQ(Json::parse(m.Put("client_restore/" + host.at("client_no").get<std::string>() + "/" +
                                    host.at("client_un").get<std::string>(),
                                "{}")
                              .body)
                  .at("_id"),
              hostId);
    // The record of the redemption moved as well. Without it the guest could redeem the same
    // invite again and credit the host twice.
    EXPECT_EQ(
        m.Put("client_inv/" + host.at("client_no").get<std::string>() + "/30", "{}", "id=" + guestId).body,
        "used");
    // New accounts and changes continue after the moved numbers.
    const Json third = Json::parse(m.Put("client", R"({"name":"third"})").body);
    // Numbers 1 and 2 are taken by the moved accounts. A counter that started afresh in the new
    // store would hand them out again.
    EXPECT_EQ(third.at("client_no"), "3");
    moved.Kill(SIGTERM);

    // The way back goes into a new database file and a new files folder, so the original store is
    // not the target.
    const std::string back = "sqlite:" + (sqlite.Dir() / "back.db").string();
    const auto [backCode, backOut] =
        moved.Admin({"migrate", "--to", back, "--files-to", (sqlite.Dir() / "f2").string()});
    ASSERT_EQ(backCode, 0) << backOut;
    EXPECT_NE(backOut.find("accounts\t3\n"), std::string::npos) << backOut;
    ServerProcess again({"--store", back}, sqlite.Dir());
    Client a(again);
    // The fractional value has now passed through both engines, and the next account number is 4
    // because the third account was made on PostgreSQL.
    EXPECT_EQ(Json::parse(a.Get("client_id/" + guestId).body).at("milage"), 1.5);
    EXPECT_EQ(Json::parse(a.Put("client", R"({"name":"fourth"})").body).at("client_no"), "4");
}

} // namespace

namespace {

// Behind a front every connection comes from the front's address: the limits per address
// must count the players it names, and only a front that is trusted may name them.
TEST(Front, TheClientAddressComesFromATrustedFrontOnly) {
    // Two restore attempts and one connection per address are tight enough that a few requests
    // show which address is being counted.
    const std::vector<std::string> limits = {"--restore-attempts", "2", "--per-ip-connections", "1"};
    // Sends a wrong save code with the given X-Real-IP header and returns the status: 200 while
    // attempts remain, 429 once the counted address has used its two. ApiPath supplies the project
    // and the key, which Raw does not add.
    auto restore = [](Client& c, const std::string& from) {
        return c.Raw("PUT", c.ApiPath("client_restore/1/wrong"), "{}", {"X-Real-IP: " + from}).status;
    };
    {
        std::vector<std::string> extra = limits;
        // Both loopback forms are listed, so the local connection is trusted whichever one it
        // uses. The space after the comma is part of the test.
        extra.insert(extra.end(), {"--trusted-proxies", "::1, 127.0.0.1"});
        ServerProcess behind(extra);
        Client c(behind), second(behind); // two connections from the front: past the per-address limit
        EXPECT_EQ(restore(c, "10.0.0.1"), 200);
        EXPECT_EQ(restore(second, "10.0.0.1"), 200);
        EXPECT_EQ(restore(c, "10.0.0.1"), 429);
        EXPECT_EQ(restore(second, "10.0.0.2"), 200);  // another player behind the same front
        EXPECT_EQ(restore(c, "not an address"), 200); // unreadable: the front's own address counts
    }
    {
        // The same limits without --trusted-proxies. A different address is named each time, and
        // the third request is still refused.
        ServerProcess open(limits);
        Client c(open);
        EXPECT_EQ(restore(c, "10.0.0.1"), 200);
        EXPECT_EQ(restore(c, "10.0.0.2"), 200);
        EXPECT_EQ(restore(c, "10.0.0.3"), 429); // the header is not believed: all from 127.0.0.1
    }
    // A host name is not accepted in the list, so the server does not come up and the constructor
    // throws.
    EXPECT_THROW(ServerProcess({"--trusted-proxies", "front.example"}), std::runtime_error);
}

} // namespace
