/*
 * Settles a finished race and plays its result as a timed sequence. SetData settles the race once,
 * stores start and end values in members, resets the controls and starts Reveal, which counts the
 * labels and bars from the one to the other and shows the buttons last. The order in SetData
 * matters: the bike's condition is read before and after settling, and the score after it. The
 * button handlers then lead to the garage, a restart, the refill popup or the video that doubles
 * the prize.
 */
#include "game/screens/missions/WidgetMissionEnding.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/ads/ADReason.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/audio/GameClips.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/MenuText.h"
#include "game/mission/MissionManager.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

namespace {

engine::GameObject* Obj(engine::GameObject& root, const char* name) {
    return MenuFind::Child(root, name);
}
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}
// Takes components and switches the object they sit on. A GameObject pointer still goes to the
// plain overload above, because a non-template function wins an equal match.
template <class T> void SetActive(T* component, bool active) {
    if (component)
        component->gameObject().SetActive(active);
}
void SetText(engine::UILabel* label, const std::string& text) {
    if (label)
        label->text = text;
}
std::string Lv(int level) {
    return "Lv " + std::to_string(level);
}
std::string Percent(float value) {
    // Halves to even, as the rest of the game's percentages.
    return MenuText::N0(std::nearbyint(value * 100.0f)) + "%";
}
// Replaces the first "{0}", three characters long; a pattern without one comes back unchanged.
std::string Format(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}
std::string OneDecimal(float km) {
    std::ostringstream out;
    // The classic locale fixes the decimal point as a dot, whatever the program's global locale
    // is.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(1);
    out << km;
    return out.str();
}

} // namespace

// Gives the step of a count that lasts about 20 frames. A total of 100 moves by 5 per frame, and
// with 3 left the step is 3, so the count lands exactly on its end. A total under 20 would divide
// to 0, so the step is at least 1. With nothing remaining it still returns 1, so callers must test
// for the end before calling.
int WidgetMissionEnding::CountStep(int total, int remaining) {
    return std::max(std::min(total / 20, remaining), 1);
}

// Picks the name of a place from a comma-separated list, place 1 being the first entry. A place
// beyond the list, or one with an empty entry, is written as its number; below 1 it is "-".
std::string WidgetMissionEnding::PositionName(const std::string& names, int finalPlayerPos) {
    if (finalPlayerPos < 1)
        return "-";
    std::vector<std::string> list;
    std::string item;
    std::istringstream in(names);
    while (std::getline(in, item, ','))
        list.push_back(item);
    const std::size_t index = static_cast<std::size_t>(finalPlayerPos - 1);
    return index < list.size() && !list[index].empty() ? list[index] : std::to_string(finalPlayerPos);
}

