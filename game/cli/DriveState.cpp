/*
 * Answers the drive protocol's questions by reading the game's global managers at the moment of
 * the call; nothing is cached here, so two answers can differ once a frame has run between them.
 * StateJson gathers the parts, and a section, toast, race or profile with no source becomes JSON
 * null while its key stays. RacePhase decides whether RaceJson may touch the mission manager,
 * while Open, Shown and MenuWidgets turn the menu tables into what OpenPopups, ToastJson and
 * MenusSettled need.
 */
#include "game/cli/DriveState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/MenuWidget.h"
#include "game/menus/WidgetToast.h"
#include "game/mission/MissionManager.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/ride/Bike.h"

#include <algorithm>
#include <cmath>

namespace drive {

double Round3(double value) {
    // Rounds through thousandths: 1.23456 becomes 1234.56, then 1235, then 1.235. A small negative
    // such as -0.0004 rounds to negative zero, which compares equal to 0.0 and so leaves as plain
    // zero.
    const double r = std::round(value * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // never "-0.0"
}

int PendingLevelUpGold() {
    // The one place the protocol reads the owed level-up gold: kept in the preferences from the
    // ending until the garage's popup pays it.
    return LevelUpGoldOwed::Get();
}

namespace {

// Null counts as hidden, so callers may pass a widget that a table row or the manager does not
// have.
bool Shown(const MenuWidget* w) {
    return w && w->gameObject().activeInHierarchy();
}

// Shown or showing, and not on its way out.
bool Open(const MenuWidget* w) {
    if (!Shown(w))
        return false;
    // The last queued step outranks the current state: a widget still hiding with a show queued
    // behind it counts as open, and one whose last queued step is a hide counts as closed.
    if (!w->ShowQueue.empty())
        return w->ShowQueue.back().Show;
    return w->LastStateIsShow;
}

// Without a menu manager the list is empty, and MenusSettled then answers true.
std::vector<const MenuWidget*> MenuWidgets() {
    std::vector<const MenuWidget*> out;
    const GUIManager* gui = GUIManager::Me;
    if (!gui)
        return out;
    for (const SectionStruct& row : gui->SectionStructs)
        out.push_back(row.SectionWidget);
    for (const SubSectionStruct& row : gui->SubSectionStructs)
        out.push_back(row.SubSectionWidget);
    for (const PopupStruct& row : gui->PopupStructs)
        out.push_back(row.PopupWidget);
    out.push_back(gui->TopBorder);
    out.push_back(gui->TopWidget);
    out.push_back(gui->BottomWidget);
    std::erase(out, nullptr);
    return out;
}

Json RaceJson() {
    const std::string phase = RacePhase();
    if (phase.empty())
        return nullptr;
    // A non-empty phase proves that the manager and its player bike exist, so both are
    // dereferenced below without a check of their own.
    const MissionManager& m = *MissionManager::Me;
    // A negative count becomes 0, which keeps the upper bound of the clamp below from falling
    // under its lower bound.
    const int laps = std::max(m.LapCount, 0);
    Json race = Json::object();
    race["mission"] = m.MissionUID;
    race["phase"] = phase;
    // After the finish the player's bike is handed to the computer and starts counting afresh:
    // the race's own record says how many laps the player completed.
    const int lap = m.Finished ? static_cast<int>(std::count_if(m.LapTimes.begin(), m.LapTimes.end(),
                                                                [](float t) { return t > 0.0f; }))
                               : m.PlayerBike->LapNo;
    // With 3 laps, a counter of 0 reads as 1 and a counter of 4 reads as 3; with no laps the range
    // shrinks to 0..0.
    race["lap"] = std::clamp(lap, laps > 0 ? 1 : 0, laps);
    race["laps"] = laps;
    // Once finished, the recorded place is reported, since a live position would follow a bike the
    // player no longer rides.
    race["place"] = m.Finished ? m.FinalPlayerPos.Get() : m.MyPosition(m.PlayerBike);
    race["bikes"] = m.Bikes.size();
    race["seconds"] = Round3(m.TotTime);
    return race;
}

Json ProfileJson() {
    const GameClient* c = GameManager::Client.get();
    if (!c)
        return nullptr;
    Json p = Json::object();
    p["name"] = c->name;
    p["level"] = CommonDB::ScoreToLevel(c->trophy.Get());
    p["trophy"] = c->trophy.Get();
    p["xp"] = c->xp.Get();
    p["gold"] = c->gold.Get();
    p["money"] = c->money.Get();
    p["milage"] = Round3(c->milage.Get());
    p["bike_id"] = c->bike_id.Get();
    p["levelup_gold_pending"] = PendingLevelUpGold();
    Json bikes = Json::array();
    // The uid is the index into both lists, and the shorter one ends the loop: with 8 bikes in the
    // database and 6 in the profile, 6 are reported.
    for (std::size_t uid = 0; uid < CommonDB::Bikes.size() && uid < c->bikes_data.size(); ++uid) {
        const ClientBike& b = c->bikes_data[uid];
        bikes.push_back({{"uid", uid},
                         {"has", b.HasBike.Get()},
                         {"speed", b.LvSpeed.Get()},
                         {"torque", b.LvTorque.Get()},
                         {"control", b.LvControl.Get()},
                         {"brake", b.LvBrake.Get()},
                         {"oil", Round3(b.PrcEngine.Get())},
                         {"tyre", Round3(b.PrcTyre.Get())},
                         {"milage", Round3(b.Milage.Get())}});
    }
    p["bikes"] = std::move(bikes);
    Json missions = Json::array();
    // A default-made record supplies the values of an untouched mission, so the test below follows
    // any change of those defaults. All three fields must match for a mission to be left out; one
    // that differs is enough to list it.
    const ClientMission never;
    for (std::size_t uid = 0; uid < c->missions_data.size(); ++uid) {
        const ClientMission& m = c->missions_data[uid];
        if (m.BestPlace.Get() == never.BestPlace.Get() && m.Stars.Get() == never.Stars.Get() &&
            m.BestTime.Get() == never.BestTime.Get())
            continue; // never played
        missions.push_back({{"uid", uid},
                            {"stars", m.Stars.Get()},
                            {"best_place", m.BestPlace.Get()},
                            {"best_time", Round3(m.BestTime.Get())}});
    }
    p["missions"] = std::move(missions);
    p["tags"] = ZorvanAnalytics::AnalyticsDic;
    p["pending_requests"] = PacketManager::PacketQueue.size();
    return p;
}

Json ToastJson() {
    const GUIManager* gui = GUIManager::Me;
    const WidgetToast* toast = gui ? gui->ToastScreen : nullptr;
    if (!Shown(toast) || !toast->lblMainText)
        return nullptr;
    return toast->lblMainText->text;
}

} // namespace

std::string RacePhase() {
    const MissionManager* m = MissionManager::Me;
    // The garage mode rules out a race even while a started mission manager still exists.
    if (!m || !m->Started() || !m->PlayerBike || GameManager::GameMode == Game_MODE::MainBase)
        return "";
    // Tested before the game mode, so a finished race never reads as "racing", whatever mode the
    // game is in.
    if (m->Finished)
        return "finished";
    if (GameManager::GameMode == Game_MODE::MissionAction)
        return "racing";
    return m->IntroRunning ? "intro" : "countdown";
}

std::vector<std::string> OpenPopups() {
    std::vector<std::pair<std::size_t, std::string>> open; // (last opening in the history, name)
    const GUIManager* gui = GUIManager::Me;
    if (!gui)
        return {};
    for (const PopupStruct& row : gui->PopupStructs) {
        if (!Open(row.PopupWidget))
            continue;
        const auto& history = gui->PopupHistory;
        const auto last = std::find(history.rbegin(), history.rend(), row.Popup);
        // Turns the reverse search into a 1-based position of the latest opening. For the history
        // A, B, A the popup A gets 3 and B gets 2; a popup that is not in the history gets 0.
        const std::size_t when = last == history.rend() ? 0 : history.size() - (last - history.rbegin());
        // The current popup must sort last. In the same history of 3 it gains 4, so B as the
        // current one scores 6, above the 3 that any other row can reach.
        open.emplace_back(when + (&row == GUIManager::CurrentPopup ? history.size() + 1 : 0),
                          PopupName(row.Popup));
    }
    // Stable, so that popups with equal keys, such as several missing from the history, keep their
    // table order.
    std::stable_sort(open.begin(), open.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    // Rows that share a name need not be neighbours after the sort, so each name is looked up
    // among those already taken.
    for (auto& [when, name] : open)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return names;
}

bool MenusSettled() {
    for (const MenuWidget* w : MenuWidgets())
        if (Shown(w) && !w->ShowQueue.empty())
            return false;
    return true;
}

Json StateJson(engine::World& world) {
    Json s = Json::object();
    s["section"] = GUIManager::Me ? Json(SectionName(GUIManager::CurrentSectionValue())) : Json(nullptr);
    s["popups"] = OpenPopups();
    s["scene"] = world.scenes().GetActiveScene().name();
    // Either pending operation of the game flow counts as loading too, even when the scene manager
    // itself reports none.
    s["loading"] = world.scenes().isLoading() || GameManager::AsyncOpMainBase != nullptr ||
                   GameManager::AsyncOpMission != nullptr;
    s["toast"] = ToastJson();
    s["race"] = RaceJson();
    s["profile"] = ProfileJson();
    return s;
}

Json ControlJson(const engine::UIControlInfo& c) {
    // Top-left corner from the screen's top-left, as in a screenshot.
    const float height = c.root ? c.root->rect().height() : 720.0f;
    Json j = Json::object();
    j["name"] = c.name;
    j["path"] = c.path;
    j["text"] = c.text;
    j["kind"] = engine::ToString(c.kind);
    j["enabled"] = c.enabled;
    j["uid"] = c.uid ? Json(*c.uid) : Json(nullptr);
    // The control's rect has y growing upwards, so its top edge is yMax. With a height of 720, a
    // control from y 100 to 160 is reported at y 560 with a height of 60.
    j["rect"] = {Round3(c.rect.xMin), Round3(height - c.rect.yMax), Round3(c.rect.width()),
                 Round3(c.rect.height())};
    return j;
}

// Gives each control's name, with its text quoted in parentheses when there is one, as in: btnRace
// ("Race"), btnBack. The kind is not part of the sentence.
std::string DescribeControls(const std::vector<engine::UIControlInfo>& controls) {
    if (controls.empty())
        return "no widget takes a press now";
    std::string out;
    for (const engine::UIControlInfo& c : controls) {
        if (!out.empty())
            out += ", ";
        out += c.name;
        if (!c.text.empty())
            out += " (\"" + c.text + "\")";
    }
    return out;
}

} // namespace drive
