// The server's parts on their own, on real SQLite files: save codes, the
// pending-change merge, attempt windows, the ranking against the store's
// index, the writer's per-request isolation, the journal starting over
// under concurrent commits, config reading, log redaction.
#include "ServerProcess.h"

#include "common/InviteCode.h"
#include "server/api/Api.h"
#include "server/config/ServerConfig.h"
#include "server/domain/Accounts.h"
#include "server/domain/AttemptLimiter.h"
#include "server/domain/LaterMessage.h"
#include "server/domain/Leaderboard.h"
#include "server/domain/Secrets.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

using namespace server;
using Json = nlohmann::ordered_json;

namespace {

// Accepted codes are also rebuilt with Make and must come out as the same text, so an account and
// password pair has one spelling. That is why a number with leading zeros is refused instead of
// being read as 7.
TEST(SaveCode, ParsesOnlyTheGamesCanonicalForm) {
    // Computing the invite part for account 42 keeps the cases independent of how InviteCode
    // spells it.
    const std::string inv = common::InviteCode::ClientNoToInvID(42);
    struct Case {
        std::string code;
        bool ok;
        std::uint64_t password;
    };
    // The first case holds 2^64 - 1, the largest 64-bit password. The value one above it must be
    // refused, because wrapping would turn it into password 0.
    const std::vector<Case> cases = {
        {inv + "-18446744073709551615", true, 18446744073709551615ull},
        {inv + "-0", true, 0},
        {inv + "-7", true, 7},
        {inv + "-18446744073709551616", false, 0}, // above 64 bits
        {inv + "-007", false, 0},                  // not canonical
        {inv + "--7", false, 0},
        {inv + "-", false, 0},
        {inv + "-7a", false, 0},
        {inv + "- 7", false, 0},
        {inv, false, 0},
        {"abc-7", false, 0},
        {"zzzzzzz-7", false, 0}, // fails the invite check
    };
    for (const auto& k : cases) {
        const auto parts = SaveCode::Parse(k.code);
        EXPECT_EQ(parts.has_value(), k.ok) << k.code;
        // A code accepted against expectation has already failed the check above and has no
        // expected password to compare.
        if (parts && k.ok) {
            EXPECT_EQ(parts->accountNo, 42);
            EXPECT_EQ(parts->password, k.password);
            EXPECT_EQ(SaveCode::Make(42, parts->password), k.code);
        }
    }
}

TEST(SaveCode, HashComparesWholeCodes) {
    const auto salt = RandomBytes(16);
    const auto h = SaveCode::Hash(salt, "abc-1");
    // Equal takes the stored side as a byte vector, so the computed hash is copied into one first.
    const std::vector<unsigned char> stored(h.begin(), h.end());
    EXPECT_TRUE(SaveCode::Equal(stored, SaveCode::Hash(salt, "abc-1")));
    EXPECT_FALSE(SaveCode::Equal(stored, SaveCode::Hash(salt, "abc-2")));
    EXPECT_FALSE(SaveCode::Equal(stored, SaveCode::Hash(RandomBytes(16), "abc-1")));
    // An empty stored hash must not match, even though it has no byte that differs.
    EXPECT_FALSE(SaveCode::Equal({}, SaveCode::Hash(salt, "abc-1")));
    // Two random draws of this size practically never coincide, so equal results would mean the
    // generator repeats itself.
    EXPECT_NE(RandomHex(16), RandomHex(16));
}

// Each merge takes the text returned by the one before, and the empty string stands for no pending
// change. The result is a JSON object whose values are written as type$value.
TEST(LaterMessage, MergesSetsAndAdds) {
    std::string add;
    add = LaterMessage::MergeAdd(add, "gold", "int", "100");
    // 100 and then -40 leave int$60. The milage amounts 0.25 and 0.5 are exact in binary, so their
    // sum is printed as exactly 0.75.
    add = LaterMessage::MergeAdd(add, "gold", "int", "-40");
    add = LaterMessage::MergeAdd(add, "milage", "float", "0.25");
    add = LaterMessage::MergeAdd(add, "milage", "float", "0.5");
    add = LaterMessage::MergeAdd(add, "name", "string", "x");
    add = LaterMessage::MergeAdd(add, "money", "int", "5");
    add = LaterMessage::MergeAdd(add, "money", "float", "1.5"); // another type replaces
    // Json is ordered_json here, whose objects compare in key order. The expected keys therefore
    // stand in the order they were first added, and replacing money must keep its place.
    EXPECT_EQ(
        Json::parse(add),
        (Json{{"gold", "int$60"}, {"milage", "float$0.75"}, {"name", "string$x"}, {"money", "float$1.5"}}));
    std::string set = LaterMessage::MergeSet("", "gold", "int", "1");
    // A second set of the same key replaces the first: the result is 2, not the sum 3.
    set = LaterMessage::MergeSet(set, "gold", "int", "2");
    EXPECT_EQ(Json::parse(set), (Json{{"gold", "int$2"}}));

    // The refusals cover an unknown type, a fraction given as int, a number beyond 32 bits, an
    // empty number, floats that are not finite, text holding the $ separator or quotes, and an
    // empty key.
    const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
        {"gold", "bool", "1"},  {"gold", "int", "1.5"},        {"gold", "int", "99999999999"},
        {"gold", "int", ""},    {"milage", "float", "nan"},    {"milage", "float", "1e999"},
        {"n", "string", "a$b"}, {"n", "string", "say \"hi\""}, {"", "int", "1"},
    };
    for (const auto& [key, type, value] : refused)
        EXPECT_THROW(LaterMessage::MergeSet("", key, type, value), std::invalid_argument)
            << type << " " << value;
    // Both amounts fit a 32-bit int on their own, but their sum is 2147483648, one too many. The
    // merged result needs the range check as well as the new amount.
    EXPECT_THROW(
        LaterMessage::MergeAdd(LaterMessage::MergeAdd("", "g", "int", "2147483647"), "g", "int", "1"),
        std::invalid_argument);
    // With nothing pending all three keys are still written, as empty strings. The comparison is
    // on raw text, so key order and spacing count.
    EXPECT_EQ(LaterMessage{}.ToJson(), R"({"later_set":"","later_add":"","later_support":""})");
}

