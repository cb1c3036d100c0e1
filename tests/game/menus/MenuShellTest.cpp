// The game's own menus as built from the layouts: every section and popup has its row, the
// chrome starts hidden and the flow's path through the sections works on them.
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIInspector.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/lang/GameDic.h"
#include "game/menus/FPSDisplay.h"
#include "game/menus/FadingWidget.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/MenuWidget.h"
#include "game/menus/WidgetExit.h"
#include "game/menus/WidgetToast.h"

#include <gtest/gtest.h>

// Builds the menus by adding a GUIManager to a headless world, then checks the resulting rows,
// widgets, labels and section changes. The first test walks from the splash screen to Home and on
// to the exit popup, once per language; the second installs its own screens first and checks which
// rows they take. Both depend on static state, the dictionary and the installed screens, which has
// to be set before the manager is added and put back afterwards.
TEST(MenuShell, BuildsEveryScreenFromItsLayoutsInBothLanguages) {
    for (EnumLangs lang : {EnumLangs::en, EnumLangs::fa}) {
        SCOPED_TRACE(EnumLangName(lang));
        GameDic::ResetToBuildDefaults();
        GameDic::Init();
        // The search needs Init to have run, since it looks through the loaded languages. Lang is
        // a plain pointer into that list, which keeps ownership.
        for (const auto& l : GameDic::Langs)
            if (l->EnumLang == lang)
                GameDic::Lang = l.get();
        // The capture has to start before the manager is added: the lines about layouts that do
        // not build are logged during that call.
        engine::ScopedLogCapture log;
        {
            // The inner scope destroys the world while the chosen language is still set; the
            // dictionary is reset only after that.
            engine::World world;
            engine::HeadlessRunner runner(world);
            GUIManager& gui = world.CreateObject("UIManager").AddComponent<GUIManager>();
            for (const auto& line : log.Lines())
                EXPECT_EQ(line.text.find("does not build"), std::string::npos) << line.text;
            ASSERT_NE(GUIManager::GuiCamera, nullptr);
            // Counting starts at 1, so value 0 is not expected to have a row. A section added
            // behind OnlineMission is not covered until this bound moves.
            for (int s = 1; s <= static_cast<int>(SECTION::OnlineMission); ++s)
                EXPECT_NE(gui.FindSection(static_cast<SECTION>(s)), nullptr) << s;
            for (int p = 1; p <= static_cast<int>(POPUP::PrivacyPolicy); ++p)
                EXPECT_NE(gui.FindPopup(static_cast<POPUP>(p)), nullptr) << p;
            EXPECT_NE(GUIManager::Popup<WidgetExit>(), nullptr);
            // Pointers that are followed later are asserted, so a missing widget ends the test
            // with a message instead of a crash.
            ASSERT_NE(gui.TopWidget, nullptr);
            ASSERT_NE(gui.TopWidget->lblGold, nullptr);
            ASSERT_NE(gui.BottomWidget, nullptr);
            EXPECT_NE(gui.BottomWidget->btn4, nullptr);
            ASSERT_NE(gui.ToastScreen, nullptr);
            EXPECT_NE(gui.ToastScreen->lblMainText, nullptr);
            EXPECT_NE(world.FindObjectsOfType<FPSDisplay>(true).size(), 0u);

            runner.RunSeconds(1.0);
            EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SplashScreen);
            EXPECT_FALSE(gui.TopWidget->gameObject().activeSelf()) << "the chrome waits for the garage";
            // The chrome is switched on by hand here, as the test goes straight to Home without
            // the flow that would show it.
            gui.SetMenuChrome(true);
            GUIManager::GoToSection(SECTION::Home, "");
            runner.RunSeconds(1.5);
            EXPECT_TRUE(gui.TopWidget->gameObject().activeInHierarchy());
            EXPECT_EQ(gui.BottomWidget->lblBtn2->text, GUIManager::LangFix(GameDic::tr(Dic::garage)))
                << "the first Home labels its bottom bar";
            auto& uiRoot = *gui._UIRoot->GetComponent<engine::UIRoot>();
            // The centres are noted while the bars can still be pressed. The same points are hit
            // again under the popup, and the count of 2 keeps that later loop from passing on an
            // empty list.
            std::vector<std::pair<std::string, glm::vec2>> chrome;
            for (const engine::UIControlInfo& c : engine::UIInspector::VisibleControls(world))
                if (c.name == "btnGold" || c.name == "btn2")
                    chrome.emplace_back(c.name, c.centre);
            EXPECT_EQ(chrome.size(), 2u);
            // Going back from Home opens the exit popup.
            GUIManager::GoBacK();
            runner.RunSeconds(1.0);
            EXPECT_TRUE(GUIManager::Popup<WidgetExit>()->gameObject().activeInHierarchy());
            // The exit popup's shade covers the top and bottom bars: they take no press under it.
            for (const auto& [name, centre] : chrome)
                EXPECT_EQ(engine::UIInspector::HitName(uiRoot, centre), "Shade") << name;
            EXPECT_EQ(gui.BottomWidget->lblBtn2->text, GUIManager::LangFix(GameDic::tr(Dic::garage)));

            // No label of the built menus still shows a placeholder.
            for (engine::UILabel* label : world.FindObjectsOfType<engine::UILabel>(true)) {
                const std::string& t = label->text;
                // A text fails if it starts with a percent sign and has a second one, as "%name%"
                // does. "50%" passes, because its sign is not at the front.
                EXPECT_FALSE(t.size() > 2 && t.front() == '%' && t.find('%', 1) != std::string::npos)
                    << label->gameObject().name() << ": " << t;
                EXPECT_EQ(t.find('$'), std::string::npos) << label->gameObject().name() << ": " << t;
            }
        }
        // Without this the chosen language would leak into the next pass and into later tests.
        GameDic::ResetToBuildDefaults();
    }
}