void WidgetMissionEnding::Awake() {
    engine::GameObject& root = gameObject();
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    objFirstPage = Obj(root, "objFirstPage");
    objSecondPage = Obj(root, "objSecondPage");
    btnRestart = MenuFind::Get<engine::UIButton>(root, "btnRestart");
    btn2xReward = MenuFind::Get<engine::UIButton>(root, "btn2xReward");
    lblPostion = MenuFind::Get<engine::UILabel>(root, "lblPostion");
    Stars = Obj(root, "Stars");
    // Cleared first so that a repeated Awake does not list the icons twice. Missing icons are left
    // out, so StarIcons holds no null and SetStars needs no check.
    StarIcons.clear();
    for (const char* name : {"Star1", "Star2", "Star3"})
        if (auto* star = MenuFind::Get<engine::UISprite>(root, name))
            StarIcons.push_back(star);
    objLevel = Obj(root, "objLevel");
    lblLvl1 = MenuFind::Get<engine::UILabel>(root, "lblLvl1");
    lblLvl2 = MenuFind::Get<engine::UILabel>(root, "lblLvl2");
    prgLevel = MenuFind::Get<engine::UIProgressBar>(root, "prgLevel");
    lblLevelPrg = MenuFind::Get<engine::UILabel>(root, "lblLevelPrg");
    objGoldPrize = Obj(root, "objGoldPrize");
    objFinalGoldPrizePos = Obj(root, "objFinalGoldPrizePos");
    // Searched below objGoldPrize rather than the root, so the label belongs to the badge that
    // Reveal moves.
    if (objGoldPrize)
        lblLevelGoldPrize = MenuFind::Get<engine::UILabel>(*objGoldPrize, "lblGoldPrize");
    objScore = Obj(root, "objScore");
    lblPrize = MenuFind::Get<engine::UILabel>(root, "lblPrize");
    lblScore = MenuFind::Get<engine::UILabel>(root, "lblScore");
    iconOil = Obj(root, "iconOil");
    iconGold = Obj(root, "iconGold");
    objMilage = Obj(root, "objMilage");
    lblMilage = MenuFind::Get<engine::UILabel>(root, "lblMilage");
    objRepair = Obj(root, "objRepair");
    prgEngine = MenuFind::Get<engine::UIProgressBar>(root, "prgEngine");
    prgTyre = MenuFind::Get<engine::UIProgressBar>(root, "prgTyre");
    lblEngine = MenuFind::Get<engine::UILabel>(root, "lblEngine");
    lblTyre = MenuFind::Get<engine::UILabel>(root, "lblTyre");
    lblTotTime = MenuFind::Get<engine::UILabel>(root, "lblTotTime");
    lblBestTime = MenuFind::Get<engine::UILabel>(root, "lblBestTime");
    lblLaps.clear();
    // The layout decides how many laps can be listed: the search ends at the first missing number.
    for (int i = 1;; ++i) {
        auto* lap = MenuFind::Get<engine::UILabel>(root, "lblLap" + std::to_string(i));
        if (!lap)
            break;
        lblLaps.push_back(lap);
    }
    objButtons = Obj(root, "objButtons");
    obj2xReward = Obj(root, "obj2xReward");
    // An audio source that is already set is kept with its own clip and settings.
    if (!audMain) {
        audMain = &root.AddComponent<engine::AudioSource>();
        audMain->loop = false;
        audMain->playOnAwake = false;
        // The finish chime: the reward sound.
        audMain->clip = GameClip("clipGathered");
    }
    MenuFind::OnClick(root, "btnGoMainBase", [this] { GoMainBase_Clicked(); });
    MenuFind::OnClick(root, "btnRestart", [this] { Restart_Clicked(); });
    MenuFind::OnClick(root, "btnChangePage", [this] { ChangePage_Clicked(); });
    MenuFind::OnClick(root, "btnFillEngine", [this] { BtnFillEngineOil_Clicked(); });
    MenuFind::OnClick(root, "btnFillTyre", [this] { BtnFillTyre_Clicked(); });
    MenuFind::OnClick(root, "btn2xReward", [this] { Btn2xReward_Clicked(); });
}

void WidgetMissionEnding::SetStars(int stars) {
    for (std::size_t i = 0; i < StarIcons.size(); ++i)
        StarIcons[i]->spriteName = static_cast<int>(i) < stars ? "icon Star" : "icon Star Empty";
}

// Writes the points gained since the start of `level` against the size of the score's band. If the
// level starts at 500, a score of 620 reads as 120 points.
void WidgetMissionEnding::SetLevelBlock(int score, int level) {
    if (prgLevel)
        prgLevel->SetValue(CommonDB::LevelPercent(score));
    SetText(lblLevelPrg, std::to_string(score - CommonDB::LevelToScore(level)) + "/" +
                             std::to_string(CommonDB::ScoreBand(score)));
}

