// A first and a second start of the game against the real game server on
// loopback over TLS (its own local CA, made at its first start): new client,
// full update, a race result and its report, the leaderboard showing the
// player, and a restore on a fresh data folder with the save code.
#include "tests/game/flow/FlowFixture.h"

#include "game/db/CommonDB.h"
#include "game/host/DesktopHost.h"
#include "game/net/LeaderBoardData.h"
#include "game/net/NetUI.h"
#include "game/net/RemoteConfigManager.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Runs the game's start, play and restore paths against a real server process, so that requests,
// TLS and stored profiles are checked together. The fixture spawns the server, waits until its
// address and CA certificate are on disk, and puts both into ServerManager::SettingsOverride
// before a test starts the game. Tests then alternate starts and stops with Run, which steps
// frames and waits on the transport until a condition holds. The server and its data folder
// outlive a Stop, so what one start uploads is there for the next. Tests also publish files and
// run the admin command on that folder.
extern char** environ;

namespace {

// The server binary, started with its own data folder on a free loopback port.
class GameServerProcess {
public:
    GameServerProcess(const std::string& binary, const std::filesystem::path& data, const std::string& key)
        : m_data(data) {
        std::filesystem::create_directories(data);
        // Port 0 lets the system pick a free port, so the real address has to be read back from
        // listen.txt.
        std::vector<std::string> args{binary,        "serve", "--data", data.string(),  "--listen",
                                      "127.0.0.1:0", "--key", key,      "--access_log", "off"};
        // These pointers refer to the strings in args, which must not change or go away before the
        // spawn.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // The argument list has no length of its own; the null pointer marks its end.
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno. On failure m_pid goes back
        // to 0, which makes WaitForAddress return empty at once and the destructor send no signal.
        if (posix_spawn(&m_pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
    }
    // Asks the server to stop, then polls for its exit 100 times, 50 ms apart, so about 5 seconds.
    // After that it is killed, and the last wait blocks until the process is reaped, so the
    // fixture can delete the data folder afterwards.
    ~GameServerProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 100; ++i) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The bound address, once the server listens (at most `seconds`).
    std::string WaitForAddress(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
            // Opened anew on each turn, because the server writes the file at some point after the
            // spawn.
            std::ifstream in(m_data / "listen.txt");
            std::string address;
            // The certificate must exist too, since the client's settings name it; an address
            // alone would let the test go on too early.
            if (in >> address && !address.empty() && std::filesystem::exists(m_data / "tls" / "ca.pem"))
                return address;
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }
    std::filesystem::path CAFile() const { return m_data / "tls" / "ca.pem"; }

private:
    std::filesystem::path m_data;
    pid_t m_pid = 0;
};

class EndToEndTest : public FlowTest {
protected:
    void SetUp() override {
#ifndef MC_SERVER_BINARY
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        GTEST_SKIP() << "the motocircuit-server target does not exist yet";
#else
        FlowTest::SetUp();
        flowReady = true;
        // A sibling of the game's folder, so the server's files stay apart from it and remain when
        // the game moves to a fresh folder.
        serverData = m_dir.parent_path() / (m_dir.filename().string() + "-server");
        server = std::make_unique<GameServerProcess>(MC_SERVER_BINARY, serverData, "e2e-key");
        const std::string address = server->WaitForAddress(20);
        ASSERT_FALSE(address.empty()) << "the server did not start";
        ServerSettings s;
        s.Enabled = true;
        s.IpAddress = address;
        s.Website = address;
        // PortNo takes the same string that the server got as its --key argument; the two must
        // match.
        s.PortNo = "e2e-key";
        s.CAFile = server->CAFile().string();
        ServerManager::SettingsOverride = s;
        // The hook captures this, so it must not be called once the fixture is gone.
        NetUI::ShowToast = [this](const std::string& text) { toasts.push_back(text); };
#endif
    }
    // The order matters: the game goes down while the server still runs, and the server ends
    // before its folder is deleted. The error_code overload keeps a path that was never set or
    // created from throwing.
    void TearDown() override {
        NetUI::Clear();
        ServerManager::SettingsOverride.reset();
        if (flowReady)
            FlowTest::TearDown();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(serverData, ec);
        std::filesystem::remove_all(freshFolder, ec);
    }
    // Frames (waiting for the network between them) until `done`, bounded in frames and time.
    bool Run(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before each frame, so one that already holds costs no frame.
        // After the last frame it is tested once more.
        for (int frame = 0; frame < 20000 && !done(); ++frame) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            runner->RunFrame();
            ServerManager::Http().Wait(2);
        }
        return done();
    }
    // An empty queue says only that nothing waits to be sent. Whether the server took the data is
    // for the checks after it to show.
    bool Drained() {
        return Run([] { return PacketManager::PacketQueue.empty(); });
    }
    bool StartToHome() {
        Start();
        return Run([] {
            // Me is tested first, so the section is not asked for before the GUI object exists.
            return GUIManager::Me && GUIManager::CurrentSectionValue() == SECTION::Home &&
                   GameManager::GameMode == Game_MODE::MainBase;
        });
    }

