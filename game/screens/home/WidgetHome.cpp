/*
 * Shows the player's and the current bike's figures, with two tabs, a side panel that folds away
 * and a screenshot mode. Awake finds the parts and mirrors the layout for right-to-left languages.
 * SetData chooses the unit and the first tab, then fills the labels through UpdateGUIInfo, which
 * Update repeats whenever UpdateOnSecond is set. Update also places the four edge containers from
 * the show value. A screenshot runs in three timed steps, TakeScreenshot, ScreenshotCapture and
 * ScreenshotRestore, which share the record of what was hidden.
 */
#include "game/screens/home/WidgetHome.h"

#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainBaseManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIFiller.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/GameColors.h"
#include "game/menus/MainBaseLink.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/profile/GameClient.h"
#include "game/screens/missions/MissionLists.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/settings/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

// Only the first "{0}" is replaced, and a text without one comes back unchanged.
std::string Format0(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

void SetText(engine::UILabel* label, const std::string& text) {
    if (label)
        label->text = text;
}

void SetBar(engine::UIProgressBar* bar, float value) {
    if (bar)
        bar->SetValue(value);
}

// The hover colour is set too, or a tab would lose its chosen look under the pointer.
void Paint(engine::UIButton* button, const glm::vec4& colour) {
    if (button) {
        button->defaultColor = colour;
        button->hoverColor = colour;
    }
}

// Gives the place of a bike class in ClassColors. The match is exact, and a class not listed here
// shares entry 0.
int ClassColourIndex(const std::string& cls) {
    if (cls == "B")
        return 1;
    if (cls == "A")
        return 2;
    if (cls == "S")
        return 3;
    if (cls == "SS")
        return 4;
    return 0;
}

// "{0:N0}%" of a condition, clamped to 0..1 first; rounded half to even.
std::string ConditionText(float condition) {
    const float c = std::clamp(condition, 0.0f, 1.0f);
    // For example, 0.625 gives 62.5 and shows 62%, while 0.875 gives 87.5 and shows 88%.
    return MenuText::N0(std::nearbyint(static_cast<double>(c) * 100.0)) + "%";
}

} // namespace