TEST(AttemptLimiter, CountsPerAddressPerAccountAndAddressAndBrakesPerAccount) {
    // Two attempts per 60 seconds, a table of at most 100 counts, and an account brake at three
    // times the attempt limit.
    AttemptLimiter limiter(2, std::chrono::seconds(60), 100, 3);
    // The time is passed into every call, so the test moves the window by adding to t0 instead of
    // sleeping.
    const auto t0 = AttemptLimiter::Clock::now();
    EXPECT_TRUE(limiter.Allow("1", "a", t0));
    EXPECT_TRUE(limiter.Allow("1", "a", t0));
    EXPECT_FALSE(limiter.Allow("1", "a", t0)); // this address on this account is used up
    EXPECT_FALSE(limiter.Allow("2", "a", t0)); // and so is the address
    // The owner from another address is not locked out by a stranger's attempts.
    EXPECT_TRUE(limiter.Allow("1", "b", t0));
    EXPECT_TRUE(limiter.Allow("1", "c", t0));
    EXPECT_TRUE(limiter.Allow("1", "d", t0));
    EXPECT_TRUE(limiter.Allow("1", "e", t0));
    // Account 1 has had six attempts allowed by now: two from a and one each from b, c, d and e.
    // The refused third attempt from a was not counted, or e would already have been turned away.
    EXPECT_FALSE(limiter.Allow("1", "f", t0)); // the slower brake on the account: 2 x 3 in all
    // After 61 seconds the 60-second window is over for the address, the account and the pair
    // alike, so one call shows that all three counts have lapsed.
    EXPECT_TRUE(limiter.Allow("1", "a", t0 + std::chrono::seconds(61)));
}

TEST(AttemptLimiter, AFloodOfDistinctKeysNeitherGrowsTheTableNorRefusesEveryone) {
    const auto t0 = AttemptLimiter::Clock::now();
    AttemptLimiter limiter(10, std::chrono::seconds(600), 1000);
    // One address trying 200,000 account numbers: refused after its limit, nothing more recorded.
    int allowed = 0;
    // Account numbers 0 to 9 use up the address's ten attempts. The other 199,990 calls must be
    // refused without leaving a count behind.
    for (int i = 0; i < 200000; ++i)
        allowed += limiter.Allow(std::to_string(i), "flooder", t0) ? 1 : 0;
    EXPECT_EQ(allowed, 10);
    // Ten allowed attempts leave room for one count for the address plus two for each account
    // number, its own and its pair with the address: 1 + 10 x 2 = 21.
    EXPECT_LE(limiter.Size(), 21u);
    // Account 7 was among the ten the flooder reached, yet its owner gets in from another address.
    EXPECT_TRUE(limiter.Allow("7", "owner", t0));
    // Many addresses filling the table: the oldest counts go, newcomers are let in.
    for (int i = 0; i < 5000; ++i)
        EXPECT_TRUE(limiter.Allow(std::to_string(i), "addr" + std::to_string(i), t0)) << i;
    // All 5,000 newcomers came at the same t0, so no count had expired by age. Staying within
    // 1,000 means counts were dropped to make room.
    EXPECT_LE(limiter.Size(), 1000u);
    EXPECT_TRUE(limiter.Allow("8", "someone", t0));
}

