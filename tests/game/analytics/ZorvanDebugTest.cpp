/*
 * Checks which messages the static logging calls let through, and that each one let through
 * reaches both the engine log and the Android host as a toast. The fixture plugs a recording host
 * into one global pointer, and each test points another at a debug level held in a local variable.
 * TearDown clears both globals, since what they point at lives no longer than one test.
 */
#include "game/analytics/ZorvanDebug.h"
#include "engine/core/Log.h"
#include "game/host/AndroidPlugin.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ZorvanDebugTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidPlugin::MainActivity = &host; }
    void TearDown() override {
        AndroidPlugin::MainActivity = nullptr;
        ZorvanDebug::GameManagerDebugMode = nullptr;
    }
    RecordingHost host;
};

} // namespace

TEST_F(ZorvanDebugTest, EmitsWhenTheManagersLevelReachesTheMessages) {
    using enum DebugMODE;
    struct Case {
        std::optional<DebugMODE> manager; // none: no game manager
        DebugMODE message;
        bool emitted;
    };
    // A message passes when the manager's level is at least its own: ExtendedDebug lets
    // DefaultDebug through, NoDebug stops it. With no manager even a NoDebug message is dropped.
    const Case cases[] = {
        {std::nullopt, NoDebug, false},
        {std::nullopt, DefaultDebug, false},
        {NoDebug, NoDebug, true},
        {NoDebug, DefaultDebug, false},
        {NoDebug, ExtendedDebug, false},
        {DefaultDebug, DefaultDebug, true},
        {DefaultDebug, ExtendedDebug, false},
        {ExtendedDebug, DefaultDebug, true},
        {ExtendedDebug, ExtendedDebug, true},
    };
    for (const Case& c : cases) {
        DebugMODE level = c.manager.value_or(NoDebug);
        ZorvanDebug::GameManagerDebugMode = c.manager ? &level : nullptr;
        // The host is shared by the whole table, so its calls are cleared for each case, while the
        // log capture is made anew on every pass.
        host.calls.clear();
        engine::ScopedLogCapture log;
        ZorvanDebug::Log("info line", c.message);
        ZorvanDebug::LogWarning("warning line", c.message);
        ZorvanDebug::LogError("error line", c.message);

        const std::size_t expected = c.emitted ? 3 : 0;
        SCOPED_TRACE(testing::Message() << "manager " << (c.manager ? static_cast<int>(*c.manager) : -1)
                                        << " message " << static_cast<int>(c.message));
        EXPECT_EQ(host.CountOf("showToast"), expected);
        // A wrong count has to end the test here, because the lines below index into the log.
        ASSERT_EQ(log.Lines().size(), expected);
        if (c.emitted) {
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
            EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Warning);
            EXPECT_EQ(log.Lines()[2].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[2].text, "error line");
            EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("info line"), 0}));
        }
    }
}

TEST_F(ZorvanDebugTest, DefaultLevelIsDefaultDebug) {
    DebugMODE level = DebugMODE::DefaultDebug;
    ZorvanDebug::GameManagerDebugMode = &level;
    engine::ScopedLogCapture log;
    ZorvanDebug::Log("a");
    ZorvanDebug::LogError("b");
    // Changing the variable is enough, as the level is read through the pointer at each call: "c"
    // is dropped, leaving "a" and "b".
    level = DebugMODE::NoDebug;
    ZorvanDebug::Log("c");
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(host.CountOf("showToast"), 2u);
}

TEST_F(ZorvanDebugTest, AFailingHostDoesNotReachTheCaller) {
    struct ThrowingHost : RecordingHost {
        void Call(const std::string&, const HostArgs&) override { throw std::runtime_error("host gone"); }
    } throwing;
    AndroidPlugin::MainActivity = &throwing;
    DebugMODE level = DebugMODE::ExtendedDebug;
    ZorvanDebug::GameManagerDebugMode = &level;
    engine::ScopedLogCapture log;
    EXPECT_NO_THROW(ZorvanDebug::Log("still logged"));
    EXPECT_TRUE(log.Contains("still logged"));
}
