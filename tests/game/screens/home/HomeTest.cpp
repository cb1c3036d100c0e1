// The home screen on the game's own menus: what it shows of the player and the bike, the
// buttons' ways on, and the screenshot routine.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/ui/UIProgressBar.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUITopContainer.h"
#include "game/screens/home/WidgetHome.h"
#include "game/settings/GameSettings.h"

#include <filesystem>
#include <fstream>

namespace {

// Drives the home screen inside a running game and reads back what its widgets show. SetUp leaves
// the game on Home; a test then writes to the client record or the current bike and calls Refresh,
// since UpdateGUIInfo is what carries the profile into the labels and bars. Button handlers are
// called directly, and their effect is read from the popup history, the current section or the
// objects switched on and off. Where something slides or runs in steps, Run advances the game
// before the check.
class Home : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Go(SECTION::Home);
    }
    WidgetHome& Screen() { return *GUIManager::Section<WidgetHome>(); }
    // Indexes the bike records with the profile's bike id unchecked, so it must not be called
    // while a test has put an id outside the tables there: -1 would become a huge index.
    ClientBike& Bike() { return Client().bikes_data[static_cast<std::size_t>(Client().bike_id.Get())]; }
    // Applies the profile as an opening does.
    void Refresh() { Screen().UpdateGUIInfo(); }
    // An empty history reads as None, so "no popup was opened" can be checked like any other
    // result.
    POPUP LastPopup() const { return gui->PopupHistory.empty() ? POPUP::None : gui->PopupHistory.back(); }
};

TEST_F(Home, ShowsThePlayerAndTheBike) {
    Client().trophy = 120;
    Client().milage = 100.0f;
    // 12.46 must come out as 12.5, rounded to one decimal, while the whole 100 above must lose its
    // decimal and read "100 km".
    Bike().Milage = 12.46f;
    Bike().LvSpeed = 2;
    Bike().LvControl = 1;
    Refresh();
    WidgetHome& h = Screen();
    EXPECT_EQ(h.lblScore->text, "120");
    EXPECT_EQ(h.lblLevel->text, std::to_string(CommonDB::ScoreToLevel(120)));
    EXPECT_FLOAT_EQ(h.prgScore->value(), CommonDB::LevelPercent(120));
    EXPECT_EQ(h.lblMilage->text, "100 km");
    EXPECT_EQ(h.lblBikeMilage->text, "12.5 km");
    EXPECT_EQ(h.lblBikeName->text, GUIManager::LangFix(CommonDB::Bikes[Client().bike_id.Get()].Name));
    EXPECT_EQ(h.lblClass->text, CommonDB::Bikes[Client().bike_id.Get()].Class);
    // Speed at 2 and control at 1 are expected to give 0.15, that is 3 steps of 0.05; the
    // tolerance absorbs float rounding.
    EXPECT_NEAR(h.prgUpgrade->value(), 0.15f, 1e-6f);
    EXPECT_EQ(h.lblSpeedLvl->text, "2");
    // Miles: 100 km read 62.1.
    h.UnitInKMH = false;
    Refresh();
    EXPECT_EQ(h.lblMilage->text, "62.1 mi");
    // The special prize: a count-down, then the prize text with its highlight.
    Client().nxt_vid_time = GameManager::CurrentTimeRough() + 90;
    // 90 seconds ahead split into 1 minute and 30 seconds, both padded to two digits.
    Refresh();
    EXPECT_EQ(h.lblPrizeTimer->text, "01:30");
    EXPECT_FALSE(h.iconPizeHollow->activeSelf());
    // One second in the past is enough to make the prize due.
    Client().nxt_vid_time = GameManager::CurrentTimeRough() - 1;
    Refresh();
    EXPECT_EQ(h.lblPrizeTimer->text, Tr(Dic::special_prize));
    EXPECT_TRUE(h.iconPizeHollow->activeSelf());
}

