/*
 * Checks that calls made on the static AndroidPlugin interface come out as the right desktop
 * actions. SetUp points AndroidPlugin::MainActivity at a DesktopHost built over RecordingServices,
 * so a test calls AndroidPlugin and then reads the dialogs, pages, toasts, clipboard text and
 * quits that were recorded. The plugin's hooks are static and outlive a test, so TearDown detaches
 * the host and resets them before the next one. App checks and first permission requests are
 * answered later, when AndroidPlugin::Update runs.
 */
#include "game/host/DesktopHost.h"
#include "game/host/AndroidPlugin.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Records what the desktop was asked to do; answers dialogs with a chosen button.
struct RecordingServices : DesktopServices {
    void Toast(const std::string& text) override { toasts.push_back(text); }
    int Ask(const std::string& title, const std::string& content,
            const std::vector<std::string>& buttons) override {
        // Title and content are joined with a bar so that one string comparison checks both and
        // their order.
        dialogs.push_back(title + "|" + content);
        dialogButtons.push_back(buttons);
        return answer;
    }
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool SetClipboard(const std::string& text) override {
        clipboard = text;
        // The text is stored even when the call reports failure, so a test can tell the attempt
        // from its result.
        return clipboardWorks;
    }
    void Quit() override { ++quits; }

    std::vector<std::string> toasts, dialogs, opened;
    std::vector<std::vector<std::string>> dialogButtons;
    std::string clipboard;
    bool clipboardWorks = true;
    // Index of the button that Ask reports as pressed: 0 is the first button, 1 the second.
    int answer = 0;
    int quits = 0;
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidPlugin::MainActivity = &host;
        AndroidPlugin::StoreName = [] { return std::string("GooglePlay"); };
        AndroidPlugin::BundleID = [] { return std::string("com.motocircuit.game"); };
        // Keys other than sys_ok all read "Later", so a dialog whose single button says "OK" must
        // have asked for that key.
        AndroidPlugin::Text = [](const char* key) { return std::string(key) == "sys_ok" ? "OK" : "Later"; };
        AndroidPlugin::TelegramChannelID = [] { return std::string("moto_channel"); };
        AndroidPlugin::InstagramID = [] { return std::string("moto.insta"); };
    }
    void TearDown() override {
        // The host is a member of the fixture and dies with it, so the static pointer to it has to
        // be cleared first.
        AndroidPlugin::MainActivity = nullptr;
        AndroidPlugin::Reset();
    }
    engine::ScopedLogCapture log;
    RecordingServices services;
    // Declared after services because members are built in declaration order and destroyed in
    // reverse: the host needs services from its first moment to its last.
    DesktopHost host{services};
};

} // namespace

TEST_F(DesktopHostTest, TheExitDialogShowsItsButtonAndQuits) {
    AndroidPlugin::ShowExitMessage("abc123", "Your account is locked");
    // An ASSERT, because the next check reads dialogButtons[0], which would not exist if no dialog
    // had been shown.
    ASSERT_EQ(services.dialogs, std::vector<std::string>{"abc123|Your account is locked"});
    EXPECT_EQ(services.dialogButtons[0], std::vector<std::string>{"OK"});
    EXPECT_EQ(services.quits, 1);
    EXPECT_TRUE(services.opened.empty());
}

TEST_F(DesktopHostTest, AForcedUpgradeOpensTheStorePageAndQuits) {
    AndroidPlugin::ShowForceUpgradeMessage("New version", "Please upgrade");
    EXPECT_EQ(services.dialogs, std::vector<std::string>{"New version|Please upgrade"});
    EXPECT_EQ(services.opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.motocircuit.game"});
    EXPECT_EQ(services.quits, 1);
}

TEST_F(DesktopHostTest, AnOptionalUpgradeOpensTheStoreOnlyWhenChosen) {
    services.answer = 1; // continue
    AndroidPlugin::ShowOptionalUpgradeMessage("New version", "Upgrade?");
    EXPECT_TRUE(services.opened.empty());
    services.answer = 0;
    AndroidPlugin::ShowOptionalUpgradeMessage("New version", "Upgrade?");
    // The list was empty after the first answer, so a size of one means that the second call alone
    // opened the page.
    EXPECT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.dialogButtons[0].size(), 2u);
    EXPECT_EQ(services.quits, 0);
}