// The order matters here: the open offsets are read before the layout is mirrored, and m_rtl is
// set before the arrow is drawn.
void WidgetHome::Awake() {
    engine::GameObject& root = gameObject();
    using engine::UIButton, engine::UILabel, engine::UIProgressBar, engine::UISprite, engine::UIWidget;
    TopContainer = MenuFind::Get<UIWidget>(root, "Top Container");
    LeftContainer = MenuFind::Get<UIWidget>(root, "Left Container");
    RightContainer = MenuFind::Get<UIWidget>(root, "Right Container");
    BottomContainer = MenuFind::Get<UIWidget>(root, "Bottom Container");
    // The offsets of the inner edges are the open positions that Update scales. Read after the
    // mirroring, the side ones would belong to the reflected layout and the slides would come out
    // wrong.
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);
    if (LeftContainer)
        InitValueLeft = static_cast<int>(LeftContainer->rightAnchor.absolute);
    if (RightContainer)
        InitValueRight = static_cast<int>(RightContainer->leftAnchor.absolute);
    if (BottomContainer)
        InitValueBottom = static_cast<int>(BottomContainer->topAnchor.absolute);

    btnTopTabProp = MenuFind::Get<UIButton>(root, "btnTopTabProp");
    btnTopTabUpgrade = MenuFind::Get<UIButton>(root, "btnTopTabUpgrade");
    objTabProps = MenuFind::Child(root, "objTabProps");
    objTabUpgrade = MenuFind::Child(root, "objTabUpgrade");
    btnShowHide = MenuFind::Get<UIButton>(root, "btnShowHide");
    lblShowHide = MenuFind::Get<UILabel>(root, "lblShowHide");
    btnScreeenshot = MenuFind::Get<UIButton>(root, "btnScreenshot");
    Logo = MenuFind::Child(root, "Logo");
    NewSupportMessage = MenuFind::Child(root, "objNewSupportMessage");
    lblClientName = MenuFind::Get<UILabel>(root, "lblHomeClientName");
    lblScore = MenuFind::Get<UILabel>(root, "lblScore");
    lblLevel = MenuFind::Get<UILabel>(root, "lblLevel");
    lblMilage = MenuFind::Get<UILabel>(root, "lblMilage");
    prgScore = MenuFind::Get<UIProgressBar>(root, "prgScore");
    lblBikeName = MenuFind::Get<UILabel>(root, "lblBikeName");
    lblBikeMilage = MenuFind::Get<UILabel>(root, "lblBikeMilage");
    lblOilCondition = MenuFind::Get<UILabel>(root, "lblOilCondition");
    lblTireCondition = MenuFind::Get<UILabel>(root, "lblTireCondition");
    prgOilCondition = MenuFind::Get<UIProgressBar>(root, "prgOilCondition");
    prgOilCondition2 = MenuFind::Get<UIProgressBar>(root, "prgOilCondition2");
    prgTireCondition = MenuFind::Get<UIProgressBar>(root, "prgTireCondition");
    prgTireCondition2 = MenuFind::Get<UIProgressBar>(root, "prgTireCondition2");
    lblClass = MenuFind::Get<UILabel>(root, "lblClass");
    lblClassName = MenuFind::Get<UILabel>(root, "lblClassName");
    iconClassBack = MenuFind::Get<UISprite>(root, "iconClassBack");
    btnFillEngine = MenuFind::Get<UIButton>(root, "btnFillEngine");
    btnFillTyre = MenuFind::Get<UIButton>(root, "btnFillTyre");
    lblSpeedLvl = MenuFind::Get<UILabel>(root, "lblSpeedLvl");
    lblTorqueLvl = MenuFind::Get<UILabel>(root, "lblTorqueLvl");
    lblControlLvl = MenuFind::Get<UILabel>(root, "lblControlLvl");
    lblBrakeLvl = MenuFind::Get<UILabel>(root, "lblBrakeLvl");
    prgUpgrade = MenuFind::Get<UIProgressBar>(root, "prgUpgrade");
    iconPizeHollow = MenuFind::Child(root, "iconPizeHollow");
    btnSpecialPrize = MenuFind::Get<UIWidget>(root, "btnSpecialPrize");
    lblPrizeTimer = MenuFind::Get<UILabel>(root, "lblPrizeTimer");

    MenuFind::OnClick(root, "btnTopTabProp", [this] { btnTabProps_Clicked(); });
    MenuFind::OnClick(root, "btnTopTabUpgrade", [this] { btnTabUpgrade_Clicked(); });
    MenuFind::OnClick(root, "btnShowHide", [this] { btnCloseLeftContainer_Clicked(); });
    MenuFind::OnClick(root, "btnScreenshot", [this] { btnScreenshot_Clicked(); });
    MenuFind::OnClick(root, "btnRace", [this] { btnRace_Clicked(); });
    MenuFind::OnClick(root, "btnFillEngine", [this] { btnFillEngine_Clicked(); });
    MenuFind::OnClick(root, "btnFillTyre", [this] { btnFillTyre_Clicked(); });
    MenuFind::OnClick(root, "btnVideoReward", [this] { btnShowVideoReward_Clicked(); });
    MenuFind::OnClick(root, "btnSpecialPrize", [this] { btnShowVideoReward_Clicked(); });
    MenuFind::OnClick(root, "btnFreeGold", [this] { btnFreeGold_Clicked(); });

    // Persian reads the whole screen from the right: the player's panel and the tabs on the
    // right, the race button and the prizes on the left, every row's icon leading on the right.
    // The containers' slides (Update) are laid out left to right and reflected there.
    m_rtl = ScreenMirror::RightToLeft();
    if (m_rtl)
        ScreenMirror::Mirror(root);
    if (Logo)
        Logo->SetActive(false);
    // The side panel starts open, and this button is offered only while the panel is closed.
    if (btnScreeenshot)
        btnScreeenshot->gameObject().SetActive(false);
    iconShowHide = MenuFind::Get<engine::UISprite>(root, "iconShowHide");
    ShowPanelArrow();
    // Looks the home screen up at each call instead of keeping a pointer to this one, so a call
    // without a home screen does nothing.
    GUIBottom::OpenUpgradeTab = [] {
        if (WidgetHome* home = GUIManager::Section<WidgetHome>())
            home->btnTabUpgrade_Clicked();
    };
}

// Takes back the hook that Awake installed, so the bottom bar has no callback left once this
// screen is gone.
void WidgetHome::OnDestroy() {
    GUIBottom::OpenUpgradeTab = nullptr;
}

