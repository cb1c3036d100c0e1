// In Persian the mission carousel and the loading bar read from the right like the other
// mirrored panels: the first mission is the rightmost card, "next" lies to the left and the
// left arrow brings it in, the loading bar fills from the right. English keeps them as laid out.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/scene/Transform.h"
#include "engine/ui/UIProgressBar.h"
#include "game/screens/missions/GUIMissionFirstScrollItem.h"
#include "game/screens/missions/GUIMissionSecondScrollItem.h"
#include "game/screens/missions/WidgetLoadMission.h"
#include "game/screens/missions/WidgetSelectMission.h"

namespace {

class PersianCarousel : public ScreenTest {
protected:
    WidgetSelectMission& Screen() { return *GUIManager::Section<WidgetSelectMission>(); }
    float CardX(std::size_t i) { return Screen().SecondItems.at(i)->transform().localPosition().x; }
    // The carousel on class C's amateur missions, centred on the first.
    void OpenCarousel() {
        Go(SECTION::SelectMission);
        Screen().GotoSecondItems(Screen().FirstItems[0]->dbAmrMissions);
        Run(2.0);
        ASSERT_EQ(Screen().MissionUID, 0);
        ASSERT_GE(Screen().SecondItemsCnt, 3);
    }
};

TEST_F(PersianCarousel, CardsAndArrowsReadFromTheRightOnlyInPersian) {
    struct Case {
        const char* Lang;
        bool RightToLeft;
    };
    for (const Case c : {Case{"en", false}, Case{"fa", true}}) {
        SCOPED_TRACE(c.Lang);
        UseLanguage(c.Lang);
        OpenCarousel();
        EXPECT_EQ(CardX(1) < CardX(0), c.RightToLeft) << "the second mission lies after the first";
        EXPECT_EQ(CardX(2) < CardX(1), c.RightToLeft);
        // At the first mission only the arrow towards the later ones shows.
        WidgetSelectMission& s = Screen();
        EXPECT_EQ(s.btnLeft->activeSelf(), c.RightToLeft);
        EXPECT_EQ(s.btnRight->activeSelf(), !c.RightToLeft);
        auto next = [&s, &c] { c.RightToLeft ? s.BtnLeft_Clicked() : s.BtnRight_Clicked(); };
        auto back = [&s, &c] { c.RightToLeft ? s.BtnRight_Clicked() : s.BtnLeft_Clicked(); };
        back();
        Run(2.0);
        EXPECT_EQ(s.MissionUID, 0) << "nothing before the first mission";
        next();
        Run(2.0);
        EXPECT_EQ(s.MissionUID, s.SecondItems[1]->MissionUID);
        EXPECT_TRUE(s.btnLeft->activeSelf());
        EXPECT_TRUE(s.btnRight->activeSelf());
        back();
        Run(2.0);
        EXPECT_EQ(s.MissionUID, 0);
    }
}

TEST_F(PersianCarousel, TheLoadingBarFillsFromTheRightOnlyInPersian) {
    for (const auto& [lang, fill] : {std::pair{"en", engine::UIBarDirection::LeftToRight},
                                     std::pair{"fa", engine::UIBarDirection::RightToLeft}}) {
        SCOPED_TRACE(lang);
        UseLanguage(lang);
        auto* screen = GUIManager::Section<WidgetLoadMission>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->barProgress, nullptr);
        EXPECT_EQ(screen->barProgress->fillDirection, fill);
    }
}

} // namespace