TEST_F(Home, ButtonsLeadOn) {
    WidgetHome& h = Screen();
    // Full bike: the fill buttons open nothing.
    h.btnFillEngine_Clicked();
    h.btnFillTyre_Clicked();
    EXPECT_EQ(LastPopup(), POPUP::None);
    // Just 1.5 % short of full already lets the fill button open its popup.
    Bike().PrcEngine = 0.985f;
    h.btnFillEngine_Clicked();
    EXPECT_EQ(LastPopup(), POPUP::FillEngineTyre);
    // The popup is told what to fill by the data string it is shown with, so the last queued entry
    // is checked as well as the popup's kind.
    EXPECT_EQ(gui->FindPopup(POPUP::FillEngineTyre)->PopupWidget->ShowQueue.back().Data, "EngineOil");
    h.btnFreeGold_Clicked();
    EXPECT_EQ(LastPopup(), POPUP::FreeGold);
    h.btnShowVideoReward_Clicked();
    // Either popup passes, because this test does not set the state that decides between them.
    EXPECT_TRUE(LastPopup() == POPUP::VideoReward || LastPopup() == POPUP::PrivacyPolicy);
    // Three steps back for the three popups opened above, so that the bottom bar is tried with
    // none of them left over.
    GUIManager::GoBacK();
    GUIManager::GoBacK();
    GUIManager::GoBacK();
    Run(1.0);
    // The bottom bar's third button opens the upgrade tab.
    gui->BottomWidget->btn3rdButton_Clicked();
    EXPECT_TRUE(h.objTabUpgrade->activeSelf());
    EXPECT_FALSE(h.objTabProps->activeSelf());
    // The left panel folds away and reveals the screenshot button.
    EXPECT_FALSE(h.btnScreeenshot->gameObject().activeSelf());
    // The same handler folds and unfolds: the first call shows the screenshot button and turns the
    // label to ">", the second hides the button again.
    h.btnCloseLeftContainer_Clicked();
    EXPECT_TRUE(h.btnScreeenshot->gameObject().activeSelf());
    EXPECT_EQ(h.lblShowHide->text, ">");
    h.btnCloseLeftContainer_Clicked();
    EXPECT_FALSE(h.btnScreeenshot->gameObject().activeSelf());
    // RACE opens mission selection with the bottom bar's race tab.
    h.btnRace_Clicked();
    Run(1.5);
    EXPECT_EQ(GUIManager::CurrentSectionValue(), SECTION::SelectMission);
    EXPECT_EQ(gui->BottomWidget->lblBtn2->text, Tr(Dic::race));
}

TEST_F(Home, ContainersSlideWithTheShowValueAndThePanelFolds) {
    WidgetHome& h = Screen();
    // With a width of zero the open and the slid-out positions could not be told apart, and the
    // checks below would mean little.
    ASSERT_GT(h.InitValueLeft, 0);
    EXPECT_FLOAT_EQ(h.LeftContainer->leftAnchor.absolute, 0.0f);
    EXPECT_FLOAT_EQ(h.LeftContainer->rightAnchor.absolute, static_cast<float>(h.InitValueLeft));
    EXPECT_FLOAT_EQ(h.RightContainer->rightAnchor.absolute, 0.0f);
    // Folded, the panel leaves 20 px of itself on screen.
    h.btnCloseLeftContainer_Clicked();
    // Two seconds let the slide finish, since the exact anchor value is compared and not just its
    // direction.
    Run(2.0);
    EXPECT_FLOAT_EQ(h.LeftContainer->rightAnchor.absolute, static_cast<float>(h.InitValueLeftClosed));
    h.btnCloseLeftContainer_Clicked();
    Run(2.0);
    EXPECT_FLOAT_EQ(h.LeftContainer->rightAnchor.absolute, static_cast<float>(h.InitValueLeft));
    // Leaving Home slides every container out past its edge.
    GUIManager::GoToSection(SECTION::SelectMission, "");
    // Only 0.2 s, so the containers may still be on their way: the checks below ask for the
    // direction of each move, not for its end position.
    Run(0.2);
    EXPECT_LT(h.LeftContainer->rightAnchor.absolute, static_cast<float>(h.InitValueLeft));
    EXPECT_GT(h.RightContainer->rightAnchor.absolute, 0.0f);
    EXPECT_GT(h.TopContainer->topAnchor.absolute, 0.0f);
    EXPECT_LT(h.BottomContainer->topAnchor.absolute, static_cast<float>(h.InitValueBottom));
}

// Profiles the screen must survive without changing them: each case failed before (an index
// outside the bike tables, conditions past full or below empty shown as they are).
TEST_F(Home, BikeOutsideTheTablesAndConditionsOutOfRange) {
    WidgetHome& h = Screen();
    // Values on both sides of the 0 to 1 range: 1.7 must show as 100% with a full bar, -0.2 as 0%
    // with an empty one.
    Bike().PrcEngine = 1.7f;
    Bike().PrcTyre = -0.2f;
    Refresh();
    EXPECT_EQ(h.lblOilCondition->text, "100%");
    EXPECT_EQ(h.lblTireCondition->text, "0%");
    EXPECT_FLOAT_EQ(h.prgOilCondition->value(), 1.0f);
    EXPECT_FLOAT_EQ(h.prgTireCondition2->value(), 0.0f);
    EXPECT_FLOAT_EQ(Bike().PrcEngine.Get(), 1.7f) << "the record is not rewritten";

    // -1 lies below the bike table, 13 and 1000 past its end.
    for (int bad : {-1, 13, 1000}) {
        SCOPED_TRACE(bad);
        Client().bike_id = bad;
        // A new capture for each id starts the count at zero. Two refreshes must give one message,
        // and the next bad id must be logged again, so the log is held back per id and not once
        // for the screen.
        engine::ScopedLogCapture log;
        Refresh();
        Refresh();
        EXPECT_EQ(log.Count("is not a bike of this database"), 1u) << "logged once";
        EXPECT_EQ(h.lblBikeName->text, "-");
        EXPECT_EQ(h.lblOilCondition->text, "-");
        EXPECT_FALSE(h.btnFillEngine->isEnabled());
        EXPECT_FALSE(h.btnFillTyre->isEnabled());
        // Calling the handlers directly goes past the disabled buttons, so the handlers themselves
        // must refuse a bike that has no record.
        h.btnFillEngine_Clicked();
        h.btnFillTyre_Clicked();
        EXPECT_EQ(LastPopup(), POPUP::None);
        EXPECT_EQ(Client().bike_id.Get(), bad);
    }
    // A valid id brings the button back: the disabled state must not outlast the bad id.
    Client().bike_id = 0;
    Refresh();
    EXPECT_TRUE(h.btnFillEngine->isEnabled());
}