TEST(AddressGroup, IPv6CountsByItsSlash64) {
    // An IPv6 address is cut to its first four 16-bit groups, so the second and third cases share
    // one group. An IPv4 address mapped into IPv6 counts as the plain IPv4 address, and text that
    // is no address passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},
        {"::ffff:10.0.0.1", "10.0.0.1"},
        {"::1", "::/64"},
        {"?", "?"},
    };
    for (const auto& [address, group] : cases)
        EXPECT_EQ(server::AddressGroup(address), group) << address;
}

// Gives each test its own folder, so databases and their journals do not meet. A test's local
// stores are destroyed before TearDown runs, so the folder is deleted after they have closed.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override { dir_ = servertest::MakeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string DbPath() const { return (dir_ / "test.db").string(); }
    // Concurrent writers against a small journal; then every row is checked.
    static void CheckJournalStartsOver(const std::string& dbPath, const Store::Options& options);
    std::filesystem::path dir_;
};

// Two separate implementations of the ranking, the board in memory and the query on the index,
// must agree on the full order, including how ties are broken.
TEST_F(StoreFile, RankingMatchesTheStoresIndexWithTies) {
    SqliteStore store(DbPath());
    // The fixed seed gives the same players on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    std::vector<std::string> ids;
    store.Write([&](SqlConnection& conn) {
        // Six trophy values times three xp values give 18 combinations for 400 players, about 22
        // players to each.
        for (int i = 0; i < 400; ++i) {
            // Few distinct values, so that ties on trophy and on xp are common.
            Json doc = {{"name", "p" + std::to_string(i)},
                        {"trophy", static_cast<int>(random() % 6)},
                        {"xp", static_cast<int>(random() % 3)}};
            // Accounts in a fresh store are numbered from 1 in order of creation, so the id of
            // account no is ids[no - 1]. The lookups below depend on this.
            ids.push_back(Accounts::Create(conn, doc, 16).id);
        }
        // Locking one account takes it off both rankings, which leaves 399 of the 400.
        Accounts::SetLocked(conn, 5, true);
    });
    Leaderboard board;
    std::vector<RankEntry> fromIndex;
    // Both rankings are loaded within one Read, and the limit of 1000 is above the number of
    // players, so neither list is cut short.
    store.Read([&](SqlConnection& conn) {
        board.Reload(conn);
        fromIndex = Accounts::TopFromIndex(conn, 1000);
    });
    ASSERT_EQ(fromIndex.size(), 399u);
    ASSERT_EQ(board.Size(), 399u);
    const auto top = board.Query("", 1000).top;
    ASSERT_EQ(top.size(), fromIndex.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].no, fromIndex[i].no) << i;
        // myRank of every player is its place in this order.
        EXPECT_EQ(board.Query(ids[top[i].no - 1], 0).myRank, static_cast<std::int64_t>(i + 1));
    }
    EXPECT_EQ(board.Query(ids[4], 0).myRank, 0); // the locked one
    // Moving one player keeps the order consistent.
    RankEntry moved = top.back();
    // Trophies were drawn from 0 to 5, so 100 must take the last player to first place whatever
    // the xp.
    moved.trophy = 100;
    // Upsert has to find the player's old entry by id and move it; the rank of 1 below is asked
    // for by that same id.
    board.Upsert(ids[moved.no - 1], moved);
    EXPECT_EQ(board.Query(ids[moved.no - 1], 1).top[0].no, moved.no);
    EXPECT_EQ(board.Query(ids[moved.no - 1], 0).myRank, 1);
}

