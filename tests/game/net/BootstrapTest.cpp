// The start-up downloads against a scripted TLS server: address refresh,
// server time, dictionary and database with their version markers and every
// fall-back, on a whole headless game start.
#include "tests/game/flow/FlowFixture.h"

#include "BuildConfig.h"
#include "TestTls.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

using nettest::ReceivedRequest;
using nettest::ScriptedAnswer;

namespace {

// Binary mode keeps the enciphered bytes as they are on disk. A missing file gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same password as Decipher below, so a test can both plant values in their stored form and
// read back what the game stored.
std::string Encipher(const std::string& text) {
    return common::Cipher::Encrypt(text, BuildConfig::DefaultCipherPassword);
}
std::string Decipher(const std::string& text) {
    return common::Cipher::Decrypt(text, BuildConfig::DefaultCipherPassword);
}

// What the scripted server answers; changed by the tests between starts.
struct ServerFiles {
    // Answer holds this for its whole lookup. A test that takes it to change the script must let
    // go before it starts the game, or the requests of that start would wait for it.
    std::mutex mutex;
    std::string refresh; // answer of the address refresh ("" → 404)
    std::string time = "2030-01-01T00:00:00Z";
    std::map<std::string, std::pair<std::string, std::string>> files; // name → (marker, text)
    std::set<std::string> brokenFiles;                                // answered with 500
};

// Each test scripts the server through `files`, runs a game start with StartAndRun, then compares
// the stored preferences, the device files and the server's request list. The release number shows
// which database is in use: 105 is the served one, 100 the packaged one.
class BootstrapTest : public FlowTest {
protected:
    // The order matters: the base fixture comes first because m_dir and `database` are used here,
    // and the server must exist before the settings can name its address. The override has to be
    // in place before a test starts the game.
    void SetUp() override {
        FlowTest::SetUp();
        caFile = (m_dir / "ca.pem").string();
        ca.WriteCertFile(caFile);
        server = std::make_unique<nettest::ScriptedTlsServer>(
            ca.IssueLoopback(), [this](const ReceivedRequest& r) { return Answer(r); });
        ServerSettings s;
        s.Enabled = true;
        s.IpAddress = server->address();
        s.Website = server->address();
        // Answer expects this value as the request argument "p" and replies 403 to API requests
        // without it.
        s.PortNo = "boot-key";
        s.CAFile = caFile;
        ServerManager::SettingsOverride = s;
        served = Replace(database, "com.motocircuit.game,100,100,100", "com.motocircuit.game,100,100,105");
        files.files["Dicen.txt"] = {"d1", "[]\n[]\n[]\n[]"};
        files.files["CommonDB.info"] = {"v1", served};
    }
    // The override and the database name hook are static and would carry over into the next test.
    // The hook may also hold a reference to a finished test's local table. The server goes last,
    // after the transport that talks to it has been reset.
    void TearDown() override {
        FlowTest::TearDown();
        ServerManager::SettingsOverride.reset();
        ServerManager::RemoteDbName = nullptr;
        ServerManager::ResetTransport();
        server.reset();
    }

    // Replaces the first occurrence only. If `from` is missing, the test is marked as failed and
    // the text comes back unchanged, because std::string::replace would throw on npos.
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    // The address refresh is answered before the key check, so it needs no "p" argument.
    // Everything else must lie under the API prefix and carry the key. The count of "p" is tested
    // before at(), which throws on a missing argument.
    ScriptedAnswer Answer(const ReceivedRequest& r) {
        std::lock_guard lock(files.mutex);
        if (r.path == "/games/motocircuit.php")
            return files.refresh.empty() ? ScriptedAnswer{404, "no"} : ScriptedAnswer{200, files.refresh};
        const std::string api = "/api/motocircuit/";
        if (r.path.rfind(api, 0) != 0 || r.arguments.count("p") == 0 || r.arguments.at("p") != "boot-key")
            return ScriptedAnswer{403, "forbidden"};
        const std::string path = r.path.substr(api.size());
        if (path == "ping")
            return ScriptedAnswer{200, files.time};
        if (path == "client")
            return ScriptedAnswer{200, R"({"client_id":"boot1","client_un":"x-1","client_no":"3"})"};
        if (path.rfind("files/", 0) == 0) {
            // 6 is the length of "files/": "files/Dicen.txt" gives "Dicen.txt".
            const std::string name = path.substr(6);
            auto it = files.files.find(name);
            if (it == files.files.end())
                return ScriptedAnswer{404, "no file"};
            // A request with a "time" argument asks for the marker only. It is answered before the
            // broken check, so a file in brokenFiles still announces its new marker and fails only
            // when its text is fetched.
            if (r.arguments.count("time"))
                return ScriptedAnswer{200, it->second.first};
            if (files.brokenFiles.count(name))
                return ScriptedAnswer{500, "broken"};
            return ScriptedAnswer{200, it->second.second};
        }
        // Any other API call succeeds with a neutral answer, so requests outside a test's subject
        // do not fail.
        return ScriptedAnswer{200, "none"};
    }