void WidgetMissionEnding::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // A reveal left from an earlier showing would go on writing the same labels as the new one, so
    // it is stopped before anything is reset.
    if (m_reveal) {
        StopCoroutine(m_reveal);
        m_reveal = 0;
    }
    RevealFinished = false;
    UnitInKMH = engine::Prefs::GetInt("Unit", 0) == 0;
    MissionManager* mission = MissionManager::Me;
    GameClient* client = GameManager::Client.get();
    const bool online = mission && mission->MissionKind == MissionManager::Mission_KIND::Online;
    const int bikeId = client ? client->bike_id.Get() : -1;
    // Guards each read of bikes_data below; without a usable record both conditions count as full,
    // 1.0.
    const bool bikeKnown = client && bikeId >= 0 && bikeId < static_cast<int>(client->bikes_data.size());

    // The condition before this race's wear.
    const float engineBefore =
        bikeKnown ? client->bikes_data[static_cast<std::size_t>(bikeId)].PrcEngine.Get() : 1.0f;
    const float tyreBefore =
        bikeKnown ? client->bikes_data[static_cast<std::size_t>(bikeId)].PrcTyre.Get() : 1.0f;
    // Reveal starts its countdown from the values set on these bars, so they must hold the
    // condition before the race.
    if (prgEngine)
        prgEngine->SetValue(engineBefore);
    if (prgTyre)
        prgTyre->SetValue(tyreBefore);
    SetText(lblEngine, Percent(engineBefore));
    SetText(lblTyre, Percent(tyreBefore));

    // Settled once per race; an online race earns nothing here, whatever an earlier ending showed.
    if (online || !mission) {
        MissionPrize = 0;
        MissionScore = 0;
        LevelUpGold = 0;
    } else if (!mission->ResultSettled) {
        // MissionFinished gets the race in this record and hands the prize and score back through
        // the two members. When the ending is shown again for a settled race, this branch is
        // skipped and the members keep their values.
        RaceResult race;
        race.MissionUID = mission->MissionUID;
        race.FinalPlayerPos = mission->FinalPlayerPos.Get();
        race.TotTime = mission->TotTime;
        race.Milage = mission->PlayerBike ? mission->PlayerBike->Milage : 0.0f;
        // Zeroed before the settlement and read after it, so the badge shows only gold that this
        // race brought.
        mission->LevelUpGold = 0;
        PacketManager::MissionFinished(race, MissionPrize, MissionScore);
        mission->ResultSettled = true;
        LevelUpGold = mission->LevelUpGold.Get();
        // The profile, the gold owed and the queued update go to the device in one write.
        engine::Prefs::Flush();
    }

    // Read after the settlement, so the start is found by going back: a trophy count of 540 with
    // 40 points won is shown counting from 500 to 540.
    ScoreEnd = client ? client->trophy.Get() : 0;
    ScoreStart = ScoreEnd - MissionScore;
    MissionMilage = mission && mission->PlayerBike ? std::max(mission->PlayerBike->Milage, 0.0f) : 0.0f;

    // The player's bike rides on under the computer behind the screen.
    if (mission && !mission->Bikes.empty() && client && bikeId >= 0 &&
        bikeId < static_cast<int>(CommonDB::Bikes.size())) {
        // The bike ID was also checked against the bike table here, since bikeKnown only covers
        // the profile's own list.
        Bike* bike = mission->Bikes.front();
        bike->AIMode = AI_MODE::AI;
        bike->ResetFromDatabase(*client, false, false, bikeId, 1.0f);
    }

    // Everything Reveal brings in is hidden first, so each showing begins from the same empty
    // first page.
    SetActive(objFirstPage, true);
    SetActive(objSecondPage, false);
    SetActive(objLevel, false);
    if (objGoldPrize) {
        // Reveal moves the badge away from here, so it must be put back for the next level-up.
        objGoldPrize->transform().SetLocalPosition(glm::vec3(0.0f));
        objGoldPrize->SetActive(false);
    }
    SetActive(objScore, false);
    SetActive(objMilage, false);
    SetActive(objRepair, false);
    SetActive(objButtons, false);
    SetActive(obj2xReward, false);

    // Every control is set in every branch, so nothing keeps the previous ending's state.
    const int place = mission ? mission->FinalPlayerPos.Get() : 0;
    // Zero-based place; without a mission it is -1, which counts as no star place.
    const int l = place - 1;
    if (online) {
        SetActive(Stars, false);
        SetActive(lblPostion, true);
        SetText(lblPostion, GUIManager::LangFix(GameDic::tr(Dic::victory)));
        SetActive(iconOil, false);
        SetActive(iconGold, true);
        SetActive(btnRestart, true);
        // An online race cannot be restarted from here: the button is visible but disabled.
        if (btnRestart)
            btnRestart->SetIsEnabled(false);
        SetActive(btn2xReward, false);
    } else {
        // Places 1 to 4 show the star row, with 3, 2, 1 and 0 filled stars; other places show
        // their name instead.
        const bool starred = l >= 0 && l <= 3;
        SetActive(Stars, starred);
        SetStars(starred ? 3 - l : 0);
        SetActive(lblPostion, !starred);
        SetText(lblPostion, GUIManager::LangFix(PositionName(GameDic::tr(Dic::positions), place)));
        // The doubled prize only where this race paid one.
        const bool offer2x = starred && MissionPrize > 0;
        // The two buttons exclude each other. When doubling is offered, restart stays hidden until
        // Btn2xReward_Clicked swaps them.
        SetActive(btn2xReward, offer2x);
        SetActive(btnRestart, !offer2x);
        if (btnRestart)
            btnRestart->SetIsEnabled(true);
        SetActive(iconOil, true);
        SetActive(iconGold, false);
    }

    // The level labels begin at the level held before the race; Reveal moves them on if the score
    // crosses into a higher one.
    const int lvl = CommonDB::ScoreToLevel(ScoreStart);
    SetText(lblLvl1, Lv(lvl));
    SetText(lblLvl2, Lv(lvl + 1));
    SetLevelBlock(ScoreStart, lvl);

    // The same fields as at the top, read again now that the race is settled. These are the values
    // Reveal lowers the bars to.
    EnginePrc = bikeKnown ? client->bikes_data[static_cast<std::size_t>(bikeId)].PrcEngine.Get() : 1.0f;
    TyrePrc = bikeKnown ? client->bikes_data[static_cast<std::size_t>(bikeId)].PrcTyre.Get() : 1.0f;
    SetText(lblMilage, "0");
    SetText(lblPrize, "0");
    SetText(lblScore, "0");

    // Lap times: only the labels that exist; the best of all laps.
    for (engine::UILabel* lap : lblLaps)
        lap->gameObject().SetActive(false);
    float best = 1000.0f;
    const std::vector<float> laps = mission ? mission->LapTimes : std::vector<float>{};
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // Laps beyond the available labels are not listed but still count for the best time.
        // Without laps, best keeps its starting value of 1000.
        best = std::min(best, laps[i]);
        if (i < lblLaps.size()) {
            lblLaps[i]->gameObject().SetActive(true);
            lblLaps[i]->text = std::to_string(i + 1) + ".   " + GUIManager::TimeToMsecString(laps[i]);
        }
    }
    SetText(lblTotTime, GUIManager::TimeToMsecString(mission ? mission->TotTime : 0.0f));
    SetText(lblBestTime, GUIManager::TimeToMsecString(best));

    // Started last, because Reveal works from the members and control states set above.
    m_reveal = StartCoroutine(Reveal());
}