// Screens installed by the families above the menus take their rows, built once in row order;
// the sections and popups nobody installed keep the shell's own screens.
TEST(MenuShell, InstalledScreensTakeTheirRowsAndTheRestKeepTheShells) {
    engine::World world;
    engine::HeadlessRunner runner(world);
    // Returns a builder, not a screen: nothing is created until the manager calls it with a root.
    // The name is kept as a bare pointer, which is fine for the string literals used here.
    auto screen = [&world](const char* name) {
        return [&world, name](engine::GameObject& root) -> MenuWidget* {
            return &world.CreateObject(name, &root).AddComponent<FadingWidget>();
        };
    };
    int showcaseBuilds = 0;
    MenuScreens::SetSection(SECTION::SelectMission, screen("Mission Select"));
    // One builder serves two sections. The counter shows that it runs once and that both rows then
    // share the widget.
    MenuScreens::SetSections({SECTION::BikeShop, SECTION::Garage}, [&](engine::GameObject& root) {
        ++showcaseBuilds;
        return screen("Showcase")(root);
    });
    MenuScreens::SetPopup(POPUP::MissionInfo, screen("Mission Info"));
    MenuScreens::SetSection(SECTION::Setting, screen("Settings"));
    MenuScreens::SetSection(SECTION::Setting, nullptr); // taken back: the shell's screen again
    // The rows are filled during this call, so screens have to be installed before it.
    GUIManager& gui = world.CreateObject("UIManager").AddComponent<GUIManager>();
    // The installed builders are static and refer to locals of this test, so they must not outlive
    // it. Clearing here also shows that the finished rows no longer need them.
    MenuScreens::Clear();

    // This follows SectionWidget without a check, so it cannot be used for MissionAction, whose
    // widget is null; that row is tested directly below.
    auto name = [&gui](SECTION s) { return gui.FindSection(s)->SectionWidget->gameObject().name(); };
    EXPECT_EQ(name(SECTION::SelectMission), "Mission Select");
    EXPECT_EQ(name(SECTION::BikeShop), "Showcase");
    EXPECT_EQ(gui.FindSection(SECTION::Garage)->SectionWidget,
              gui.FindSection(SECTION::BikeShop)->SectionWidget);
    EXPECT_EQ(showcaseBuilds, 1);
    EXPECT_EQ(gui.FindPopup(POPUP::MissionInfo)->PopupWidget->gameObject().name(), "Mission Info");
    // Installing a screen replaces the widget only; the row keeps its way back to Home.
    EXPECT_EQ(gui.FindSection(SECTION::SelectMission)->BackSection, SECTION::Home);
    // Nothing installed: the shell's screens, and the race rows wait for the HUD.
    EXPECT_NE(name(SECTION::Setting), "Settings");
    EXPECT_EQ(name(SECTION::Setting), name(SECTION::OnlineMission)) << "both the plain screen";
    EXPECT_NE(GUIManager::Popup<WidgetExit>(), nullptr);
    EXPECT_EQ(gui.FindSection(SECTION::MissionAction)->SectionWidget, nullptr);

    // An installed screen goes through the same show queue as the shell's.
    runner.RunSeconds(1.0);
    GUIManager::GoToSection(SECTION::SelectMission, "");
    runner.RunSeconds(1.5);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    EXPECT_TRUE(gui.FindSection(SECTION::SelectMission)->SectionWidget->gameObject().activeInHierarchy());
}
