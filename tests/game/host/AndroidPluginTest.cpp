/*
 * Checks the bridge between the game and its Android host: which host method each AndroidPlugin
 * call reaches, with which arguments, and how the host's answers find their way back.
 * AndroidPlugin keeps the host pointer, its text sources and the pending questions as static
 * state, so a test wires them first and clears them at the end. A RecordingHost takes the place of
 * the activity and keeps the calls in order. Answers come in through Receive; questions that
 * cannot reach a host are ended by Update.
 */
#include "game/host/AndroidPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Records the call before throwing, so failed calls can be counted too. showToast does not throw,
// because the bridge reports the failure through it.
struct ThrowingHost : RecordingHost {
    void Call(const std::string& method, const HostArgs& args) override {
        RecordingHost::Call(method, args);
        if (method != "showToast")
            throw std::runtime_error("no such method");
    }
};
} // namespace

// There is no result to compare; the test passes when both calls return without a host.
TEST(AndroidPlugin, WithoutAnActivityNothingIsCalled) {
    AndroidPlugin::MainActivity = nullptr;
    AndroidPlugin::Log("hello");
    AndroidPlugin::ShowExitMessage("Error", "text");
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

    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[0].method, "showToast");
    // Log becomes a toast, with 0 as the second argument.
    EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("toast"), 0}));
    EXPECT_EQ(host.calls[1].method, "showUpgradeMessage");
    // The order is bundle id, title, body, button caption, store. The caption arrives as its key,
    // as this test wires only the bundle id and the store name.
    EXPECT_EQ(host.calls[1].args,
              (HostArgs{std::string("com.motocircuit.game"), std::string("Title"), std::string("Body"),
                        std::string("sys_ok"), std::string("Myket")}));
    EXPECT_EQ(host.calls[2].method, "showOptionalUpgradeMessage");
    // One argument more than the forced dialog's five.
    EXPECT_EQ(host.calls[2].args.size(), 6u);
    EXPECT_EQ(host.calls[3].method, "showExitMessage");
    // The host is a local object, so the static pointer must not outlive this test.
    AndroidPlugin::MainActivity = nullptr;
}

TEST(AndroidPlugin, AFailingHostCallBecomesAToast) {
    ThrowingHost host;
    AndroidPlugin::MainActivity = &host;
    AndroidPlugin::CallPluginFunc("showApp", {std::string("x")});
    // The failed showApp comes first, then the toast carrying the text of the exception.
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1].method, "showToast");
    EXPECT_EQ(host.calls[1].args[0], HostArg(std::string("no such method")));
    AndroidPlugin::MainActivity = nullptr;
}

namespace {
// Restores the bridge's wiring after each test.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidPlugin::MainActivity = &host;
        AndroidPlugin::StoreName = [] { return std::string("CafeBazaar"); };
        AndroidPlugin::BundleID = [] { return std::string("com.motocircuit.game"); };
        AndroidPlugin::TelegramChannelID = [] { return std::string("moto_channel"); };
        AndroidPlugin::TelegramSupportID = [] { return std::string("moto_support"); };
        AndroidPlugin::InstagramID = [] { return std::string("moto.insta"); };
        // Captures the fixture to collect the tags, so TearDown has to remove it before the
        // fixture is destroyed.
        AndroidPlugin::AddTag = [this](const std::string& tag, int amount) {
            tags.emplace_back(tag, amount);
        };
    }
    void TearDown() override {
        AndroidPlugin::MainActivity = nullptr;
        AndroidPlugin::AddTag = nullptr;
        // Also ends what a test left in the bridge's static state, so the next test starts without
        // it.
        AndroidPlugin::Reset();
    }
    RecordingHost host;
    std::vector<std::pair<std::string, int>> tags;
};
} // namespace