// The id has to be inside both the database and the player's own bike list. Callers rely on this:
// after a true result they use the client and index both lists without another test.
bool WidgetHome::BikeKnown() const {
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return false;
    const int bike = client->bike_id.Get();
    return bike >= 0 && bike < static_cast<int>(CommonDB::Bikes.size()) &&
           bike < static_cast<int>(client->bikes_data.size());
}

void WidgetHome::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Kilometres are used when there are no settings. This has to come before UpdateGUIInfo, which
    // picks the distance texts by it.
    UnitInKMH = !GameSettings::Me || GameSettings::StateValue("Unit") == GameSettings::SettingState::One;
    btnTabProps_Clicked();
    UpdateGUIInfo();
    VideoADManager::ReloadALLSystems();
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
    // The stand is left as it is when the player's bike id is not known.
    if (MainBaseManager::Me && BikeKnown())
        MainBaseManager::Me->ResetFromDB(GameManager::Client->bike_id.Get());
}

// Runs again and again while the screen is open, so it only reads the profile and rewrites the
// widgets. Without a client the labels keep their last texts.
void WidgetHome::UpdateGUIInfo() {
    MenuWidget::UpdateGUIInfo();
    GUIFiller::UpdateClientLevel();
    GUIFiller::UpdateClientName();
    const GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    const int trophy = client->trophy.Get();
    SetText(lblClientName, GUIManager::LangFix(client->name));
    SetText(lblScore, std::to_string(trophy));
    SetText(lblLevel, MenuText::N0(CommonDB::ScoreToLevel(trophy)));
    SetBar(prgScore, CommonDB::LevelPercent(trophy));

    // Distances are stored in kilometres: 100 km is shown as 62.1 miles before rounding. A
    // negative distance counts as 0.
    const float unit = UnitInKMH ? 1.0f : 0.621f;
    const std::string distanceFormat = GameDic::tr(UnitInKMH ? Dic::milage_km : Dic::milage_mile);
    auto distance = [&](float km) {
        return GUIManager::LangFix(
            Format0(distanceFormat, MissionLists::Distance(std::max(km, 0.0f) * unit)));
    };
    SetText(lblMilage, distance(client->milage.Get()));

    const bool known = BikeKnown();
    const int bikeId = client->bike_id.Get();
    // The refresh repeats, so a bad id is logged once and then remembered; a different bad id is
    // logged again.
    if (!known && m_loggedBadBike != bikeId) {
        ZorvanDebug::LogWarning("Home: bike_id " + std::to_string(bikeId) +
                                " is not a bike of this database");
        m_loggedBadBike = bikeId;
    }
    if (known) {
        const CommonDB::BikeData& row = CommonDB::Bikes[static_cast<std::size_t>(bikeId)];
        const ClientBike& bike = client->bikes_data[static_cast<std::size_t>(bikeId)];
        SetText(lblBikeName, GUIManager::LangFix(row.Name));
        SetText(lblBikeMilage, distance(bike.Milage.Get()));
        const float oil = std::clamp(bike.PrcEngine.Get(), 0.0f, 1.0f);
        const float tyre = std::clamp(bike.PrcTyre.Get(), 0.0f, 1.0f);
        SetText(lblOilCondition, ConditionText(oil));
        SetText(lblTireCondition, ConditionText(tyre));
        for (engine::UIProgressBar* bar : {prgOilCondition, prgOilCondition2})
            SetBar(bar, oil);
        for (engine::UIProgressBar* bar : {prgTireCondition, prgTireCondition2})
            SetBar(bar, tyre);
        // The levels and the labels below are paired by index, so both lists must keep the same
        // order.
        const int levels[] = {bike.LvSpeed.Get(), bike.LvTorque.Get(), bike.LvControl.Get(),
                              bike.LvBrake.Get()};
        engine::UILabel* labels[] = {lblSpeedLvl, lblTorqueLvl, lblControlLvl, lblBrakeLvl};
        int sum = 0;
        for (int i = 0; i < 4; ++i) {
            // Each level is held to 0..5, which keeps the sum within the 20 that the bar divides
            // by.
            const int level = std::clamp(levels[i], 0, 5);
            SetText(labels[i], std::to_string(level));
            sum += level;
        }
        // Levels 3, 2, 5 and 0 add up to 10 and fill half of the bar.
        SetBar(prgUpgrade, static_cast<float>(sum) / 20.0f);
        SetText(lblClass, row.Class);
        const glm::vec4 colour = ClassColors[static_cast<std::size_t>(ClassColourIndex(row.Class))];
        if (iconClassBack)
            iconClassBack->color = colour;
        if (lblClassName)
            lblClassName->color = colour;
    } else {
        // With no known bike the fields are reset, so nothing of a bike shown earlier stays on the
        // screen.
        for (engine::UILabel* label : {lblBikeName, lblBikeMilage, lblOilCondition, lblTireCondition,
                                       lblClass, lblSpeedLvl, lblTorqueLvl, lblControlLvl, lblBrakeLvl})
            SetText(label, "-");
        for (engine::UIProgressBar* bar :
             {prgOilCondition, prgOilCondition2, prgTireCondition, prgTireCondition2, prgUpgrade})
            SetBar(bar, 0.0f);
    }
    // Filling needs a bike to fill; the click handlers make the same test again.
    for (engine::UIButton* button : {btnFillEngine, btnFillTyre})
        if (button)
            button->SetIsEnabled(known);

    // Time left until the next video prize. The icon appears once it is below zero, so at exactly
    // 0 it is still hidden.
    const int r = client->nxt_vid_time.Get() - GameManager::CurrentTimeRough();
    if (iconPizeHollow)
        iconPizeHollow->SetActive(r < 0);
    SetText(lblPrizeTimer,
            GUIManager::TimeToStringEn(r, GUIManager::LangFix(GameDic::tr(Dic::special_prize))));
}

