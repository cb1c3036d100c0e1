// A new player's first campaign races through the menus, end to end through the game binary:
// after every race the profile holds what the progression formulas give for the place the
// autopilot reached, the level-up gold owed survives a restart and a quit and is paid once.
#include "tests/game/cli/DriveRun.h"
#include "tests/support/TempFolder.h"

#include "game/db/CommonDB.h"
#include "game/mission/HeadlessRace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using drive_test::DriveRun;
using drive_test::LiveDrive;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;
using Script = std::vector<std::string>;

std::string Why(const DriveRun& run) {
    return "exit " + std::to_string(run.status) + "\nanswers:\n" + run.out + "\nlog:\n" +
           run.err.substr(0, 4000);
}

bool HasPopup(const Json& state, const std::string& name) {
    for (const Json& p : state["popups"])
        if (p == name)
            return true;
    return false;
}

bool HasWidget(const Json& answer, const std::string& name) {
    for (const Json& w : answer["widgets"])
        if (w["name"] == name)
            return true;
    return false;
}

// What the profile should hold, settled race by race from the database's rows and formulas.
struct ProfileModel {
    struct Record {
        int stars = 0, bestPlace = 0;
        double bestTime = 0;
    };
    int trophy = 0, money = 0, gold = 0, owed = 0, bikeId = 0;
    double milage = 0;
    float oil = 1, tyre = 1;
    std::map<int, Record> missions;

    static ProfileModel From(const Json& p) {
        ProfileModel m;
        m.trophy = p["trophy"];
        m.money = p["money"];
        m.gold = p["gold"];
        m.owed = p["levelup_gold_pending"];
        m.bikeId = p["bike_id"];
        m.milage = p["milage"];
        const Json& bike = p["bikes"][static_cast<std::size_t>(m.bikeId)];
        m.oil = bike["oil"];
        m.tyre = bike["tyre"];
        for (const Json& r : p["missions"])
            m.missions[r["uid"].get<int>()] = {r["stars"].get<int>(), r["best_place"].get<int>(),
                                               r["best_time"].get<double>()};
        return m;
    }

    // One finished race: its mission, place and time, and the kilometres it added.
    void Settle(const Json& race, double km) {
        const int uid = race["mission"];
        const int place = race["place"];
        const CommonDB::MissionData& row = CommonDB::Missions.at(static_cast<std::size_t>(uid));
        const CommonDB::BikeData& bike = CommonDB::Bikes.at(static_cast<std::size_t>(bikeId));
        Record& record = missions[uid];
        const bool firstTime = record.bestPlace == 0;

        const int stars = std::max(4 - place, 0);
        const int newStars = stars - record.stars;
        const float perStar = static_cast<float>(newStars > 0 ? row.Prize : row.PrizeAgain) / 3.0f;
        const int prize =
            static_cast<int>(std::nearbyint(perStar * static_cast<float>(newStars > 0 ? newStars : stars)));
        const int score = row.Score / place;

        const int levelBefore = CommonDB::ScoreToLevel(trophy);
        trophy += score;
        money += prize;
        if (CommonDB::ScoreToLevel(trophy) != levelBefore)
            owed += CommonDB::LevelGoldPrize(levelBefore + 1);

        milage += km;
        oil = std::max(oil - bike.EnginePerKM * static_cast<float>(km), 0.0f);
        tyre = std::max(tyre - bike.TyrePerKM * static_cast<float>(km), 0.0f);
        record.stars = std::max(record.stars, stars);
        record.bestPlace = firstTime ? place : std::min(record.bestPlace, place);
        record.bestTime = firstTime ? race["seconds"].get<double>()
                                    : std::min(record.bestTime, race["seconds"].get<double>());
    }

    void Gather() {
        gold += owed;
        owed = 0;
    }

    void ExpectIn(const Json& p, const std::string& when) const {
        SCOPED_TRACE(when);
        EXPECT_EQ(p["trophy"], trophy);
        EXPECT_EQ(p["level"], CommonDB::ScoreToLevel(trophy));
        EXPECT_EQ(p["money"], money);
        EXPECT_EQ(p["gold"], gold);
        EXPECT_EQ(p["levelup_gold_pending"], owed);
        EXPECT_NEAR(p["milage"].get<double>(), milage, 2e-3);
        const Json& bike = p["bikes"][static_cast<std::size_t>(bikeId)];
        EXPECT_NEAR(bike["milage"].get<double>(), milage, 2e-3) << "one bike rode every race";
        EXPECT_NEAR(bike["oil"].get<double>(), oil, 2e-3);
        EXPECT_NEAR(bike["tyre"].get<double>(), tyre, 2e-3);
        ASSERT_EQ(p["missions"].size(), missions.size()) << p["missions"];
        for (const Json& r : p["missions"]) {
            const Record& want = missions.at(r["uid"].get<int>());
            EXPECT_EQ(r["stars"], want.stars) << r;
            EXPECT_EQ(r["best_place"], want.bestPlace) << r;
            EXPECT_EQ(r["best_time"].get<double>(), want.bestTime) << r;
        }
    }
};