TEST_F(StoreFile, AFailingRequestUndoesOnlyItsOwnChanges) {
    SqliteStore store(DbPath());
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&, i] {
            // An exception that leaves a thread function ends the whole process, so the refusal is
            // caught inside the thread.
            try {
                store.Write([i](SqlConnection& conn) {
                    // The row is inserted before the odd-numbered requests throw, so there is a
                    // change to undo. Other requests running at the same time must keep theirs.
                    Accounts::Create(conn, Json{{"i", i}}, 16);
                    if (i % 2 == 1)
                        throw LimitError("refused");
                });
            } catch (const LimitError&) {
                ++failures;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // The exception has to come back to the thread whose request failed: i = 1, 3, ... 15 makes
    // eight.
    EXPECT_EQ(failures, 8);
    int count = 0;
    store.Read([&](SqlConnection& conn) {
        auto stmt = conn.Prepare("SELECT COUNT(*) FROM accounts");
        stmt.Step();
        count = static_cast<int>(stmt.Int(0));
    });
    EXPECT_EQ(count, 8);
}

TEST_F(StoreFile, TheJournalStartsOverAndEveryCommitStays) {
    // A journal of 256 KiB against some 20 MB of commits from concurrent
    // writers: it must start over again and again (stay small) and lose
    // nothing, with background passes right after each commit (the
    // default) and with passes a pause apart.
    for (const int intervalMs : {0, 1}) {
        // The checks sit in a shared helper, so the trace tells which interval a failure belongs
        // to.
        SCOPED_TRACE("checkpoint interval " + std::to_string(intervalMs) + " ms");
        Store::Options options;
        options.journalBytes = 256 << 10;
        options.checkpointIntervalMs = intervalMs;
        // A separate database for each interval lets the helper create its table afresh.
        const std::string dbPath = (dir_ / ("journal-" + std::to_string(intervalMs) + ".db")).string();
        CheckJournalStartsOver(dbPath, options);
    }
}

void StoreFile::CheckJournalStartsOver(const std::string& dbPath, const Store::Options& options) {
    // 8 x 300 = 2,400 rows hold about 5 MB of payload. The journal records whole pages, so more
    // than that passes through it.
    constexpr int Threads = 8, PerThread = 300;
    // SQLite names the journal of a database in WAL mode by adding -wal to its path.
    const std::string walPath = dbPath + "-wal";
    std::uintmax_t largestJournal = 0;
    {
        // The inner scope closes this store before the file is opened again below. Journal size is
        // sampled while it is open, since SQLite normally deletes the file when the last
        // connection closes.
        SqliteStore store(dbPath, options);
        store.Write([](SqlConnection& conn) {
            conn.Exec("CREATE TABLE rows (t INTEGER, i INTEGER, payload TEXT, PRIMARY KEY (t, i))");
        });
        std::mutex sizeMutex;
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < PerThread; ++i) {
                    store.Write([t, i](SqlConnection& conn) {
                        // Text and length follow from t and i, so the reader can rebuild them: t =
                        // 1, i = 5 gives 2,005 times the letter b.
                        conn.Prepare("INSERT INTO rows (t, i, payload) VALUES (?1, ?2, ?3)")
                            .Bind(1, t)
                            .Bind(2, i)
                            .Bind(3, std::string(2000 + i, static_cast<char>('a' + t)))
                            .Run();
                    });
                    // With an error code file_size does not throw if the journal is absent. It
                    // then returns the largest possible value, which must be kept out of the
                    // maximum.
                    std::error_code ec;
                    const auto size = std::filesystem::file_size(walPath, ec);
                    std::lock_guard lock(sizeMutex);
                    if (!ec)
                        largestJournal = std::max(largestJournal, size);
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
    // Shows that the journal was really measured; a maximum still at 0 would satisfy the upper
    // bound below for nothing.
    EXPECT_GT(largestJournal, 0u);
    // Some 20 MB pass through it. Past three times its size the writer waits for the background
    // pass and copies the rest itself, so even on a loaded machine it stays within four.
    EXPECT_LE(largestJournal, 4u * options.journalBytes) << "the journal kept growing";

    // A new store has to find the rows on disk, with nothing left over from the first one's
    // memory.
    SqliteStore reopened(dbPath);
    reopened.Read([&](SqlConnection& conn) {
        auto check = conn.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
        // The sort order matches the two loops, so one pass over the rows finds a gap, a duplicate
        // or a changed payload at the first place it occurs.
        auto rows = conn.Prepare("SELECT t, i, payload FROM rows ORDER BY t, i");
        for (int t = 0; t < Threads; ++t) {
            for (int i = 0; i < PerThread; ++i) {
                ASSERT_TRUE(rows.Step()) << "missing row " << t << "/" << i;
                ASSERT_EQ(rows.Int(0), t);
                ASSERT_EQ(rows.Int(1), i);
                ASSERT_EQ(rows.Text(2), std::string(2000 + i, static_cast<char>('a' + t)));
            }
        }
        // No row may be left once the 2,400 expected ones have been read.
        EXPECT_FALSE(rows.Step());
    });
}

TEST_F(StoreFile, ConfigFilesAreReadStrictly) {
    // Rewrites the one config file and returns the arguments that point to it, so a result must be
    // used before the next call replaces the text.
    auto write = [&](const std::string& text) {
        std::ofstream(dir_ / "c.json") << text;
        return std::vector<std::string>{"--data", dir_.string(), "--config", (dir_ / "c.json").string()};
    };
    const ServerConfig ok = ServerConfig::FromArgs(write(R"({"listen":"127.0.0.1:9000","invite_gold":7})"));
    EXPECT_EQ(ok.ListenPort(), 9000);
    EXPECT_EQ(ok.inviteGold, 7);
    auto withFlag = write(R"({"invite_gold":7})");
    withFlag.insert(withFlag.end(), {"--invite-gold", "9"});
    EXPECT_EQ(ServerConfig::FromArgs(withFlag).inviteGold, 9); // flags win

    // In order: JSON cut short, a list instead of an object, a misspelled key, text for a number,
    // a negative amount, an address without a port, a port above 65535, and a fractional thread
    // count.
    const std::vector<std::string> bad = {
        R"({"invite_gold":)",
        R"([1])",
        R"({"invite_gld":1})",
        R"({"invite_gold":"x"})",
        R"({"invite_gold":-1})",
        R"({"listen":"nohost"})",
        R"({"listen":"1.2.3.4:70000"})",
        R"({"threads":1.5})",
    };
    for (const auto& text : bad)
        EXPECT_THROW(ServerConfig::FromArgs(write(text)), ConfigError) << text;
    EXPECT_THROW(ServerConfig::FromArgs({"--data", dir_.string(), "--no-such", "1"}), ConfigError);
    EXPECT_THROW(ServerConfig::FromArgs({"--listen", "127.0.0.1:1"}), ConfigError); // no --data
    EXPECT_THROW(ServerConfig::FromArgs({"--data", dir_.string(), "--config", (dir_ / "missing").string()}),
                 ConfigError);

    // Without a key, one is made once and kept.
    ServerConfig a = ServerConfig::FromArgs({"--data", dir_.string()});
    a.Resolve("/nonexistent/motocircuit-server");
    ServerConfig b = ServerConfig::FromArgs({"--data", dir_.string()});
    b.Resolve("/nonexistent/motocircuit-server");
    // The length check also rules out two empty keys, which would pass the comparison below. Since
    // a and b are separate objects, an equal key must have come from the data folder.
    EXPECT_EQ(a.key.size(), 32u);
    EXPECT_EQ(a.key, b.key);
}

TEST(ApiRedact, LogLinesCarryNoSaveCodeNoIdAndNoControlCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/api/motocircuit/client_restore/12/abcdefg-123456789", "/api/motocircuit/client_restore/12/***"},
        {"/api/motocircuit/client_restore/12/abcdefg-1/extra",
         "/api/motocircuit/client_restore/12/***/extra"},
        {"/api/motocircuit/client_id/0123abcd", "/api/motocircuit/client_id/0123***"},
        {"/api/motocircuit/later/0123abcd", "/api/motocircuit/later/0123***"},
        {"/api/motocircuit/later_done/0123abcd/7", "/api/motocircuit/later_done/0123***/7"},
        {"/api/motocircuit/leader_board/0/10/0123abcd", "/api/motocircuit/leader_board/0/10/0123***"},
        {"/api/x/files/a\nb c\x7f", "/api/x/files/a?b?c?"},
    };
    // A save code is hidden whole, while an id keeps its first four characters so that log lines
    // can still be matched. Later path parts stay, and control characters and spaces become
    // question marks.
    for (const auto& [path, logged] : cases)
        EXPECT_EQ(Api::Redact(path), logged);
    // A path of 500 characters is cut to 203, so a long request cannot fill the log with one line.
    EXPECT_EQ(Api::Redact(std::string(500, 'a')).size(), 203u);
}

} // namespace
