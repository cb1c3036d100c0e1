// The account screens in the game's menus: the settings screen over the registry (choices
// stored and shown, a stored value the screen cannot show kept, no pointers left in the
// registry once the screen is gone, the privacy policy opened through the host), and the
// codes handed to the host (the save code copied, the invitation shared with the own code).
#include "tests/game/screens/ScreenFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/UISlider.h"
#include "game/host/AndroidPlugin.h"
#include "game/host/DesktopHost.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/MenuFind.h"
#include "game/profile/GameClient.h"
#include "game/screens/account/WidgetInviteCode.h"
#include "game/screens/account/WidgetSaveRestore.h"
#include "game/screens/account/WidgetSetting.h"
#include "game/settings/GameSettings.h"

namespace {

// Stands in for the desktop behind DesktopHost and keeps what the screens send out, so a test can
// read it back. Opening an address and setting the clipboard both report success without touching
// the real system.
struct RecordingServices : DesktopServices {
    void Toast(const std::string& text) override { toasts.push_back(text); }
    int Ask(const std::string&, const std::string&, const std::vector<std::string>&) override { return -1; }
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool SetClipboard(const std::string& text) override {
        clipboard = text;
        return true;
    }
    void Quit() override {}
    std::vector<std::string> toasts, opened;
    std::string clipboard;
};

class AccountScreensTest : public ScreenTest {
protected:
    // The base set-up comes first because the world and the menu manager used here are made there.
    // The registry is installed before the settings screen is built over it, and its object is
    // kept across scene loads.
    void SetUp() override {
        ScreenTest::SetUp();
        AndroidPlugin::MainActivity = &host;
        engine::GameObject& settingsObject = world->CreateObject("Settings");
        world->DontDestroyOnLoad(&settingsObject);
        registry = &GameSettings::InstallDefaults(settingsObject);
        setting = WidgetSetting::Build(*gui->_UIRoot);
        // The base fixture registers just the home and mission screens, so the settings screen is
        // put into its section row by hand; GoToSection can then show it.
        for (SectionStruct& row : gui->SectionStructs)
            if (row.Section == SECTION::Setting)
                row.SectionWidget = setting;
        saveRestore = Popup<WidgetSaveRestore>(POPUP::SaveRestore, WidgetSaveRestore::Build(*gui->_UIRoot));
        invite = Popup<WidgetInviteCode>(POPUP::InviteCode, WidgetInviteCode::Build(*gui->_UIRoot));
        // Hidden as the menus start every screen, so that a show applies its data.
        for (MenuWidget* w : {static_cast<MenuWidget*>(setting), static_cast<MenuWidget*>(saveRestore),
                              static_cast<MenuWidget*>(invite)})
            w->Hide();
        // These frames let the hiding settle before a test shows one of the screens.
        Run(0.5);
    }
    void TearDown() override {
        // The static pointer leads to a member of this fixture, so it is cleared before the menus
        // are torn down and before the host itself goes.
        AndroidPlugin::MainActivity = nullptr;
        AndroidPlugin::Reset();
        ScreenTest::TearDown();
    }
    // Puts the widget into the manager's row for that popup, so that ShowPopupMessage can find it,
    // and hands it back with its own type for the fixture's pointers.
    template <class W> W* Popup(POPUP popup, W* widget) {
        if (PopupStruct* row = gui->FindPopup(popup))
            row->PopupWidget = widget;
        return widget;
    }
    engine::Transform& Part(const std::string& name) {
        engine::GameObject* object = MenuFind::Child(setting->gameObject(), name);
        EXPECT_NE(object, nullptr) << name;
        return object->transform();
    }
    // Presses a button of the settings screen by name. A missing button fails the test but leaves
    // just this helper, so the checks after the call still run.
    void Click(const std::string& name) {
        auto* button = MenuFind::Get<engine::UIButton>(setting->gameObject(), name);
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }

    // Declared before the host, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the services outlive the host.
    RecordingServices services;
    DesktopHost host{services};
    GameSettings* registry = nullptr;
    WidgetSetting* setting = nullptr;
    WidgetSaveRestore* saveRestore = nullptr;
    WidgetInviteCode* invite = nullptr;
};

} // namespace

TEST_F(AccountScreensTest, SettingsAreStoredShownAndKeptWhenTheScreenCannotShowThem) {
    engine::Prefs::SetInt("CameraPos", 7); // from a later version: no button for it
    Go(SECTION::Setting);
    EXPECT_EQ(setting->VisiblePage(), WidgetSetting::Display);
    // No button stands for 7, so the indicator is hidden instead of marking a wrong choice, and
    // showing the screen must not write a replacement value.
    EXPECT_FALSE(Part("Indicator CameraPos").gameObject().activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("CameraPos", 0), 7) << "kept as it was";
    // Nothing was stored for the graphics, so the indicator stands at the default, the third
    // button.
    EXPECT_EQ(Part("Indicator Graphics").localPosition().x, Part("btnGraphics3").localPosition().x);

    Click("btnGraphics1");
    // Button 1 is stored as 0 and read back as state One. The fallback of 2 differs from the
    // expected value, so a press that stored nothing would fail here.
    EXPECT_EQ(engine::Prefs::GetInt("Graphics", 2), 0);
    EXPECT_EQ(GameSettings::StateValue("Graphics"), SettingState::One);
    EXPECT_EQ(Part("Indicator Graphics").localPosition().x, Part("btnGraphics1").localPosition().x);
    Click("btnCameraPos3");
    // A choice the screen does have replaces the 7 and brings the hidden indicator back.
    EXPECT_TRUE(Part("Indicator CameraPos").gameObject().activeSelf());
    EXPECT_EQ(GameSettings::StateValue("CameraPos"), SettingState::Three);

    // The bottom bar's page buttons.
    gui->BottomWidget->btn4thButton_Clicked();
    EXPECT_EQ(setting->VisiblePage(), WidgetSetting::Audio);
    auto* music = MenuFind::Get<engine::UISlider>(setting->gameObject(), "sldMusicVol");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->value(), 0.8f);
    // Moving the slider itself must reach both the registry and the label beside it: 0.25 reads as
    // "25%".
    music->SetValue(0.25f);
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("MusicVol"), 0.25f);
    EXPECT_EQ(MenuFind::Get<engine::UILabel>(setting->gameObject(), "lblMusicVolValue")->text, "25%");
}