    // Runs the start until the bootstrap has finished (and the home menu, when it can).
    void StartAndRun(int debug = 0) {
        // The first argument matches the release number of the packaged database that the tests
        // expect when the server's copy is not used.
        Start(100, debug);
        ASSERT_TRUE(runner->RunUntil(
            [] {
                ServerManager::Http().Wait(2);
                // Me is checked first because it can still be null while the game is coming up. A
                // failed ASSERT here leaves only this helper, and the calling test carries on.
                return ServerManager::Me && ServerManager::Me->StartupFinished;
            },
            3000));
    }
    // Lists the file names whose text was requested, in order, leaving out marker requests. The
    // server's list is not cleared between starts, so a second start adds to the names of the
    // first.
    std::vector<std::string> FileDownloads() const {
        std::vector<std::string> out;
        for (const auto& r : server->requests())
            if (r.path.find("/files/") != std::string::npos && r.arguments.count("time") == 0)
                out.push_back(r.path.substr(r.path.rfind('/') + 1));
        return out;
    }

    std::string caFile;
    std::string served;
    nettest::TestCA ca;
    ServerFiles files;
    // Declared last and therefore destroyed first: its handler captures the fixture and reads
    // `files`.
    std::unique_ptr<nettest::ScriptedTlsServer> server;
};

} // namespace

// The first start has no stored markers, so it downloads each file; the second finds "d1" and "v1"
// unchanged and only asks. The expected clock value is 14 years with 4 leap days: 5114 days *
// 86400 s = 441849600 s.
TEST_F(BootstrapTest, FirstStartFetchesEverythingAndASecondStartOnlyAsksForMarkers) {
    StartAndRun();
    // The address: stored enciphered, the build's address on a first start.
    EXPECT_EQ(Decipher(engine::Prefs::GetString("IPAdress")), server->address());
    // The clock follows the server: 1 January 2030 is 441849600 s after 1 January 2016.
    EXPECT_NEAR(GameManager::CurrentTimeRough(), 441849600, 5);
    // The dictionary: stored enciphered, its marker remembered.
    EXPECT_EQ(Decipher(ReadFile(m_dir / "Dicen.txt")), "[]\n[]\n[]\n[]");
    // The marker is stored as plain text under the file's own name, unlike the file itself.
    EXPECT_EQ(engine::Prefs::GetString("Dicen.txt"), "d1");
    // The database: the server's copy loaded and kept as the device copy.
    EXPECT_EQ(CommonDB::ReleaseVersion, 105);
    EXPECT_EQ(Decipher(ReadFile(CommonDB::LocalPath())), served);
    EXPECT_EQ(engine::Prefs::GetString("CommonDB.info"), "v1");
    // The remote settings are asked for first (this server has none: the defaults stay).
    EXPECT_EQ(FileDownloads(), (std::vector<std::string>{"RemoteConfig.json", "Dicen.txt", "CommonDB.info"}));
    // The queue then reaches the same server.
    ASSERT_TRUE(runner->RunUntil(
        [] {
            ServerManager::Http().Wait(2);
            return GameClient::MainId() == "boot1";
        },
        3000));
    Stop();

    Start();
    StartAndRun();
    // A failed fetch of the remote settings is not throttled: they are asked for again.
    EXPECT_EQ(FileDownloads(), (std::vector<std::string>{"RemoteConfig.json", "Dicen.txt", "CommonDB.info",
                                                         "RemoteConfig.json"}))
        << "unchanged markers: nothing downloaded again";
    EXPECT_EQ(CommonDB::ReleaseVersion, 105) << "the device copy holds the server's database";
}