// Shows one tab page and hides the other, and swaps the colours of the two tab buttons to match.
// Plain white and grey stand in when no palette is loaded.
void WidgetHome::btnTabProps_Clicked() {
    if (objTabProps)
        objTabProps->SetActive(true);
    if (objTabUpgrade)
        objTabUpgrade->SetActive(false);
    const GameColors* colours = GameColors::Me;
    Paint(btnTopTabProp, colours ? colours->TopTabToggled : glm::vec4(1.0f));
    Paint(btnTopTabUpgrade, colours ? colours->TopTabDefault : glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
}

// The counterpart of btnTabProps_Clicked. It also runs from the bottom bar through
// GUIBottom::OpenUpgradeTab, so those openings are tagged as well.
void WidgetHome::btnTabUpgrade_Clicked() {
    if (objTabProps)
        objTabProps->SetActive(false);
    if (objTabUpgrade)
        objTabUpgrade->SetActive(true);
    const GameColors* colours = GameColors::Me;
    Paint(btnTopTabUpgrade, colours ? colours->TopTabToggled : glm::vec4(1.0f));
    Paint(btnTopTabProp, colours ? colours->TopTabDefault : glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
    ZorvanAnalytics::AddTag("upgrade_clicked", 1);
}

// Only flips the state and moves the button; the panel itself slides over the next frames, as
// Update eases its margin towards the new goal.
void WidgetHome::btnCloseLeftContainer_Clicked() {
    IsLeftContainerClosed = !IsLeftContainerClosed;
    ShowPanelArrow();
    // The button sits at 178 when closed and 152 when open. Right to left the sign turns, so the
    // closed place is -178.
    if (btnShowHide)
        btnShowHide->transform().SetLocalPosition(
            glm::vec3((IsLeftContainerClosed ? 178.0f : 152.0f) * (m_rtl ? -1.0f : 1.0f), 0.0f, 0.0f));
    if (btnScreeenshot)
        btnScreeenshot->gameObject().SetActive(IsLeftContainerClosed);
}

void WidgetHome::ShowPanelArrow() {
    // The label keeps the arrow as text; the button draws it as an icon, which no font mirrors.
    // The arrow points the way the panel goes: out towards its own edge, back towards the middle.
    const bool towardsRight = IsLeftContainerClosed != m_rtl;
    SetText(lblShowHide, towardsRight ? ">" : "<");
    if (iconShowHide)
        iconShowHide->spriteName = towardsRight ? "icon Arrow Right" : "icon Arrow Left";
}

void WidgetHome::btnRace_Clicked() {
    GUIManager::GoToSection(SECTION::SelectMission, "");
    // Refreshed after the change of section, so that the bar is updated with the new section
    // already requested.
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
}

void WidgetHome::btnFillEngine_Clicked() {
    if (!BikeKnown())
        return;
    const GameClient& client = *GameManager::Client;
    // From 0.99 up the oil counts as full and the press does nothing, so 0.992, shown as 99%,
    // opens no popup.
    if (client.bikes_data[static_cast<std::size_t>(client.bike_id.Get())].PrcEngine.Get() < 0.99f)
        GUIManager::ShowPopupMessage(POPUP::FillEngineTyre, "EngineOil");
}

void WidgetHome::btnFillTyre_Clicked() {
    if (!BikeKnown())
        return;
    const GameClient& client = *GameManager::Client;
    // The same limit as for the oil, on the tyre's condition.
    if (client.bikes_data[static_cast<std::size_t>(client.bike_id.Get())].PrcTyre.Get() < 0.99f)
        GUIManager::ShowPopupMessage(POPUP::FillEngineTyre, "Tyre");
}

void WidgetHome::btnShowVideoReward_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::VideoReward, "");
}