// Runs the stages one after another: level, score and prize, distance, bike condition, buttons.
// Each count advances once per frame, so its length depends on the frame rate, while the pauses
// between stages are given in seconds.
engine::Routine WidgetMissionEnding::Reveal() {
    if (audMain && audMain->clip)
        audMain->Play();
    co_await engine::WaitForSeconds{0.5f};
    SetActive(objLevel, true);
    co_await engine::WaitForSeconds{0.1f};

    int score = ScoreStart;
    const int lvls = CommonDB::ScoreToLevel(ScoreStart);
    const int lvle = CommonDB::ScoreToLevel(ScoreEnd);
    SetText(lblLvl1, Lv(lvls));
    SetText(lblLvl2, Lv(lvls + 1));
    int shownLevel = lvls;
    // A level-up splits the count in two, so that the labels change exactly at the border. With 50
    // points from 480 to 530 and the new level at 500, the step is 2: 10 frames reach 500, the
    // badge plays, and 15 more frames reach 530. If several levels were gained, the first part
    // runs straight to the start of the last one.
    if (lvls != lvle) {
        const int threshold = CommonDB::LevelToScore(lvle);
        while (score < threshold) {
            // The step is limited by the distance to the threshold, so the first part cannot run
            // past it.
            score += CountStep(MissionScore, threshold - score);
            SetLevelBlock(score, lvls);
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{0.2f};
        if (objGoldPrize && LevelUpGold > 0) {
            // The badge shows what the level-up credited.
            SetText(lblLevelGoldPrize, std::to_string(LevelUpGold));
            objGoldPrize->SetActive(true);
            // Without a target object the badge's goal is the origin, where SetData placed it, so
            // the loop below ends at once.
            const glm::vec3 target =
                objFinalGoldPrizePos ? objFinalGoldPrizePos->transform().localPosition() : glm::vec3(0.0f);
            engine::Transform& badge = objGoldPrize->transform();
            // The badge has arrived when its squared distance is at most 10, about 3.2 units. The
            // limit of 600 frames keeps the sequence going to the buttons even if it never gets
            // that close, for example while delta time is 0.
            for (int frames = 0; frames < 600; ++frames) {
                const glm::vec3 d = target - badge.localPosition();
                if (glm::dot(d, d) <= 10.0f)
                    break;
                // Covers a share of the remaining way, so the badge slows as it arrives: a frame
                // of 0.02 seconds moves it 10 percent. The clamp to 1 keeps a long frame from
                // overshooting.
                badge.SetLocalPosition(badge.localPosition() +
                                       d * std::clamp(engine::Time::deltaTime() * 5.0f, 0.0f, 1.0f));
                co_await engine::NextFrame{};
            }
            co_await engine::WaitForSeconds{0.5f};
        }
        SetText(lblLvl1, Lv(lvle));
        SetText(lblLvl2, Lv(lvle + 1));
        shownLevel = lvle;
    }
    // Without a level-up this is the whole count; after one it covers the rest beyond the
    // threshold.
    while (score < ScoreEnd) {
        score += CountStep(MissionScore, ScoreEnd - score);
        SetLevelBlock(score, shownLevel);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.5f};

    SetActive(objScore, true);
    co_await engine::WaitForSeconds{0.1f};
    // Score and prize run one after the other, each with a step from its own total. A total of 0
    // skips its loop and leaves the "0" that SetData wrote.
    for (int shown = 0; shown < MissionScore;) {
        shown += CountStep(MissionScore, MissionScore - shown);
        SetText(lblScore, MenuText::N0(shown));
        co_await engine::NextFrame{};
    }
    for (int shown = 0; shown < MissionPrize;) {
        shown += CountStep(MissionPrize, MissionPrize - shown);
        SetText(lblPrize, MenuText::N0(shown));
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.5f};

    SetActive(objMilage, true);
    co_await engine::WaitForSeconds{0.1f};
    const std::string km = GameDic::tr(Dic::milage_km), mile = GameDic::tr(Dic::milage_mile);
    // Distances stay in kilometres up to this point and are converted only for display: 10 km
    // reads as 6.2 in miles. Capturing by reference works across the waits because the locals live
    // in the coroutine's own frame.
    const auto showDistance = [&](float distance) {
        SetText(lblMilage, GUIManager::LangFix(UnitInKMH ? Format(km, OneDecimal(distance))
                                                         : Format(mile, OneDecimal(distance * 0.621f))));
    };
    // Adds 0.1 km per frame, so 2.5 km takes about 25 frames.
    for (float distance = 0.0f; MissionMilage - distance > 0.1f;) {
        distance += 0.1f;
        showDistance(distance);
        co_await engine::NextFrame{};
    }
    // The count stops within 0.1 km of the distance: the label ends on the distance itself.
    showDistance(MissionMilage);
    co_await engine::WaitForSeconds{0.5f};

    SetActive(objRepair, true);
    co_await engine::WaitForSeconds{0.1f};
    // Lowers the engine bar and then the tyre bar by half a percentage point per frame, so a drop
    // from 80 to 70 percent takes about 20 frames. Each stops within half a point of its goal; a
    // bar already that close, or below it, does not move.
    for (auto [bar, label, goal] :
         {std::tuple{prgEngine, lblEngine, EnginePrc}, std::tuple{prgTyre, lblTyre, TyrePrc}}) {
        // Without the bar there is no starting value, so its label is left alone too.
        if (!bar)
            continue;
        for (float value = bar->value(); value - goal > 0.005f;) {
            value -= 0.005f;
            bar->SetValue(value);
            SetText(label, Percent(value));
            co_await engine::NextFrame{};
        }
    }
    co_await engine::WaitForSeconds{0.5f};

    // The buttons come last, so the player can act only after the whole result has been shown.
    SetActive(objButtons, true);
    RevealFinished = true;
    co_await engine::NextFrame{};
    // Clears the handle of the finished routine so that the next SetData does not try to stop it.
    m_reveal = 0;
}

void WidgetMissionEnding::Hide() {
    MenuWidget::Hide();
    RevealFinished = false;
}

void WidgetMissionEnding::Update() {
    MenuWidget::Update();
    if (MainContainer)
        MainContainer->alpha = ShowPercent;
}

namespace {

// An installed loading screen starts the load itself once it is fully shown; the shell's own
// placeholder does not, so the ending starts it.
bool LoadingScreenLoads() {
    // A registered builder for the section is taken as the sign that a real loading screen is
    // installed.
    return MenuScreens::SectionBuilder(SECTION::LoadMission) != nullptr;
}

} // namespace

void WidgetMissionEnding::GoMainBase_Clicked() {
    GUIManager::GoToSection(SECTION::LoadMission, "MainBase");
    // Loading here as well as in the loading screen would start the garage twice, so the direct
    // call is made only when no loading screen was registered.
    if (GameManager::Me && !LoadingScreenLoads())
        GameManager::Me->LoadMainBase();
}

void WidgetMissionEnding::Restart_Clicked() {
    MissionManager* mission = MissionManager::Me;
    if (!mission)
        return;
    MissionManager::RestartMission();
    // The campaign kind can be fixed here because SetData disables the restart button after an
    // online race. As with the garage, the direct load only stands in for a loading screen that is
    // not installed.
    if (GameManager::Me && !LoadingScreenLoads())
        GameManager::Me->LoadMission(MissionManager::Mission_KIND::Campagin, mission->MissionUID);
}

void WidgetMissionEnding::ChangePage_Clicked() {
    // The second page's own state decides the direction and is read before either page changes, so
    // the two swap.
    const bool second = objSecondPage && objSecondPage->activeSelf();
    SetActive(objFirstPage, second);
    SetActive(objSecondPage, !second);
}

void WidgetMissionEnding::BtnFillEngineOil_Clicked() {
    // Engine and tyre share one popup; the text passed along is what tells the two requests apart.
    GUIManager::ShowPopupMessage(POPUP::FillEngineTyre, "EngineOil");
}

void WidgetMissionEnding::BtnFillTyre_Clicked() {
    GUIManager::ShowPopupMessage(POPUP::FillEngineTyre, "Tyre");
}

void WidgetMissionEnding::Btn2xReward_Clicked() {
    // The button is hidden before the video is requested, so a second click ends here and cannot
    // ask for another doubling.
    if (!btn2xReward || !btn2xReward->gameObject().activeSelf())
        return;
    // Gone for this ending whatever the video's outcome.
    SetActive(btn2xReward, false);
    // Restart takes the place the offer held until now.
    SetActive(btnRestart, true);
    // The prize to double is this ending's, captured now.
    VideoADManager::ShowRewardVideo(ADReason::X2Reward, MissionPrize);
}

// Reached through the NetUI::DoubledRewardMarker hook; the marker stays until the next SetData
// hides it.
void WidgetMissionEnding::ShowDoubledRewardMarker() {
    SetActive(obj2xReward, true);
}
