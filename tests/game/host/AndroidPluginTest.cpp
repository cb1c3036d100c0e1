/*
 * Checks how the plugin's calls become method names and argument lists, with a recording host in
 * the place of the activity. A test that needs a host sets the static MainActivity to a local
 * object, so it must set the pointer back to null before that object goes.
 */
#include "game/host/AndroidPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
struct ThrowingHost : RecordingHost {
    void Call(const std::string& method, const HostArgs& args) override {
        // Recording comes before the throw, so the failed call is still listed. showToast does not
        // throw, because the failure is reported through it.
        RecordingHost::Call(method, args);
        if (method != "showToast")
            throw std::runtime_error("no such method");
    }
};
} // namespace

TEST(AndroidPlugin, WithoutAnActivityNothingIsCalled) {
    AndroidPlugin::MainActivity = nullptr;
    AndroidPlugin::Log("hello");
    AndroidPlugin::ShowExitMessage("Error", "text");
    // Getting here is the whole check: both calls must return without using the null activity.
    SUCCEED();
}

TEST(AndroidPlugin, DialogsPassTheirArgumentsInOrder) {
    RecordingHost host;
    AndroidPlugin::MainActivity = &host;
    AndroidPlugin::BundleID = [] { return std::string("com.motocircuit.game"); };
    AndroidPlugin::StoreName = [] { return std::string("Myket"); };

    AndroidPlugin::Log("toast");
    AndroidPlugin::ShowForceUpgradeMessage("Title", "Body");
    AndroidPlugin::ShowOptionalUpgradeMessage("Title", "Body");
    AndroidPlugin::ShowExitMessage("Error", "Body");

    // Later lines index up to 3, so a wrong count has to end the test here.
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[0].method, "showToast");
    EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("toast"), 0}));
    EXPECT_EQ(host.calls[1].method, "showUpgradeMessage");
    EXPECT_EQ(host.calls[1].args,
              (HostArgs{std::string("com.motocircuit.game"), std::string("Title"), std::string("Body"),
                        std::string("sys_ok"), std::string("Myket")}));
    EXPECT_EQ(host.calls[2].method, "showOptionalUpgradeMessage");
    EXPECT_EQ(host.calls[2].args.size(), 6u);
    EXPECT_EQ(host.calls[3].method, "showExitMessage");
    AndroidPlugin::MainActivity = nullptr;
}

TEST(AndroidPlugin, AFailingHostCallBecomesAToast) {
    ThrowingHost host;
    AndroidPlugin::MainActivity = &host;
    AndroidPlugin::CallPluginFunc("showApp", {std::string("x")});
    // The failing call comes first, then the toast that carries the exception's text.
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].method, "showToast");
    EXPECT_EQ(host.calls[1].args[0], HostArg(std::string("no such method")));
    AndroidPlugin::MainActivity = nullptr;
}
