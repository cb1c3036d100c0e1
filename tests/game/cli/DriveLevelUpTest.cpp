// The level-up gold owed on the device, end to end through the game binary: a start pays it
// once in the garage's popup, and a later start pays nothing.
#include "tests/game/cli/DriveRun.h"
#include "tests/support/TempFolder.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

namespace {

using drive_test::DriveRun;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;

// The answers are kept whole, but the log is cut to its first 4,000 characters so that a failure
// message stays readable.
std::string Why(const DriveRun& run) {
    return "exit " + std::to_string(run.status) + "\nanswers:\n" + run.out + "\nlog:\n" +
           run.err.substr(0, 4000);
}

// Looks through the whole list of open popups and not just the last one, so a popup lying under
// another still counts as open.
bool HasPopup(const Json& state, const std::string& name) {
    for (const Json& p : state["popups"])
        if (p == name)
            return true;
    return false;
}

} // namespace

TEST(DriveLevelUp, OwedGoldIsPaidOnceByTheNextStart) {
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    // The first start creates the profile and prefs.json, which the block below loads. RunDrive
    // returns after the game has ended, so the test edits the file while no game is running on it.
    const DriveRun first =
        RunDrive(data, {R"({"do":"until","section":"Home","timeout":30})", R"({"do":"quit"})"});
    ASSERT_EQ(first.status, 0) << Why(first);

    // What a level-up in a race that was quit before the garage leaves on the device.
    {
        engine::Prefs prefs(data / "prefs.json");
        ASSERT_TRUE(prefs.Load());
        // The pass phrase has to be set before Encrypt, as the stored amount must be encrypted
        // under the one the game reads it with.
        common::Cipher::SetPassPhrase(BuildConfig::DefaultCipherPassword);
        prefs.Set("LevelUpGold", common::Cipher::Encrypt("20"));
        prefs.Save();
    }

    // The state is taken once before the popup is awaited and once after its button is tapped, so
    // answers 1 and 4 stand on either side of the payment. With 20 gold in the first, the second
    // must show 40.
    const DriveRun paid = RunDrive(data, {
                                             R"({"do":"until","section":"Home","timeout":30})",
                                             R"({"do":"state"})",
                                             R"({"do":"until","popup":"LevelUp","timeout":2})",
                                             R"({"do":"tap","name":"btnGather"})",
                                             R"({"do":"state"})",
                                             R"({"do":"quit"})",
                                         });
    ASSERT_EQ(paid.status, 0) << Why(paid);
    ASSERT_EQ(paid.answers.size(), 6u) << Why(paid);
    const Json& before = paid.answers[1]["profile"];
    EXPECT_EQ(before["levelup_gold_pending"], 20);
    EXPECT_TRUE(paid.answers[2]["ok"].get<bool>()) << paid.answers[2];
    EXPECT_TRUE(paid.answers[3]["ok"].get<bool>()) << paid.answers[3];
    const Json& after = paid.answers[4];
    EXPECT_EQ(after["profile"]["gold"].get<int>(), before["gold"].get<int>() + 20);
    EXPECT_EQ(after["profile"]["levelup_gold_pending"], 0);
    EXPECT_FALSE(HasPopup(after, "LevelUp"));

    // The wait gives a second popup time to open. Reading the state right on reaching Home could
    // come too early and pass without proving anything.
    const DriveRun again = RunDrive(data, {
                                              R"({"do":"until","section":"Home","timeout":30})",
                                              R"({"do":"wait","seconds":1.5})",
                                              R"({"do":"state"})",
                                              R"({"do":"quit"})",
                                          });
    ASSERT_EQ(again.status, 0) << Why(again);
    ASSERT_EQ(again.answers.size(), 4u) << Why(again);
    EXPECT_FALSE(HasPopup(again.answers[2], "LevelUp")) << "paid once";
    // Compared with the total seen in the run before, so this also shows that the paid gold was
    // saved when that game quit.
    EXPECT_EQ(again.answers[2]["profile"]["gold"], after["profile"]["gold"]);
    EXPECT_EQ(again.answers[2]["profile"]["levelup_gold_pending"], 0);
}