    // Tells TearDown whether the base SetUp was begun, since TearDown also runs after a skip.
    bool flowReady = false;
    std::filesystem::path serverData, freshFolder;
    std::unique_ptr<GameServerProcess> server;
    std::vector<std::string> toasts;
};

} // namespace

TEST_F(EndToEndTest, FirstAndSecondStartRaceLeaderboardAndRestore) {
    // First start: a new record on the server.
    ASSERT_TRUE(StartToHome());
    ASSERT_TRUE(Drained());
    // These three are read after the drain, when the requests of the first start are done. They
    // are what the restored device is compared with at the end.
    const std::string id = GameClient::MainId();
    const std::string saveCode = GameClient::MainUsername();
    const int number = GameClient::MainNo();
    EXPECT_EQ(id.size(), 32u) << id;
    ASSERT_NE(saveCode.find('-'), std::string::npos);
    // A save code is the client number in its encoded form, a dash, and a decimal password.
    EXPECT_EQ(saveCode.substr(0, saveCode.find('-')), GameClient::ClientNoToInvID(number));
    PacketManager::ClientChangeName("E2E Rider");
    // 1234 is easy to tell from a new player's gold, so the later checks can recognise this
    // profile.
    GameManager::Client->gold = 1234;
    PacketManager::ClientUpdate(std::vector<std::string>{"gold"});
    ASSERT_TRUE(Drained());
    Stop();

    // Second start: the stored id, a full update, then a race result and its report.
    ASSERT_TRUE(StartToHome());
    EXPECT_EQ(GameClient::MainId(), id);
    // Checked before the drain, so the gold is there as soon as the home section is reached.
    EXPECT_EQ(GameManager::Client->gold, 1234);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(GameClient::MainId(), id) << "the full update was accepted";
    int prize = 0, score = 0;
    PacketManager::MissionFinished(RaceResult{0, 1, 80.0f, 2.0f}, prize, score);
    EXPECT_GT(score, 0);
    ASSERT_TRUE(Run([] { return PacketManager::PacketQueue.empty(); }));
    // Read once the race report has left the queue. The leaderboard row, the server's copy and the
    // restored profile must all agree with these values.
    const int trophy = GameManager::Client->trophy;
    const int money = GameManager::Client->money;
    EXPECT_GT(prize, 0);

    // The leaderboard shows the player with the new score.
    std::optional<std::string> board;
    // A separate flag is needed because a failed request also leaves board empty; without it, a
    // failure would look like an answer still to come.
    bool answered = false;
    PacketManager::LeaderBoard(0, [&](const std::optional<std::string>& a) {
        board = a;
        answered = true;
    });
    ASSERT_TRUE(Run([&] { return answered; }));
    ASSERT_TRUE(board);
    const LeaderBoardAnswer parsed = LeaderBoardData::Parse(*board, 100);
    EXPECT_GE(parsed.MyRank, 1);
    bool found = false;
    // Name, score, experience and level must match in one and the same row. The level is derived
    // from the trophies, which checks the row against the client's own rule.
    for (const LeaderBoardRow& row : parsed.Rows)
        found = found || (row.Name == "E2E Rider" && row.Score == trophy &&
                          row.Xp == GameManager::Client->xp && row.Level == CommonDB::ScoreToLevel(trophy));
    EXPECT_TRUE(found) << *board;

    // The server's copy holds the profile.
    GameClient copy(false);
    bool loaded = false;
    PacketManager::ClientLoad(id, &copy, [&](const std::optional<std::string>&) { loaded = true; });
    ASSERT_TRUE(Run([&] { return loaded; }));
    EXPECT_EQ(copy.client_id, id);
    EXPECT_EQ(copy.gold, 1234);
    EXPECT_EQ(copy.money, money);
    EXPECT_EQ(copy.trophy, trophy);
    Stop();

    // A fresh device: a new data folder, a new account at first, then the save code.
    engine::Prefs::Close();
    freshFolder = m_dir.parent_path() / (m_dir.filename().string() + "-fresh");
    std::filesystem::create_directories(freshFolder);
    engine::Paths::SetPersistentDataPath(freshFolder);
    engine::Prefs::Open(freshFolder / "prefs.json");
    ASSERT_TRUE(StartToHome());
    ASSERT_TRUE(Drained());
    EXPECT_NE(GameClient::MainId(), id);
    // Compared with a newly built client instead of a literal, so the check follows a change of
    // the starting gold.
    EXPECT_EQ(GameManager::Client->gold, GameClient(false).gold) << "a new player";

    // Splits the code at the dash: "AB-12" would give the prefix "AB" and the password 12.
    // from_chars throws nothing, so bad digits or a number beyond 64 bits show only in ec.
    const auto dash = saveCode.find('-');
    std::uint64_t password = 0;
    const char* digits = saveCode.data() + dash + 1;
    ASSERT_EQ(std::from_chars(digits, saveCode.data() + saveCode.size(), password).ec, std::errc());
    PacketManager::ClientRestore(GameClient::InvID2ClientNo(saveCode.substr(0, dash)), password);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(GameClient::MainId(), id);
    EXPECT_EQ(GameClient::MainNo(), number);
    EXPECT_EQ(GameClient::MainUsername(), saveCode);
    EXPECT_EQ(GameManager::Client->gold, 1234);
    EXPECT_EQ(GameManager::Client->money, money);
    EXPECT_EQ(GameManager::Client->trophy, trophy);
    EXPECT_EQ(GameManager::Client->name, "E2E Rider");
    ASSERT_FALSE(toasts.empty());
    // Only the last toast counts here; earlier starts may have shown others.
    EXPECT_EQ(toasts.back(), GameDic::tr(Dic::restart_to_take_effect));
    // The restored profile is what the device keeps.
    Stop();
    ASSERT_TRUE(StartToHome());
    EXPECT_EQ(GameClient::MainId(), id);
    EXPECT_EQ(GameManager::Client->money, money);
}