TEST_F(AccountScreensTest, TheRegistryKeepsNoPartOfAScreenThatIsGone) {
    Go(SECTION::Setting);
    // Proves that the registry really is bound to the screen first; without this the checks for
    // empty pointers below could pass on a registry that was never bound.
    for (const GameSettings::GameSetting& s : registry->AllSettings) {
        if (s.objState) {
            EXPECT_NE(s.objState->Indicator, nullptr) << s.Name;
        }
        if (s.objSlider) {
            EXPECT_TRUE(s.objSlider->Slider.bound()) << s.Name;
        }
    }
    world->Destroy(&setting->gameObject());
    // The manager's row holds a plain pointer to the destroyed screen, so it is cleared before any
    // further frame runs.
    for (SectionStruct& row : gui->SectionStructs)
        if (row.SectionWidget == setting)
            row.SectionWidget = nullptr;
    Run(0.1);
    // The state and slider records stay in the registry; what must go is their hold on the
    // screen's indicator, buttons and slider.
    for (const GameSettings::GameSetting& s : registry->AllSettings) {
        if (s.objState) {
            EXPECT_EQ(s.objState->Indicator, nullptr) << s.Name;
            EXPECT_TRUE(s.objState->States.empty()) << s.Name;
            s.objState->SetState(SettingState::Two); // touches nothing of the screen
        }
        if (s.objSlider) {
            EXPECT_FALSE(s.objSlider->Slider.bound()) << s.Name;
            // Setting a value with no slider bound must work as well.
            s.objSlider->SetValue(0.5f);
        }
    }
    // The loop set every setting with a state to Two, "Unit" among them, so values are still taken
    // once the screen is gone.
    EXPECT_EQ(GameSettings::StateValue("Unit"), SettingState::Two);
}

TEST_F(AccountScreensTest, ThePrivacyPolicyOpensThroughTheHostWhenTheStoreHasOne) {
    Go(SECTION::Setting);
    // Set after the screen is already showing, so the address has to be picked up at the press.
    GameDic::Store.PrivacyPolicyURL = "https://example.org/privacy";
    Click("btnPrivacyPolicy");
    EXPECT_EQ(services.opened, std::vector<std::string>{"https://example.org/privacy"});
    GameDic::Store.PrivacyPolicyURL.clear();
    Click("btnPrivacyPolicy");
    // The count stays at the one address from the first press.
    EXPECT_EQ(services.opened.size(), 1u) << "nothing to open";
}

TEST_F(AccountScreensTest, TheSaveCodeIsCopiedAndTheInvitationCarriesTheOwnCode) {
    GUIManager::ShowPopupMessage(POPUP::SaveRestore, "");
    Run(0.5);
    saveRestore->btnCopy_Clicked();
    EXPECT_TRUE(services.clipboard.empty()) << "no account yet: nothing to copy";
    EXPECT_EQ(saveRestore->lblUserIDSave->text, "-");
    // The popup is closed so that the next show fills it again, this time with the account.
    GUIManager::GoBacK();
    Run(0.5);

    GameClient::SetMainNo(1234);
    // The save code is the whole user name, the invitation code of 1234 followed by a dash and
    // digits, and not the invitation code alone.
    GameClient::SetMainUsername(GameClient::ClientNoToInvID(1234) + "-987654321");
    GUIManager::ShowPopupMessage(POPUP::SaveRestore, "");
    Run(0.5);
    EXPECT_EQ(saveRestore->lblUserIDSave->text, GameClient::MainUsername());
    saveRestore->btnCopy_Clicked();
    EXPECT_EQ(services.clipboard, GameClient::MainUsername());
    // A few frames pass before the menus' toast is read.
    Run(0.1);
    EXPECT_EQ(Toast(), GUIManager::LangFix("Save code copied"));
    GUIManager::GoBacK();
    Run(0.5);

    GUIManager::ShowPopupMessage(POPUP::InviteCode, "");
    Run(0.5);
    // The popup shows the code in capitals, so the expected one is raised too. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    std::string code = GameClient::ClientNoToInvID(1234);
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(invite->InviteCode, code);
    invite->btnShare_Clicked();
    // Sharing on the desktop ends in the clipboard, where the text replaces the save code copied
    // earlier; it must carry both the player's code and the game's bundle name.
    EXPECT_NE(services.clipboard.find(code), std::string::npos) << services.clipboard;
    EXPECT_NE(services.clipboard.find(CommonDB::BundleID), std::string::npos) << services.clipboard;
    // Comparing the whole list shows that this was the host's one toast: the "Save code copied"
    // message came from the menus' own toast and did not pass through the host.
    EXPECT_EQ(services.toasts, std::vector<std::string>{DesktopHost::InvitationCopied});
}