void WidgetHome::btnFreeGold_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::FreeGold, "");
}

std::filesystem::path WidgetHome::ScreenshotFolder() {
    return engine::Paths::PersistentDataPath() / "Screenshots";
}

// Finds a free name for the given time: Screenshot-500.png, then Screenshot-500-2.png,
// Screenshot-500-3.png and so on. The error code keeps exists from throwing, and a failed test
// counts as a free name.
std::filesystem::path WidgetHome::ScreenshotPath(const std::filesystem::path& folder, int time) {
    const std::string stem = "Screenshot-" + std::to_string(time);
    std::filesystem::path path = folder / (stem + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec) && n < 10000; ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

// Clears the screen for a picture and starts the timed steps. m_shooting stays set until
// ScreenshotRestore ends; a second run in between would record the already hidden bars and the
// stopped camera as the state to return to.
void WidgetHome::TakeScreenshot() {
    if (m_shooting)
        return;
    m_shooting = true;
    for (engine::UIWidget* w : {LeftContainer, RightContainer})
        if (w)
            w->gameObject().SetActive(false);
    if (btnScreeenshot)
        btnScreeenshot->gameObject().SetActive(false);
    // The bars go at once (not along their hide curves): the capture is 0.1 s away.
    m_hiddenChrome.clear();
    if (GUIManager* gui = GUIManager::Me)
        for (MenuWidget* bar : {gui->TopBorder, static_cast<MenuWidget*>(gui->TopWidget),
                                static_cast<MenuWidget*>(gui->BottomWidget)})
            if (bar && bar->gameObject().activeSelf()) {
                // Only bars that were on are hidden and noted, so the restore does not switch on
                // one that was off before.
                bar->gameObject().SetActive(false);
                m_hiddenChrome.push_back(&bar->gameObject());
            }
    if (Logo)
        Logo->SetActive(true);
    m_hadTurn = false;
    if (MainBaseCamera* camera = MainBaseLink::Camera()) {
        // Size and direction are kept as one signed number: a speed of 3 with sign -1 is saved as
        // -3 and later split again.
        m_savedTurn = camera->StaticSpeedMag * camera->StaticSpeedSign;
        m_hadTurn = true;
        camera->StaticSpeedMag = 0.0f;
    }
    // The wait gives the screen time to be drawn without the hidden parts. It runs on real time,
    // so a paused or slowed game does not hold it up.
    InvokeRealtime([this] { ScreenshotCapture(); }, 0.1f);
}

void WidgetHome::ScreenshotCapture() {
    m_lastShot.clear();
    bool written = false;
    // Creating the folder can throw. Catching it here lets the method go on to schedule the
    // restore, without which the panels would stay hidden.
    try {
        const std::filesystem::path folder = ScreenshotFolder();
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = ScreenshotPath(folder, GameManager::CurrentTimeRough());
        // With no capture function set, the picture counts as not written.
        written = CaptureScreen && CaptureScreen(path.string());
        if (written)
            m_lastShot = path.string();
        else
            ZorvanDebug::LogError("Screenshot not written: " + path.string());
    } catch (const std::exception& e) {
        ZorvanDebug::LogError(std::string("Screenshot failed: ") + e.what());
    }
    if (written) {
        if (engine::UIButton::ClickSound)
            engine::UIButton::ClickSound("", engine::UIKit::SoundVolume);
    } else {
        GUIManager::ShowToast(GUIManager::LangFix(GameDic::tr(Dic::unexpected_error)), 1.0f);
    }
    // Scheduled after a failure as well as after a success.
    InvokeRealtime([this] { ScreenshotRestore(); }, 1.0f);
}

void WidgetHome::ScreenshotRestore() {
    // The camera is looked up again because it may have gone since the picture was started; then
    // there is nothing to turn.
    if (m_hadTurn)
        if (MainBaseCamera* camera = MainBaseLink::Camera()) {
            camera->StaticSpeedMag = std::abs(m_savedTurn);
            camera->StaticSpeedSign = m_savedTurn >= 0.0f ? 1.0f : -1.0f;
        }
    for (engine::UIWidget* w : {LeftContainer, RightContainer})
        if (w)
            w->gameObject().SetActive(true);
    // Comes back only if the side panel is closed, the same rule as in
    // btnCloseLeftContainer_Clicked.
    if (btnScreeenshot)
        btnScreeenshot->gameObject().SetActive(IsLeftContainerClosed);
    for (engine::GameObject* bar : m_hiddenChrome)
        bar->SetActive(true);
    // Emptied once the bars are back, so the list holds no pointers between two screenshots.
    m_hiddenChrome.clear();
    if (Logo)
        Logo->SetActive(false);
    m_shooting = false;
}

// Mirrors the side containers' anchors about the middle of the parent, and does nothing left to
// right. Applied twice it gives back the first layout, which is what lets Update use it to go
// there and back. Offsets 10 and 200 from the left edge become -200 and -10 from the right edge.
void WidgetHome::ReflectSideContainers() {
    if (!m_rtl)
        return;
    for (engine::UIWidget* w : {LeftContainer, RightContainer})
        if (w) {
            // Both anchors are copied first, because each new one is made from the opposite old
            // one.
            const engine::UIAnchor left = w->leftAnchor, right = w->rightAnchor;
            w->leftAnchor = {1.0f - right.relative, -right.absolute};
            w->rightAnchor = {1.0f - left.relative, -left.absolute};
        }
}

// Sets the anchors afresh each frame from the open offsets and the show value, so no rounding
// error builds up.
void WidgetHome::Update() {
    MenuWidget::Update();
    const float p = ShowPercent;
    auto truncated = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    if (TopContainer) {
        // With an open offset of -100 and a show value of 0.25, the lower edge is at -25 and the
        // upper one at 75, so three quarters of the panel is still above the top.
        TopContainer->bottomAnchor.absolute = truncated(p * static_cast<float>(InitValueTop));
        TopContainer->topAnchor.absolute = truncated((p - 1.0f) * static_cast<float>(InitValueTop));
    }
    ReflectSideContainers(); // back to the left-to-right layout the slides are written for
    // The shift that brings the inner edge from its open to its closed place: with 300 open and 20
    // closed it is -280. An open panel needs none.
    const float wanted =
        IsLeftContainerClosed ? static_cast<float>(InitValueLeftClosed - InitValueLeft) : 0.0f;
    // Moves a share of the remaining way each frame. The clamp keeps a long frame from carrying
    // the panel past its goal.
    LeftContainerMargin += (wanted - LeftContainerMargin) *
                           std::clamp(AnimationTimeMultiplyer * 5.0f * RealDeltaTime(), 0.0f, 1.0f);
    if (LeftContainer) {
        LeftContainer->leftAnchor.absolute =
            truncated(LeftContainerMargin + (p - 1.0f) * static_cast<float>(InitValueLeft));
        LeftContainer->rightAnchor.absolute =
            truncated(LeftContainerMargin + p * static_cast<float>(InitValueLeft));
    }
    if (RightContainer) {
        RightContainer->leftAnchor.absolute = truncated(p * static_cast<float>(InitValueRight));
        RightContainer->rightAnchor.absolute = truncated((p - 1.0f) * static_cast<float>(InitValueRight));
    }
    // Puts the mirrored layout back after the slides. The two calls belong together: leaving
    // between them would show the side panels on the wrong sides.
    ReflectSideContainers();
    if (BottomContainer) {
        BottomContainer->topAnchor.absolute = truncated(p * static_cast<float>(InitValueBottom));
        BottomContainer->bottomAnchor.absolute = truncated((p - 1.0f) * static_cast<float>(InitValueBottom));
    }
    if (UpdateOnSecond)
        UpdateGUIInfo();
}