class DriveCampaign : public ::testing::Test {
protected:
    static void SetUpTestSuite() { HeadlessRace::PrepareEnvironment(); }
};

// A player at the controls: every command is expected to be done.
class Player {
public:
    explicit Player(LiveDrive& drive) : m_drive(drive) {}
    Json Do(const std::string& command) {
        Json answer = m_drive.Send(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command << "\n" << answer;
        return answer;
    }
    Json State() { return Do(R"({"do":"state"})"); }

    // From the loading screen to the end of the ending's reveal, which ends on its buttons;
    // the state at the finish, checked against the model, which settles the race.
    Json RaceToTheEnding(ProfileModel& model, bool tutorial, const std::string& what) {
        Do(R"({"do":"until","section":"MissionAction","timeout":120})");
        if (tutorial) {
            Do(R"({"do":"wait","seconds":3})");
            EXPECT_EQ(Do(R"({"do":"tap","name":"btnMain"})")["hit"], "btnMain");
        }
        Do(R"({"do":"until","race":"finished","timeout":900})");
        Json finished = State();
        const Json& race = finished["race"];
        EXPECT_EQ(race["lap"], race["laps"]) << what;
        const double km = finished["profile"]["milage"].get<double>() - m_lastMilage;
        const CommonDB::MissionData& row = CommonDB::Missions.at(race["mission"].get<std::size_t>());
        EXPECT_GT(km, 0.95 * row.Length * row.LapCount) << what << ": the laps were ridden";
        model.Settle(race, km);
        model.ExpectIn(finished["profile"], what + ", finished");
        Do(R"({"do":"wait","seconds":15})");
        model.ExpectIn(State()["profile"], what + ", after the ending's reveal: settled once");
        m_lastMilage = finished["profile"]["milage"];
        return finished;
    }

    // The ending's restart: a race that paid a prize offers 2x first (nothing without an ad
    // network), which leaves the restart button.
    void Restart() {
        const Json widgets = Do(R"({"do":"widgets"})");
        if (HasWidget(widgets, "btn2xReward"))
            Do(R"({"do":"tap","name":"btn2xReward"})");
        EXPECT_EQ(Do(R"({"do":"tap","name":"btnRestart"})")["hit"], "btnRestart");
    }

    void SetMilage(double km) { m_lastMilage = km; }

private:
    LiveDrive& m_drive;
    double m_lastMilage = 0;
};

// A new player's start: Home; the first race straight from RACE (a new player lands on the
// first mission, with the controls tutorial); back to the garage; class C's amateur list from
// the class list, one card to the right; that mission restarted from its ending until the
// level changes, which leaves the level-up gold owed. Ends on that ending.
void PlayUntilALevelUp(Player& player, ProfileModel& model) {
    player.Do(R"({"do":"until","section":"Home","timeout":30})");
    player.Do(R"({"do":"autopilot","on":true})");
    const Json fresh = player.State()["profile"];
    model = ProfileModel::From(fresh);
    ASSERT_EQ(model.missions.size(), 0u) << "a fresh profile";
    ASSERT_EQ(model.owed, 0);
    player.SetMilage(model.milage);

    player.Do(R"({"do":"tap","name":"btnRace"})");
    player.Do(R"({"do":"until","section":"SelectMission","timeout":5})");
    player.Do(R"({"do":"tap","name":"btnStart"})");
    const Json first = player.RaceToTheEnding(model, true, "the first race");
    EXPECT_EQ(first["race"]["mission"], 0);

    player.Do(R"({"do":"tap","name":"btnGoMainBase"})");
    player.Do(R"({"do":"until","section":"Home","timeout":120})");
    player.Do(R"({"do":"wait","seconds":1})");
    const Json home = player.State();
    model.ExpectIn(home["profile"], "back in the garage");
    EXPECT_EQ(HasPopup(home, "LevelUp"), model.owed > 0);

    player.Do(R"({"do":"tap","name":"btnRace"})");
    player.Do(R"({"do":"tap","name":"btnAmature","uid":0})");
    player.Do(R"({"do":"tap","name":"btnRight"})");
    player.Do(R"({"do":"wait","seconds":1})");
    player.Do(R"({"do":"tap","name":"btnStart"})");
    const Json second = player.RaceToTheEnding(model, false, "the second race");
    EXPECT_EQ(second["race"]["mission"], 1) << "the next mission";
    // Mission 1 pays at least a third of its score a race: a few restarts cross into level 2.
    for (int restart = 1; model.owed == 0 && restart <= 4 && !::testing::Test::HasFatalFailure(); ++restart) {
        player.Restart();
        const Json again = player.RaceToTheEnding(model, false, "restart " + std::to_string(restart));
        EXPECT_EQ(again["race"]["mission"], 1);
    }
    ASSERT_GT(model.owed, 0) << "no level-up";
}

TEST_F(DriveCampaign, FirstRacesSettleTheFormulasAndARestartKeepsTheOwedGold) {
    const test_support::TempFolder tmp;
    LiveDrive drive(tmp / "data");
    Player player(drive);
    ProfileModel model;
    PlayUntilALevelUp(player, model);
    if (HasFatalFailure())
        return;

    // A restart from the ending after the level-up: the owed gold is kept (it could only grow
    // by another level).
    const int owed = model.owed;
    player.Restart();
    player.RaceToTheEnding(model, false, "a restart after the level-up");
    EXPECT_GE(model.owed, owed);

    // The garage's popup pays it, once.
    player.Do(R"({"do":"tap","name":"btnGoMainBase"})");
    player.Do(R"({"do":"until","section":"Home","timeout":120})");
    player.Do(R"({"do":"until","popup":"LevelUp","timeout":2})");
    model.ExpectIn(player.State()["profile"], "in the garage, unpaid");
    player.Do(R"({"do":"tap","name":"btnGather"})");
    player.Do(R"({"do":"wait","seconds":2})");
    const Json paid = player.State();
    model.Gather();
    EXPECT_FALSE(HasPopup(paid, "LevelUp"));
    model.ExpectIn(paid["profile"], "paid");
    player.Do(R"({"do":"quit"})");
    EXPECT_EQ(drive.Finish(), 0);
}

// A quit on the ending after a level-up leaves the gold owed on the device; the next start
// pays it once. The same script played again gives the same answers, profiles included.
TEST_F(DriveCampaign, AQuitBeforeTheGaragePaysOnTheNextStartAndTheScriptRepeats) {
    const test_support::TempFolder tmp;
    ProfileModel model;
    std::vector<std::string> script;
    std::string answers;
    {
        LiveDrive drive(tmp / "data");
        Player player(drive);
        PlayUntilALevelUp(player, model);
        if (HasFatalFailure())
            return;
        player.Do(R"({"do":"quit"})");
        ASSERT_EQ(drive.Finish(), 0);
        script = drive.Sent();
        answers = drive.Out();
    }
    const DriveRun replay = RunDrive(tmp / "replay", script);
    ASSERT_EQ(replay.status, 0) << Why(replay);
    EXPECT_EQ(replay.out, answers) << "the same script, the same answers";

    const Script start = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"until","popup":"LevelUp","timeout":2})",
        R"({"do":"state"})",
        R"({"do":"tap","name":"btnGather"})",
        R"({"do":"state"})",
        R"({"do":"quit"})",
    };
    const DriveRun next = RunDrive(tmp / "data", start);
    ASSERT_EQ(next.status, 0) << Why(next);
    ASSERT_EQ(next.answers.size(), start.size()) << Why(next);
    for (const Json& a : next.answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    model.ExpectIn(next.answers[2]["profile"], "the stored profile, still owed");
    model.Gather();
    model.ExpectIn(next.answers[4]["profile"], "paid");

    const Script again = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"wait","seconds":1.5})",
        R"({"do":"state"})",
        R"({"do":"quit"})",
    };
    const DriveRun later = RunDrive(tmp / "data", again);
    ASSERT_EQ(later.answers.size(), again.size()) << Why(later);
    EXPECT_FALSE(HasPopup(later.answers[2], "LevelUp")) << "paid once";
    model.ExpectIn(later.answers[2]["profile"], "a later start");
}

} // namespace
