/*
 * Checks ZorvanDebug's static logging calls through three outputs: toasts recorded by the host,
 * lines caught by a log capture, and the text of the log file. The fixture points the statics at
 * its own host, clock and temporary directory before a test and clears them afterwards. A test
 * then picks the game manager's level through a pointer and sends messages. Time moves only when a
 * test adds to the fixture's clock, so the test decides whether the toast limit comes into play.
 */
#include "game/analytics/ZorvanDebug.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/host/AndroidPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

class ZorvanDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidPlugin::MainActivity = &host;
        m_dir =
            std::filesystem::temp_directory_path() /
            ("zorvan-debug-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left its directory behind, and old lines would break
        // the exact file comparison.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::Paths::SetPersistentDataPath(m_dir);
        // A stepped clock: every message is a second after the previous one.
        ZorvanDebug::Clock = [this] { return now; };
        // The clock starts at 100 again in each test, so a toast time kept from an earlier test
        // could lie in the future.
        ZorvanDebug::ResetToastLimit();
        ZorvanDebug::LogFileEnabled = true;
    }
    // The clock lambda and the host pointer refer to this fixture, and the level pointer to a
    // test's local variable, so none of them may outlive the test.
    void TearDown() override {
        AndroidPlugin::MainActivity = nullptr;
        ZorvanDebug::GameManagerDebugMode = nullptr;
        ZorvanDebug::Clock = nullptr;
        ZorvanDebug::LogFileEnabled = false;
        engine::Paths::SetPersistentDataPath({});
        std::filesystem::remove_all(m_dir);
    }
    // Gives an empty string when the file does not exist.
    std::string LogFile() const {
        std::ifstream in(ZorvanDebug::LogFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    RecordingHost host;
    double now = 100.0;
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(ZorvanDebugTest, InformationFollowsTheLevelWarningsAndErrorsAlwaysReachTheLog) {
    using enum DebugMODE;
    struct Case {
        std::optional<DebugMODE> manager; // none: no game manager
        DebugMODE message;
        bool infoEmitted;
        bool toasts; // a debug build whose level reaches the message
    };
    // With the manager at NoDebug, a NoDebug message is logged but not shown, so reaching the log
    // and raising a toast are separate conditions.
    const Case cases[] = {
        {std::nullopt, NoDebug, false, false},
        {std::nullopt, DefaultDebug, false, false},
        {NoDebug, NoDebug, true, false},
        {NoDebug, DefaultDebug, false, false},
        {NoDebug, ExtendedDebug, false, false},
        {DefaultDebug, DefaultDebug, true, true},
        {DefaultDebug, ExtendedDebug, false, false},
        {ExtendedDebug, DefaultDebug, true, true},
        {ExtendedDebug, ExtendedDebug, true, true},
    };
    for (const Case& c : cases) {
        DebugMODE level = c.manager.value_or(NoDebug);
        // The pointer refers to this pass's local level, and the next pass sets it again before
        // logging.
        ZorvanDebug::GameManagerDebugMode = c.manager ? &level : nullptr;
        host.calls.clear();
        std::filesystem::remove(ZorvanDebug::LogFilePath());
        engine::ScopedLogCapture log;
        ZorvanDebug::Log("info line", c.message);
        // A full second between messages keeps the toast limit from hiding one of the three
        // expected toasts.
        now += 1;
        ZorvanDebug::LogWarning("warning line", c.message);
        now += 1;
        ZorvanDebug::LogError("error line", c.message);
        now += 1;

        SCOPED_TRACE(testing::Message() << "manager " << (c.manager ? static_cast<int>(*c.manager) : -1)
                                        << " message " << static_cast<int>(c.message));
        EXPECT_EQ(host.CountOf("showToast"), c.toasts ? 3u : 0u);
        EXPECT_EQ(log.Contains("info line"), c.infoEmitted);
        EXPECT_TRUE(log.Contains("warning line"));
        EXPECT_TRUE(log.Contains("error line"));
        EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
        // The file of a run holds the warnings and errors, never the information.
        EXPECT_EQ(LogFile(), "[W] warning line\n[E] error line\n");
        if (c.toasts) {
            EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("info line"), 0}));
        }
    }
}

TEST_F(ZorvanDebugTest, DefaultLevelIsDefaultDebug) {
    DebugMODE level = DebugMODE::DefaultDebug;
    ZorvanDebug::GameManagerDebugMode = &level;
    engine::ScopedLogCapture log;
    ZorvanDebug::Log("a");
    now += 1;
    ZorvanDebug::LogError("b");
    // Changed through the variable alone: the level is read at each call, so "c" is dropped and
    // two lines remain.
    level = DebugMODE::NoDebug;
    now += 1;
    ZorvanDebug::Log("c");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(host.CountOf("showToast"), 2u);
}

TEST_F(ZorvanDebugTest, ToastsAreRateLimitedTheLogIsNot) {
    DebugMODE level = DebugMODE::ExtendedDebug;
    ZorvanDebug::GameManagerDebugMode = &level;
    engine::ScopedLogCapture log;
    // Messages go out at 100.0, 100.25 and so on up to 102.25. Toasts appear at 100, 101 and 102,
    // which makes three. Steps of 0.25 are exact in binary, so the one-second gaps are exact too.
    for (int i = 0; i < 10; ++i) {
        ZorvanDebug::Log("burst " + std::to_string(i));
        now += 0.25;
    }
    EXPECT_EQ(log.Lines().size(), 10u);
    // 2.5 s of messages, one toast a second at most.
    EXPECT_EQ(host.CountOf("showToast"), 3u);
}

TEST_F(ZorvanDebugTest, AFailingHostDoesNotReachTheCaller) {
    struct ThrowingHost : RecordingHost {
        void Call(const std::string&, const HostArgs&) override { throw std::runtime_error("host gone"); }
    } throwing;
    AndroidPlugin::MainActivity = &throwing;
    // At this level a message raises a toast, so the throwing host really is called.
    DebugMODE level = DebugMODE::ExtendedDebug;
    ZorvanDebug::GameManagerDebugMode = &level;
    engine::ScopedLogCapture log;
    EXPECT_NO_THROW(ZorvanDebug::Log("still logged"));
    EXPECT_TRUE(log.Contains("still logged"));
}
