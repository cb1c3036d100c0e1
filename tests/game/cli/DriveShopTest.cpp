// Buying, selecting, upgrading, exchanging and refilling through the game binary, on a profile
// with money to spend: each press charges once, the profile and its queued requests agree after
// each step, and a restart (which reads the saved preferences) shows the same state.
#include "tests/game/cli/DriveRun.h"
#include "tests/support/TempFolder.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using drive_test::DriveRun;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;

std::string Why(const DriveRun& run) {
    return "exit " + std::to_string(run.status) + "\nanswers:\n" + run.out + "\nlog:\n" +
           run.err.substr(0, 4000);
}

const Json& Bike(const Json& state, int uid) {
    return state["profile"]["bikes"][static_cast<std::size_t>(uid)];
}

int Queued(const Json& state) {
    return state["profile"]["pending_requests"].get<int>();
}

// A first start, then the stored profile changed as `edit` says (the device's own file).
void StartAndEdit(const std::filesystem::path& data, const std::function<void(Json&)>& edit) {
    const DriveRun first =
        RunDrive(data, {R"({"do":"until","section":"Home","timeout":30})", R"({"do":"quit"})"});
    ASSERT_EQ(first.status, 0) << Why(first);
    engine::Prefs prefs(data / "prefs.json");
    ASSERT_TRUE(prefs.Load());
    common::Cipher::SetPassPhrase(BuildConfig::DefaultCipherPassword);
    const auto stored = prefs.Get("ClientData");
    ASSERT_TRUE(stored && std::holds_alternative<std::string>(*stored));
    Json client = Json::parse(common::Cipher::Decrypt(std::get<std::string>(*stored)));
    edit(client);
    prefs.Set("ClientData", common::Cipher::Encrypt(client.dump()));
    prefs.Save();
}

std::vector<std::string> Repeat(const std::string& line, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), line);
}