TEST_F(Home, ScreenshotsGoToOneFolderInsideTheDataFolder) {
    const std::filesystem::path folder = WidgetHome::ScreenshotFolder();
    // The local variable hides the fixture's member of the same name, hence this->.
    EXPECT_EQ(folder, this->folder->Path() / "Screenshots");
    // An ofstream does not create missing folders; without this the files below would not exist
    // and no name would ever count as taken.
    std::filesystem::create_directories(folder);
    // One fixed time for all three calls forces the name clash: the plain name first, then -2 once
    // that file exists, then -3 once both do.
    const int t = 4242;
    EXPECT_EQ(WidgetHome::ScreenshotPath(folder, t).filename(), "Screenshot-4242.png");
    std::ofstream(folder / "Screenshot-4242.png") << "x";
    EXPECT_EQ(WidgetHome::ScreenshotPath(folder, t).filename(), "Screenshot-4242-2.png");
    std::ofstream(folder / "Screenshot-4242-2.png") << "x";
    EXPECT_EQ(WidgetHome::ScreenshotPath(folder, t).filename(), "Screenshot-4242-3.png");
}

TEST_F(Home, TheScreenshotSoundFollowsTheWrittenFileAndTheInterfaceAlwaysComesBack) {
    WidgetHome& h = Screen();
    std::vector<std::string> events;
    // The click sound is a static shared by all buttons, and its replacement refers to this test's
    // local list, so it has to be put back before the test ends.
    const auto savedSound = engine::UIButton::ClickSound;
    engine::UIButton::ClickSound = [&](const std::string&, float) { events.push_back("sound"); };
    for (const bool works : {true, false}) {
        SCOPED_TRACE(works);
        events.clear();
        WidgetHome::CaptureScreen = [&](const std::string& path) {
            // The interface is hidden while the frame is taken; the logo shows.
            EXPECT_FALSE(h.LeftContainer->gameObject().activeSelf());
            EXPECT_FALSE(h.RightContainer->gameObject().activeSelf());
            EXPECT_FALSE(gui->TopWidget->gameObject().activeSelf());
            EXPECT_FALSE(gui->BottomWidget->gameObject().activeSelf());
            EXPECT_TRUE(h.Logo->activeSelf());
            events.push_back("capture");
            if (!works)
                return false;
            // The file is written only in the pass that succeeds, so the sound must be missing
            // from the events of the other pass.
            std::ofstream(path) << "png";
            return true;
        };
        h.TakeScreenshot();
        Run(0.5);
        const std::vector<std::string> expected =
            works ? std::vector<std::string>{"capture", "sound"} : std::vector<std::string>{"capture"};
        EXPECT_EQ(events, expected);
        if (works) {
            EXPECT_TRUE(std::filesystem::exists(h.LastScreenshot()));
            EXPECT_EQ(std::filesystem::path(h.LastScreenshot()).parent_path(),
                      WidgetHome::ScreenshotFolder());
        } else {
            EXPECT_EQ(Toast(), Tr(Dic::unexpected_error));
        }
        // The first half second covers the capture and its sound or toast; this longer wait covers
        // the return of the interface, which must follow a failed capture too.
        Run(1.5);
        EXPECT_FALSE(h.TakingScreenshot());
        EXPECT_TRUE(h.LeftContainer->gameObject().activeSelf());
        EXPECT_TRUE(h.RightContainer->gameObject().activeSelf());
        EXPECT_FALSE(h.Logo->activeSelf());
        // activeInHierarchy also fails if a parent of the top bar was left hidden, which
        // activeSelf would not show.
        EXPECT_TRUE(gui->TopWidget->gameObject().activeInHierarchy());
    }
    // No capture at all (no window): a toast, and the interface comes back.
    WidgetHome::CaptureScreen = nullptr;
    Run(2.0);
    h.TakeScreenshot();
    Run(0.5);
    EXPECT_EQ(Toast(), Tr(Dic::unexpected_error));
    Run(1.5);
    EXPECT_TRUE(h.LeftContainer->gameObject().activeSelf());
    engine::UIButton::ClickSound = savedSound;
}

} // namespace