TEST_F(BridgeTest, EveryCallNamesItsMethodWithItsArgumentsInOrder) {
    const std::string app("com.other.app");
    AndroidPlugin::InviteFriends("come and race");
    AndroidPlugin::ShowTelegramChannel();
    // A channel given by the caller takes precedence over the wired "moto_channel".
    AndroidPlugin::ShowTelegramChannel("event_channel");
    AndroidPlugin::ShowSupport();
    AndroidPlugin::ShowInstagramChannel();
    AndroidPlugin::ShowApp(app);
    AndroidPlugin::RateUs();
    AndroidPlugin::OurGames();
    AndroidPlugin::CheckInstalledProgram(app, [](bool) {});
    // Calls that open a store page pass the store name last, so the host can pick the right store.
    const std::vector<RecordingHost::CallRecord> expected = {
        {"inviteFriend", {std::string("come and race")}},
        {"showTelegramChannel", {std::string("moto_channel")}},
        {"showTelegramChannel", {std::string("event_channel")}},
        {"showTelegramChannel", {std::string("moto_support")}},
        {"showInstagramChannel", {std::string("moto.insta")}},
        {"showApp", {app, std::string("CafeBazaar")}},
        {"rateUsOnStore", {std::string("com.motocircuit.game"), std::string("CafeBazaar")}},
        {"ourGames", {std::string("mirelgames"), std::string("CafeBazaar")}},
        {"isAppAvailable", {std::string("AndroidPlugin"), app}},
    };
    ASSERT_EQ(host.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.calls[i].method, expected[i].method) << i;
        EXPECT_EQ(host.calls[i].args, expected[i].args) << i;
    }
    // The tag of a shown app is its id without dots.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0], std::make_pair(std::string("Show_APP_comotherapp"), 1));
    // Not only dots are dropped: slashes, the space and the quote go as well, which leaves "abcd".
    AndroidPlugin::ShowApp("a.b/../c d\"");
    EXPECT_EQ(tags[1].first, "Show_APP_abcd");
    host.calls.pop_back();

    host.calls.clear();
    // What OurGames sends depends on the store: "mirelgames" for CafeBazaar above, the game's
    // bundle id for Myket, and no call at all for AppleStore, hence one call for two requests.
    AndroidPlugin::StoreName = [] { return std::string("Myket"); };
    AndroidPlugin::OurGames();
    AndroidPlugin::StoreName = [] { return std::string("AppleStore"); };
    AndroidPlugin::OurGames();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("com.motocircuit.game"), std::string("Myket")}));
}

TEST_F(BridgeTest, PermissionsAskTheHostOnlyWhenNotYetGranted) {
    EXPECT_EQ(AndroidPlugin::PermissionText(AndroidPlugin::AndroidPermission::WRITE_EXTERNAL_STORAGE),
              "android.permission.WRITE_EXTERNAL_STORAGE");
    // A value without a named permission gives an empty text, not a made-up permission name.
    EXPECT_EQ(AndroidPlugin::PermissionText(static_cast<AndroidPlugin::AndroidPermission>(24)), "");
    std::vector<bool> answers;
    // staticBool is the host's reply to the permission check. With true, the callback runs within
    // the call and no request is sent.
    host.staticBool = true;
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(host.CountOf("requestPermission"), 0u);
    // The only call so far is the check itself, which names the permission in full.
    EXPECT_EQ(host.calls[0].args, (HostArgs{std::string("android.permission.CAMERA")}));

    host.staticBool = false;
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(host.CountOf("requestPermission"), 1u);
    // The answer is read without regard to case: "TRUE" counts as granted. It also clears the
    // question, so the repeated answer below finds none.
    AndroidPlugin::Receive("onPermissionFinished", "TRUE");
    AndroidPlugin::Receive("onPermissionFinished", "true"); // no question pending: nothing
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(BridgeTest, EachAnswerCallsAndClearsItsOwnPendingQuestion) {
    std::vector<std::string> seen;
    AndroidPlugin::CheckInstalledProgram("a.b", [&](bool v) { seen.push_back(v ? "app yes" : "app no"); });
    // A second question replaces the first.
    AndroidPlugin::CheckInstalledProgram("c.d", [&](bool v) { seen.push_back(v ? "app2 yes" : "app2 no"); });
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool v) { seen.push_back(v ? "perm yes" : "perm no"); });
    // Answers arrive in the opposite order to the questions; each message name has its own pending
    // callback, so they cannot be mixed up.
    AndroidPlugin::Receive("onPermissionFinished", "False");
    AndroidPlugin::Receive("onAppCheckedInstall", "True");
    // The replaced question about "a.b" is dropped without an answer: no "app" entry appears, only
    // "app2 yes".
    EXPECT_EQ(seen, (std::vector<std::string>{"perm no", "app2 yes"}));
    EXPECT_FALSE(AndroidPlugin::AdPermissionCallBack);
    EXPECT_FALSE(AndroidPlugin::CheckAppInstalledCallBack);

    // An answer that does not parse still ends the question, as a refusal.
    seen.clear();
    AndroidPlugin::CheckInstalledProgram("a.b", [&](bool v) { seen.push_back(v ? "app yes" : "app no"); });
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool v) { seen.push_back(v ? "perm yes" : "perm no"); });
    // Neither the empty text nor "granted" reads as a bool, so both callbacks get false and are
    // cleared, and no caller waits forever.
    AndroidPlugin::Receive("onAppCheckedInstall", "");
    AndroidPlugin::Receive("onPermissionFinished", "granted");
    EXPECT_EQ(seen, (std::vector<std::string>{"app no", "perm no"}));
    EXPECT_FALSE(AndroidPlugin::AdPermissionCallBack);
    EXPECT_FALSE(AndroidPlugin::CheckAppInstalledCallBack);
    // An answer naming its question answers only that question.
    seen.clear();
    AndroidPlugin::CheckInstalledProgram("new.app",
                                         [&](bool v) { seen.push_back(v ? "new yes" : "new no"); });
    // A keyed answer has the form "new.app|TRUE". A late answer about "old.app" is ignored and the
    // current question stays pending.
    AndroidPlugin::Receive("onAppCheckedInstall", AndroidPlugin::KeyedAnswer("old.app", true));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(AndroidPlugin::CheckAppInstalledCallBack);
    AndroidPlugin::Receive("onAppCheckedInstall", "new.app|TRUE");
    EXPECT_EQ(seen, std::vector<std::string>{"new yes"});
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool v) { seen.push_back(v ? "perm yes" : "perm no"); });
    // The same rule for permissions: an answer about RECORD_AUDIO leaves the CAMERA question open,
    // and the count stays at 1.
    AndroidPlugin::Receive("onPermissionFinished", "android.permission.RECORD_AUDIO|True");
    EXPECT_EQ(seen.size(), 1u);
    AndroidPlugin::Receive("onPermissionFinished", "android.permission.CAMERA|yes");
    EXPECT_EQ(seen.back(), "perm no"); // its own key, but no bool: a refusal, and the question ends
    EXPECT_FALSE(AndroidPlugin::AdPermissionCallBack);
    EXPECT_NO_THROW(AndroidPlugin::Receive("MessageRecieved", "hello"));
    EXPECT_NO_THROW(AndroidPlugin::Receive("noSuchMessage", "x"));
}