namespace {
// Publishes a file as the server's admin does: written aside, then renamed into place.
void PublishFile(const std::filesystem::path& serverData, const std::string& name, const std::string& text) {
    const auto folder = serverData / "files";
    std::filesystem::create_directories(folder);
    // The temporary name lies in the same folder, so the rename stays on one file system and
    // replaces an older file in one step.
    const auto aside = folder / (".tmp-" + name);
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the rename.
    std::ofstream(aside, std::ios::binary) << text;
    std::filesystem::rename(aside, folder / name);
}
} // namespace

TEST_F(EndToEndTest, RemoteSettingsNameTheDatabaseAndAreFetchedAtMostEveryTwoHours) {
    std::int64_t now = 1'800'000'000;
    // The clock reads the local now by reference, so adding to it moves time without sleeping. The
    // hook is cleared at the end because now goes away with the test.
    RemoteConfigManager::Now = [&now] { return now; };
    // A database under another name, told apart by its gift code.
    std::string other(BuiltinCommonDBInfo());
    const auto at = other.find("FULLTHROTTLE");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of FULLTHROTTLE; the new code has 11 letters, so the text becomes one
    // character shorter.
    other.replace(at, 12, "REMOTENAMED");
    PublishFile(serverData, "CommonDB-remote.info", other);
    PublishFile(serverData, RemoteConfigManager::FileName,
                R"({"db_name":"CommonDB-remote.info","later":"x"})");

    // The start fetches the settings before the database, and loads the database they name.
    ASSERT_TRUE(StartToHome());
    EXPECT_EQ(RemoteConfigManager::LastFetchStatus(), RemoteConfigManager::FetchStatus::Success);
    EXPECT_EQ(RemoteConfigManager::LastFetchTime(), now);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB-remote.info");
    EXPECT_EQ(RemoteConfigManager::GetString("later"), "x");
    EXPECT_EQ(CommonDB::GiftCode, "REMOTENAMED");

    // Makes one fetch and steps frames until its callback has run. The optional tells "not called
    // yet" from any status, and Pending comes back if the wait runs out.
    auto fetch = [this] {
        std::optional<RemoteConfigManager::FetchStatus> status;
        RemoteConfigManager::Fetch([&status](RemoteConfigManager::FetchStatus s) { status = s; });
        EXPECT_TRUE(Run([&status] { return status.has_value(); }));
        return status.value_or(RemoteConfigManager::FetchStatus::Pending);
    };
    // Within two hours nothing is fetched, and that is not reported as a success.
    PublishFile(serverData, RemoteConfigManager::FileName, R"({"db_name":"Changed.info"})");
    // One second short of the limit, counted from the fetch at the start. The later step of 2 puts
    // the clock one second past it, which also shows that throttled tries do not restart the
    // count.
    now += RemoteConfigManager::CacheSeconds - 1;
    EXPECT_EQ(fetch(), RemoteConfigManager::FetchStatus::Throttled);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB-remote.info");

    // A restart within the two hours uses the kept values without asking.
    Stop();
    ASSERT_TRUE(StartToHome());
    EXPECT_EQ(RemoteConfigManager::LastFetchStatus(), RemoteConfigManager::FetchStatus::Throttled);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB-remote.info");

    // Past them, the new values arrive.
    now += 2;
    EXPECT_EQ(fetch(), RemoteConfigManager::FetchStatus::Success);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "Changed.info");

    // A file gone or unreadable is a failure, and the values in force stay.
    for (const char* text : {"", "[1,2]", "{not json"}) {
        // "[1,2]" is well-formed JSON but no object, while "{not json" cannot be parsed at all;
        // both must end the same way.
        SCOPED_TRACE(text);
        if (*text)
            PublishFile(serverData, RemoteConfigManager::FileName, text);
        else
            std::filesystem::remove(serverData / "files" / RemoteConfigManager::FileName);
        // Moves past the limit for each case, so the try is really made and not throttled.
        now += RemoteConfigManager::CacheSeconds + 1;
        engine::ScopedLogCapture quiet;
        EXPECT_EQ(fetch(), RemoteConfigManager::FetchStatus::Failure);
        EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "Changed.info");
    }
    RemoteConfigManager::Now = nullptr;
}