// In both cases the server announces a new marker but its database cannot be used, once because
// the request fails and once because the text does not parse. The start must then go on with the
// packaged database, release 100, without a fatal error.
TEST_F(BootstrapTest, DatabaseFallBacks) {
    struct Case {
        const char* name;
        bool broken;        // the file request fails
        std::string text;   // the served database
        int releaseVersion; // of the database in use after the start
        const char* logLine;
    };
    const Case cases[] = {
        {"download fails", true, "", 100, "Newer file for : CommonDB.info"},
        {"does not parse", false, "#Game Info\nbroken", 100, "Unable To load New Database:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the device copy and the marker of the previous case, each start has only the
        // packaged database to fall back on and sees the served marker as new.
        std::filesystem::remove(CommonDB::LocalPath());
        engine::Prefs::DeleteKey("CommonDB.info");
        {
            // The inner scope releases the lock before StartAndRun, whose requests need it in
            // Answer.
            std::lock_guard lock(files.mutex);
            // The marker carries the case name, so the check after the start cannot be satisfied
            // by one left from another case.
            files.files["CommonDB.info"] = {std::string("marker of ") + c.name, c.text};
            files.brokenFiles.clear();
            if (c.broken)
                files.brokenFiles.insert("CommonDB.info");
        }
        engine::ScopedLogCapture log;
        StartAndRun(1);
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_EQ(CommonDB::ReleaseVersion, c.releaseVersion);
        EXPECT_FALSE(ServerManager::Me->FatalDatabaseError);
        // The new marker is kept even though the file was not used.
        EXPECT_EQ(engine::Prefs::GetString("CommonDB.info"), std::string("marker of ") + c.name);
        EXPECT_EQ(Decipher(ReadFile(CommonDB::LocalPath())), database)
            << "the device copy is the packaged one";
        Stop();
    }
}

// A refresh answer is adopted only if it deciphers to a host address; otherwise the stored address
// stays. The accepted case names the same server as "localhost", so the start still has something
// to talk to after the switch.
TEST_F(BootstrapTest, AddressRefreshAnswers) {
    struct Case {
        const char* name;
        std::string answer;
        bool changes;
    };
    const Case cases[] = {
        {"not a cipher text", "garbage", false},
        {"deciphers to a path", Encipher("evil.example/x?y"), false},
        {"no answer", "", false},
        {"a new address", Encipher("localhost:" + std::to_string(server->port())), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the original address back in its enciphered form, so each case starts from the same
        // stored value.
        engine::Prefs::SetString("IPAdress", Encipher(server->address()));
        {
            std::lock_guard lock(files.mutex);
            files.refresh = c.answer;
        }
        engine::ScopedLogCapture log;
        StartAndRun();
        const std::string expected =
            c.changes ? "localhost:" + std::to_string(server->port()) : server->address();
        EXPECT_EQ(Decipher(engine::Prefs::GetString("IPAdress")), expected);
        // The address in use must match the stored one, not just be saved for the next start.
        EXPECT_EQ(ServerManager::IPAddress, expected);
        EXPECT_FALSE(ServerManager::Me->FatalDatabaseError);
        Stop();
    }
}

// A name with a path or a query must not reach the request: the start falls back to
// "CommonDB.info". The name is judged by the marker request it leads to, so the test needs no
// served file for the rejected names.
TEST_F(BootstrapTest, TheRemoteDatabaseNameMustBeAPlainFileName) {
    files.files["Other.info"] = {"o1", served};
    struct Case {
        std::string remote;
        int debug;
        std::string requested;
    };
    const Case cases[] = {
        {"Other.info", 0, "Other.info"},    {"../../etc/passwd", 0, "CommonDB.info"},
        {"a/b.info", 0, "CommonDB.info"},   {"Other.info?x=1", 0, "CommonDB.info"},
        {"Other.info", 1, "CommonDB.info"}, // debug builds use their own setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote + " " + std::to_string(c.debug));
        engine::Prefs::DeleteKey("CommonDB.info");
        engine::Prefs::DeleteKey("Other.info");
        // Captures the table entry by reference, which is valid for the whole loop; TearDown
        // clears the hook afterwards.
        ServerManager::RemoteDbName = [&c] { return c.remote; };
        // The request list grows over all cases, so only entries from this index on belong to this
        // start.
        const std::size_t before = server->requestCount();
        StartAndRun(c.debug);
        std::vector<std::string> asked;
        const auto requests = server->requests();
        for (std::size_t i = before; i < requests.size(); ++i)
            if (requests[i].arguments.count("time") && requests[i].path.find(".info") != std::string::npos)
                asked.push_back(requests[i].path.substr(requests[i].path.rfind('/') + 1));
        // Exactly one database marker is expected, which also rules out asking for the remote name
        // first and the default afterwards.
        EXPECT_EQ(asked, (std::vector<std::string>{c.requested}));
        Stop();
    }
}

TEST_F(BootstrapTest, NoServerAtAllStartsOnTheLocalCopies) {
    // Works on a copy of what SetUp installed, so the key and the CA file stay the same and only
    // the addresses change.
    ServerSettings s = *ServerManager::SettingsOverride;
    s.IpAddress = "127.0.0.1:" + std::to_string(nettest::ClosedLoopbackPort());
    // Both addresses have to move; otherwise one of them would still lead to the running scripted
    // server.
    s.Website = s.IpAddress;
    ServerManager::SettingsOverride = s;
    StartAndRun();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(Decipher(engine::Prefs::GetString("IPAdress")), s.IpAddress);
    // No dictionary was fetched, and none may be left behind as an empty or partial file.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Dicen.txt"));
    EXPECT_EQ(CommonDB::ReleaseVersion, 100);
    // The device clock stands in for the server's.
    const auto now = std::chrono::system_clock::now();
    const auto since2016 = std::chrono::duration_cast<std::chrono::seconds>(
        now - std::chrono::system_clock::time_point(CommonDB::BeginingOfTime));
    // The tolerance covers the time between the game reading the clock and this test reading it.
    EXPECT_NEAR(GameManager::CurrentTimeRough(), since2016.count(), 10);
}

TEST(ServerTime, ParsesIsoTimesWithAndWithoutAZone) {
    using namespace std::chrono;
    // The zoned cases all mean this instant: 15:30 less 3:30 and 07:00 plus 5:00 are both 12:00
    // UTC.
    const auto utc = sys_days(2030y / 1 / 1) + 12h;
    struct Case {
        const char* text;
        std::optional<system_clock::time_point> expected;
    };
    const Case cases[] = {
        {"2030-01-01T12:00:00Z", utc},
        {"2030-01-01 12:00:00", utc}, // no zone: UTC
        {"2030-01-01T15:30:00+03:30", utc},
        {"2030-01-01T07:00:00-0500", utc},
        {"2030-01-01T12:00:00.250Z", utc + 250ms},
        {"  2030-01-01T12:00Z\n", utc},
        {"2030-02-30T12:00:00Z", std::nullopt},
        {"12:00", std::nullopt},
        {"Couldn't connect to server", std::nullopt},
        {"2030-01-01T12:00:00Zjunk", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ServerManager::ParseServerTime(c.text);
        // An ASSERT, because dereferencing c.expected below needs both sides to hold a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            // Compared in milliseconds, the finest step in the table, so the clock's own tick
            // length does not matter.
            EXPECT_EQ(time_point_cast<milliseconds>(*parsed), time_point_cast<milliseconds>(*c.expected));
        }
    }
    // Half the exchange's duration is taken off the server's side.
    const auto now = system_clock::time_point(CommonDB::BeginingOfTime) + seconds(1000);
    // The second time lies 1000 - 100 = 900 s after BeginingOfTime, and the result is its
    // negative.
    EXPECT_EQ(ServerManager::ClockDifference(now, now - seconds(100), 0), -900);
    // The duration is in milliseconds: half of 4000 is 2 s, so -(1000 - 2) = -998.
    EXPECT_EQ(ServerManager::ClockDifference(now, now, 4000), -998);
}

// A host may be a name, an IPv4 address or a bracketed IPv6 address, with or without a port. A
// port must be present after a colon, all digits and in range, so 99999 fails. A file name may
// contain dots but not start with one, and separators, queries and percent escapes are refused.
TEST(ServerAddress, HostsAndFileNames) {
    for (const char* good : {"127.0.0.1:8443", "localhost", "game.example.com:443", "[::1]:8443", "[::1]"})
        EXPECT_TRUE(ServerManager::IsHostAddress(good)) << good;
    for (const char* bad :
         {"", "host/path", "host:", "host:99999", "host:8a", "a b", "-x", "[::1", "h?x", "h@x"})
        EXPECT_FALSE(ServerManager::IsHostAddress(bad)) << bad;
    for (const char* good : {"CommonDB.info", "Dicen.txt", "pic_1-a.jpg"})
        EXPECT_TRUE(ServerManager::IsPlainFileName(good)) << good;
    for (const char* bad : {"", "..", ".hidden", "a/b", "a\\b", "x?y", "%2e%2e"})
        EXPECT_FALSE(ServerManager::IsPlainFileName(bad)) << bad;
    // Every character here is allowed, so only the length of 129 can cause the refusal.
    EXPECT_FALSE(ServerManager::IsPlainFileName(std::string(129, 'a')));
}