TEST_F(BridgeTest, WithoutAnActivityStaticCallsGiveSafeDefaultsAndQuestionsEndNextFrame) {
    AndroidPlugin::MainActivity = nullptr;
    EXPECT_EQ(AndroidPlugin::GetKeyValue("k"), "");
    EXPECT_FALSE(AndroidPlugin::IsPermitted(AndroidPlugin::AndroidPermission::CAMERA));
    std::vector<bool> answers;
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA,
                                     [&](bool v) { answers.push_back(v); });
    AndroidPlugin::CheckInstalledProgram("a.b", [&](bool v) { answers.push_back(v); });
    EXPECT_TRUE(answers.empty()); // never within the asking call
    // Update delivers the refusals, so a caller can finish its own set-up before its callback
    // runs.
    AndroidPlugin::Update();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // A second Update finds nothing left; each question is answered once.
    AndroidPlugin::Update();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(BridgeTest, AThrowingStaticCallGivesTheSafeDefault) {
    // Only the static calls fail here; ordinary calls are still recorded as usual.
    struct ThrowingStatics : RecordingHost {
        std::string CallStaticText(const std::string&, const HostArgs&) override {
            throw std::runtime_error("x");
        }
        bool CallStaticBool(const std::string&, const HostArgs&) override { throw std::runtime_error("x"); }
    } throwing;
    AndroidPlugin::MainActivity = &throwing;
    EXPECT_EQ(AndroidPlugin::GetKeyValue("k"), "");
    // A permission check that throws counts as not granted.
    EXPECT_FALSE(AndroidPlugin::IsPermitted(AndroidPlugin::AndroidPermission::CAMERA));
    // value starts as true, so the false checked below can only come from the callback.
    bool answered = false, value = true;
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::CAMERA, [&](bool v) {
        answered = true;
        value = v;
    });
    // With the check failing, the question is still ended as a refusal by the next Update.
    AndroidPlugin::Update();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(value);
}
