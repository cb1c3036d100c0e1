// In Persian the home screen and the bars around it read from the right: the player's panel
// and its tabs on the right, the race button and the prizes on the left, the player's name at
// the right end of the top bar, the settings tab at the right end of the bottom bar, the
// panel's bars filling from the right. English keeps the layout as it stands.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "game/menus/MenuFind.h"
#include "game/screens/home/WidgetHome.h"

namespace {

class PersianHome : public ScreenTest {};

TEST_F(PersianHome, TheScreenAndItsBarsReadFromTheRightOnlyInPersian) {
    for (const auto& [lang, rtl] : {std::pair{"en", false}, std::pair{"fa", true}}) {
        SCOPED_TRACE(lang);
        UseLanguage(lang);
        Go(SECTION::Home);
        Run(1.0);
        WidgetHome& home = *GUIManager::Section<WidgetHome>();
        ASSERT_NE(home.LeftContainer, nullptr);
        EXPECT_EQ(Across(*home.LeftContainer) > 0.5f, rtl) << "the player's panel";
        EXPECT_EQ(Across("btnRace") < 0.5f, rtl) << "the race button";
        EXPECT_EQ(Across("btnTopTabProp") > Across("btnTopTabUpgrade"), rtl) << "the first tab";
        EXPECT_EQ(Across("btnClient") > 0.5f, rtl) << "the player in the top bar";
        EXPECT_EQ(Across("btn1") > Across("btn4"), rtl) << "the bottom bar's first tab";
        engine::GameObject* back = MenuFind::Child(gui->gameObject(), "iconBack");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->transform().localScale().x < 0.0f, rtl) << "the back arrow points back";
        auto* bar = MenuFind::Get<engine::UIProgressBar>(home.gameObject(), "prgOilCondition");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->fillDirection,
                  rtl ? engine::UIBarDirection::RightToLeft : engine::UIBarDirection::LeftToRight);
        // Closing the panel slides it out over its own edge, and the arrow points that way.
        const float open = Across(*home.LeftContainer);
        home.btnCloseLeftContainer_Clicked();
        Run(2.0);
        EXPECT_EQ(Across(*home.LeftContainer) > open, rtl) << "the closed panel";
        home.btnCloseLeftContainer_Clicked();
        Run(2.0);
        EXPECT_NEAR(Across(*home.LeftContainer), open, 1e-3f);
    }
}

} // namespace