TEST(DriveShop, BuySelectUpgradeToTheTopBuyForGoldUnlockAndTheSameAfterARestart) {
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    // Level 15 (5,250 trophies), 2,000 gold, 100,000 oil, on the Sparrow 250 (uid 0).
    StartAndEdit(data, [](Json& c) {
        c["trophy"] = 5250;
        c["gold"] = 2000;
        c["money"] = 100000;
    });
    std::vector<std::string> script = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"state"})",                                           // 1
        R"({"do":"tap","name":"btn2"})",                               // the shop
        R"({"do":"tap","name":"btnOilPrice","uid":7,"settle":false})", // Kestrel 300, 5,500 oil,
        R"({"do":"tap","name":"btnOilPrice","uid":7,"settle":false})", // a double tap
        R"({"do":"wait","seconds":0.5})",
        R"({"do":"state"})",                          // 6
        R"({"do":"tap","name":"btnSelect","uid":0})", // back on the Sparrow
        R"({"do":"state"})",                          // 8
        R"({"do":"tap","name":"btnSelect","uid":7})",
        R"({"do":"state"})",             // 10
        R"({"do":"tap","name":"btn1"})", // Home
        R"({"do":"tap","name":"btnTopTabUpgrade"})",
    };
    for (const char* kind : {"Speed", "Torque", "Control", "Brake"}) {
        const auto taps =
            Repeat(std::string(R"({"do":"tap","path":"Home/Left Container/Tabs/objTabUpgrade/)") + kind +
                       R"( Upgrade/btnUpgrade"})",
                   5);
        script.insert(script.end(), taps.begin(), taps.end());
    }
    script.push_back(
        R"({"do":"tap","path":"Home/Left Container/Tabs/objTabUpgrade/Speed Upgrade/btnUpgradeMax"})");
    script.push_back(R"({"do":"state"})");
    const DriveRun run = RunDrive(data, script);
    ASSERT_EQ(run.status, 0) << Why(run);
    ASSERT_EQ(run.answers.size(), script.size()) << Why(run);
    const auto& A = run.answers;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (i != 4) { // the second tap finds the price button gone: the bike is owned now
            EXPECT_TRUE(A[i]["ok"].get<bool>()) << i << ": " << A[i];
        }
    }
    const int base = Queued(A[1]);
    EXPECT_EQ(A[1]["profile"]["level"], 15);

    EXPECT_EQ(A[6]["profile"]["money"], 100000 - 5500);
    EXPECT_EQ(Bike(A[6], 7)["has"], 1);
    EXPECT_EQ(A[6]["profile"]["bike_id"], 7);
    EXPECT_EQ(Queued(A[6]), base + 1);
    EXPECT_EQ(A[8]["profile"]["bike_id"], 0);
    EXPECT_EQ(A[10]["profile"]["bike_id"], 7);
    EXPECT_EQ(A[10]["profile"]["money"], 94500);
    EXPECT_EQ(Queued(A[10]), base + 3);

    // Every kind of the Kestrel from 0 to 5: 330 + 660 + 1,200 + 2,100 + 3,300 oil each; the max
    // button only toasts.
    const Json& top = A.back();
    for (const char* kind : {"speed", "torque", "control", "brake"})
        EXPECT_EQ(Bike(top, 7)[kind], 5) << kind;
    EXPECT_EQ(top["profile"]["money"], 94500 - 4 * 7590);
    EXPECT_EQ(Queued(top), base + 3 + 20);
    EXPECT_EQ(top["toast"], "This upgrade is at its highest level.");

    // A restart reads the saved preferences: the same profile.
    const DriveRun again =
        RunDrive(data, {R"({"do":"until","section":"Home","timeout":30})", R"({"do":"state"})"});
    ASSERT_EQ(again.status, 0) << Why(again);
    ASSERT_EQ(again.answers.size(), 2u) << Why(again);
    const Json& after = again.answers[1];
    for (const char* key : {"gold", "money", "bike_id", "trophy"})
        EXPECT_EQ(after["profile"][key], top["profile"][key]) << key;
    EXPECT_EQ(after["profile"]["bikes"], top["profile"]["bikes"]);

    // The shop opens on the current bike's row: on the Meridian 900 GT's place, the Aurora 950
    // (900 gold) and the Tempest 1000 RR (level 16, 110,000 oil) follow it.
    StartAndEdit(data, [](Json& c) { c["bike_id"] = 5; });
    const std::vector<std::string> gold = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"tap","name":"btn2"})",
        R"({"do":"tap","name":"btnGoldPrice","uid":10})",
        R"({"do":"state"})",                            // 3
        R"({"do":"tap","name":"btnOilPrice","uid":9})", // locked: the unlock popup
        R"({"do":"tap","name":"btnUnlock"})",           // one level x 20 gold
        R"({"do":"state"})",                            // 6
        R"({"do":"tap","name":"btnOilPrice","uid":9})", // 110,000 oil: too little
        R"({"do":"state"})",                            // 8
    };
    const DriveRun g = RunDrive(data, gold);
    ASSERT_EQ(g.status, 0) << Why(g);
    ASSERT_EQ(g.answers.size(), gold.size()) << Why(g);
    for (const Json& a : g.answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    EXPECT_EQ(g.answers[3]["profile"]["gold"], 1100);
    EXPECT_EQ(g.answers[3]["profile"]["bike_id"], 10);
    EXPECT_EQ(Bike(g.answers[3], 10)["has"], 1);
    EXPECT_EQ(g.answers[6]["profile"]["gold"], 1080);
    EXPECT_EQ(Bike(g.answers[6], 9)["has"], 2);
    EXPECT_EQ(g.answers[8]["popups"].back(), "BuyGold");
    EXPECT_EQ(g.answers[8]["profile"]["money"], top["profile"]["money"]);
    EXPECT_EQ(Bike(g.answers[8], 9)["has"], 2);
    EXPECT_EQ(Queued(g.answers[8]), Queued(g.answers[3]) + 1);
}