TEST_F(DesktopHostTest, PagesOpenThroughTheUrlOpener) {
    AndroidPlugin::ShowTelegramChannel();
    AndroidPlugin::ShowInstagramChannel();
    AndroidPlugin::RateUs();
    // The store name is a function, so replacing it between calls switches the address style
    // without building a new host.
    AndroidPlugin::StoreName = [] { return std::string("CafeBazaar"); };
    AndroidPlugin::ShowApp("com.other.app");
    AndroidPlugin::OurGames();
    AndroidPlugin::StoreName = [] { return std::string("Myket"); };
    AndroidPlugin::RateUs();
    AndroidPlugin::StoreName = [] { return std::string("GooglePlay"); };
    AndroidPlugin::OurGames();
    // The addresses must appear in the order of the calls above, seven in all.
    EXPECT_EQ(services.opened, (std::vector<std::string>{
                                   "https://t.me/moto_channel",
                                   "https://www.instagram.com/moto.insta",
                                   "https://play.google.com/store/apps/details?id=com.motocircuit.game",
                                   "https://cafebazaar.ir/app/com.other.app",
                                   "https://cafebazaar.ir/developer/mirelgames",
                                   "https://myket.ir/app/com.motocircuit.game",
                                   AndroidPlugin::GooglePlayDeveloperPage,
                               }));
    // Nothing to open is never handed to the browser.
    AndroidPlugin::TelegramChannelID = [] { return std::string(); };
    AndroidPlugin::ShowTelegramChannel();
    EXPECT_EQ(services.opened.size(), 7u);
}

TEST_F(DesktopHostTest, AnInvitationIsCopiedWithAToast) {
    AndroidPlugin::InviteFriends("Race me: code ab12cd3");
    EXPECT_EQ(services.clipboard, "Race me: code ab12cd3");
    EXPECT_EQ(services.toasts, std::vector<std::string>{DesktopHost::InvitationCopied});
    // With a failing clipboard the toast count stays at one: the host must not announce a copy
    // that did not happen.
    services.clipboardWorks = false;
    AndroidPlugin::InviteFriends("again");
    EXPECT_EQ(services.toasts.size(), 1u);
    AndroidPlugin::Log("a toast");
    EXPECT_EQ(services.toasts.back(), "a toast");
}

TEST_F(DesktopHostTest, ACopiedTextReachesTheClipboardWithoutTheHostsToast) {
    AndroidPlugin::CopyText("ab12cd3-1234567");
    EXPECT_EQ(services.clipboard, "ab12cd3-1234567");
    // The game says so in its own words; the host adds nothing.
    EXPECT_TRUE(services.toasts.empty());
    services.clipboardWorks = false;
    AndroidPlugin::CopyText("again");
    EXPECT_TRUE(services.toasts.empty());
}

TEST_F(DesktopHostTest, AppChecksAndPermissionsAreAnsweredOnTheNextFrame) {
    std::vector<std::string> answers;
    // The callbacks hold answers by reference and run later, inside Update, so the vector must
    // still be alive then.
    AndroidPlugin::CheckInstalledProgram(
        "com.other.app", [&](bool v) { answers.push_back(v ? "installed" : "not installed"); });
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::RECORD_AUDIO,
                                     [&](bool v) { answers.push_back(v ? "granted" : "denied"); });
    EXPECT_TRUE(answers.empty());
    AndroidPlugin::Update();
    // Both waiting answers arrive in one Update, in the order they were requested.
    EXPECT_EQ(answers, (std::vector<std::string>{"not installed", "granted"}));
    // Granted once, it is known to be granted: answered at once.
    EXPECT_TRUE(AndroidPlugin::IsPermitted(AndroidPlugin::AndroidPermission::RECORD_AUDIO));
    AndroidPlugin::RequestPermission(AndroidPlugin::AndroidPermission::RECORD_AUDIO,
                                     [&](bool v) { answers.push_back(v ? "granted" : "denied"); });
    // No Update ran since the second request, so the third answer must have come from inside the
    // call itself.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(AndroidPlugin::GetKeyValue("anything"), "");
}

TEST_F(DesktopHostTest, AnUnknownMethodIsShownAsAToastNotACrash) {
    AndroidPlugin::CallPluginFunc("noSuchMethod", {});
    ASSERT_EQ(services.toasts.size(), 1u);
    EXPECT_NE(services.toasts[0].find("noSuchMethod"), std::string::npos);
    // A known name is not enough: showApp given a lone number also ends in a toast.
    AndroidPlugin::CallPluginFunc("showApp", {1});
    EXPECT_EQ(services.toasts.size(), 2u);
}