TEST(RemoteConfig, AStartWithoutAServerKeepsTheDefaultsAndSaysItFailed) {
    RemoteConfigManager::Reset();
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB.info");
    EXPECT_EQ(RemoteConfigManager::GetString("unknown"), "");
    std::optional<RemoteConfigManager::FetchStatus> status;
    ServerManager::ServerEnabled = false;
    // No frames run here, so the callback has to come before Fetch returns.
    RemoteConfigManager::Fetch([&status](RemoteConfigManager::FetchStatus s) { status = s; });
    EXPECT_EQ(status, RemoteConfigManager::FetchStatus::Failure);
    // A JSON string parses, but only an object can hold settings.
    EXPECT_FALSE(RemoteConfigManager::Parse("\"text\""));
    EXPECT_FALSE(RemoteConfigManager::Parse(""));
    const auto values = RemoteConfigManager::Parse(R"({"db_name":"A.info","n":3})");
    ASSERT_TRUE(values);
    // The number under "n" is dropped and does not spoil the rest, so one entry is left.
    EXPECT_EQ(values->size(), 1u);
}

namespace {
// Runs "motocircuit-server admin --data DIR ARGS..." to its end; its exit status.
int RunAdmin(const std::filesystem::path& data, std::vector<std::string> args) {
    // The list must be complete before pointers to its strings are taken, since inserting can move
    // them.
    std::vector<std::string> all{MC_SERVER_BINARY, "admin", "--data", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, MC_SERVER_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by a signal has no exit status and counts as -1, so 0 means a normal,
    // successful end.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the desktop's place for one test: dialogs are recorded and answered at once with 0, so
// nobody has to press a button, and Quit is counted instead of ending the test program.
struct QuitRecorder : DesktopServices {
    void Toast(const std::string&) override {}
    int Ask(const std::string& title, const std::string& content,
            const std::vector<std::string>& buttons) override {
        dialogs.push_back(title + "|" + content);
        dialogButtons = buttons;
        return 0;
    }
    bool OpenURL(const std::string&) override { return true; }
    bool SetClipboard(const std::string&) override { return true; }
    void Quit() override { ++quits; }
    std::vector<std::string> dialogs, dialogButtons;
    int quits = 0;
};
} // namespace

TEST_F(EndToEndTest, ALockedAccountSeesItsDialogAndTheGameEnds) {
    ASSERT_TRUE(StartToHome());
    ASSERT_TRUE(Drained());
    const std::string id = GameClient::MainId();
    Stop();
    // The command works on the data folder of the server that is still running, and the game is
    // stopped first so that its next start meets the lock.
    ASSERT_EQ(RunAdmin(serverData, {"lock", id}), 0);

    QuitRecorder services;
    DesktopHost desktop(services);
    AndroidPlugin::MainActivity = &desktop;
    // The result is ignored, because the quit count decides whether the game ended.
    StartToHome();
    const bool ended = Run([&services] { return services.quits > 0; });
    // Restored before the assertions, since a failed ASSERT returns at once and would leave the
    // pointer on a local object.
    AndroidPlugin::MainActivity = &host;
    ASSERT_TRUE(ended);
    ASSERT_EQ(services.dialogs.size(), 1u);
    EXPECT_EQ(services.dialogs[0], id + "|" + GameDic::tr(Dic::account_locked));
    EXPECT_EQ(services.dialogButtons, std::vector<std::string>{GameDic::tr(Dic::sys_ok)});
    // Guards against the text's key being shown in place of its translation.
    EXPECT_NE(services.dialogButtons[0], "sys_ok");
}