TEST(DriveShop, ExchangeOnceThenRefillOilAndTyresAfterARace) {
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    const std::vector<std::string> script = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"state"})",                                      // 1
        R"({"do":"tap","name":"btnGold"})",                       // the gold shop
        R"({"do":"tap","name":"btnBuy","uid":0,"settle":false})", // 20 gold for 2,000 oil,
        R"({"do":"tap","name":"btnBuy","uid":0,"settle":false})", // twice
        R"({"do":"wait","seconds":0.5})",
        R"({"do":"state"})", // 6
        R"({"do":"autopilot","on":true})",
        R"({"do":"tap","name":"btnRace"})",
        R"({"do":"until","section":"SelectMission","timeout":5})",
        R"({"do":"tap","name":"btnStart"})",
        R"({"do":"until","section":"MissionAction","timeout":120})",
        R"({"do":"wait","seconds":3})",
        R"({"do":"tap","name":"btnMain"})",
        R"({"do":"until","race":"finished","timeout":900})",
        R"({"do":"until","section":"MissionEnding","timeout":60})",
        R"({"do":"wait","seconds":8})", // the ending reveals itself
        R"({"do":"state"})",            // 17
        R"({"do":"tap","name":"btnFillEngine"})",
        R"({"do":"tap","name":"btnBuy","settle":false})", // a double tap
        R"({"do":"tap","name":"btnBuy","settle":false})",
        R"({"do":"wait","seconds":0.5})",
        R"({"do":"state"})", // 22
        R"({"do":"tap","name":"btnFillTyre"})",
        R"({"do":"tap","name":"btnBuy"})",
        R"({"do":"state"})",                    // 25
        R"({"do":"tap","name":"btnFillTyre"})", // full now: the popup asks 0
        R"({"do":"tap","name":"btnBuy"})",
        R"({"do":"state"})", // 28
    };
    const DriveRun run = RunDrive(data, script);
    ASSERT_EQ(run.status, 0) << Why(run);
    ASSERT_EQ(run.answers.size(), script.size()) << Why(run);
    const auto& A = run.answers;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (i != 4 && i != 20) { // the second tap finds the popup fading
            EXPECT_TRUE(A[i]["ok"].get<bool>()) << i << ": " << A[i] << "\n" << Why(run);
        }
    }
    const int base = Queued(A[1]);
    EXPECT_EQ(A[6]["profile"]["gold"], 0);
    EXPECT_EQ(A[6]["profile"]["money"], 3500);
    EXPECT_EQ(Queued(A[6]), base + 1);
    // The Sparrow's refill: ceil(missing x 3,000 x 0.05) oil, paid once.
    const Json& ended = A[17];
    EXPECT_EQ(ended["section"], "MissionEnding");
    const int money = ended["profile"]["money"].get<int>();
    const double oil = Bike(ended, 0)["oil"].get<double>(), tyre = Bike(ended, 0)["tyre"].get<double>();
    ASSERT_LT(oil, 1.0);
    ASSERT_LT(tyre, 1.0);
    const int oilPrice = money - A[22]["profile"]["money"].get<int>();
    EXPECT_NEAR(oilPrice, std::ceil((1.0 - oil) * 150.0), 1.0);
    EXPECT_EQ(Bike(A[22], 0)["oil"], 1.0);
    EXPECT_EQ(Queued(A[22]), Queued(ended) + 1);
    const int tyrePrice = A[22]["profile"]["money"].get<int>() - A[25]["profile"]["money"].get<int>();
    EXPECT_NEAR(tyrePrice, std::ceil((1.0 - tyre) * 150.0), 1.0);
    EXPECT_EQ(Bike(A[25], 0)["tyre"], 1.0);
    EXPECT_EQ(Queued(A[25]), Queued(ended) + 2);
    // A refill that is no longer due charges nothing and queues nothing.
    EXPECT_EQ(A[28]["profile"]["money"], A[25]["profile"]["money"]);
    EXPECT_EQ(Queued(A[28]), Queued(A[25]));
}

} // namespace
