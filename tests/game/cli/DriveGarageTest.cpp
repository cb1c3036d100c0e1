// The shop, the early unlock and the upgrade tab through the game binary: every press charges
// once, the profile and its queued requests agree after each step, and a restart shows the same.
#include "tests/game/cli/DriveRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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

TEST(DriveGarage, UnlockOnceBuyRefusedUpgradeAndTheSameAfterARestart) {
    const test_support::TempFolder tmp;
    // A new player: level 1, 20 gold, 1,500 oil, the Sparrow 250 (uid 0). The Kestrel 300
    // (uid 7) opens at level 2 for 5,500 oil; unlocking it a level early costs 20 gold.
    const std::vector<std::string> script = {
        R"({"do":"until","section":"Home","timeout":30})",
        R"({"do":"state"})",                                 // 1
        R"({"do":"tap","name":"btn2"})",                     // the shop
        R"({"do":"tap","name":"btnOilPrice","uid":7})",      // locked: the unlock popup
        R"({"do":"state"})",                                 // 4
        R"({"do":"tap","name":"btnUnlock","settle":false})", // a double tap
        R"({"do":"tap","name":"btnUnlock","settle":false})",
        R"({"do":"wait","seconds":1})",
        R"({"do":"state"})",                            // 8
        R"({"do":"tap","name":"btnOilPrice","uid":7})", // unlocked, but too little oil
        R"({"do":"state"})",                            // 10
        R"({"do":"key","key":"Back"})",                 // closes the exchange popup
        R"({"do":"tap","name":"btn1"})",                // back to Home
        R"({"do":"tap","name":"btnTopTabUpgrade"})",
        R"({"do":"tap","path":"Home/Left Container/Tabs/objTabUpgrade/Speed Upgrade/btnUpgrade"})",
        R"({"do":"state"})", // 15
    };
    const DriveRun run = RunDrive(tmp / "data", script);
    ASSERT_EQ(run.status, 0) << Why(run);
    ASSERT_EQ(run.answers.size(), script.size()) << Why(run);
    for (std::size_t i = 0; i < run.answers.size(); ++i)
        if (i != 6) { // the double tap's second half finds the popup fading: nothing to press
            ASSERT_TRUE(run.answers[i]["ok"].get<bool>()) << i << ": " << run.answers[i] << "\n" << Why(run);
        }
    const auto& A = run.answers;
    const int queued = A[1]["profile"]["pending_requests"].get<int>();

    EXPECT_EQ(A[4]["popups"].back(), "UnlockSooner");
    EXPECT_EQ(A[4]["profile"]["gold"], 20);

    // The second tap fell into the fade-out: one unlock, one charge, one request.
    EXPECT_EQ(A[8]["profile"]["gold"], 0);
    EXPECT_EQ(Bike(A[8], 7)["has"], 2);
    EXPECT_EQ(A[8]["profile"]["pending_requests"].get<int>(), queued + 1);

    // 1,500 oil for a 5,500 bike: the exchange opens on its oil rows, nothing is paid.
    EXPECT_EQ(A[10]["popups"].back(), "BuyGold");
    EXPECT_EQ(A[10]["profile"]["money"], 1500);
    EXPECT_EQ(Bike(A[10], 7)["has"], 2);
    EXPECT_EQ(A[10]["profile"]["bike_id"], 0);

    // Speed level 1 of the Sparrow costs 180 oil.
    EXPECT_EQ(A[15]["section"], "Home");
    EXPECT_EQ(Bike(A[15], 0)["speed"], 1);
    EXPECT_EQ(A[15]["profile"]["money"], 1320);
    EXPECT_EQ(A[15]["profile"]["pending_requests"].get<int>(), queued + 2);

    // A restart shows the same profile.
    const DriveRun again =
        RunDrive(tmp / "data", {R"({"do":"until","section":"Home","timeout":30})", R"({"do":"state"})"});
    ASSERT_EQ(again.status, 0) << Why(again);
    ASSERT_EQ(again.answers.size(), 2u) << Why(again);
    const Json& p = again.answers[1]["profile"];
    EXPECT_EQ(p["gold"], 0);
    EXPECT_EQ(p["money"], 1320);
    EXPECT_EQ(p["bike_id"], 0);
    EXPECT_EQ(Bike(again.answers[1], 7)["has"], 2);
    EXPECT_EQ(Bike(again.answers[1], 0)["speed"], 1);
}

} // namespace
