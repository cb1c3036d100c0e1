// motocircuit play --drive, end to end: the real binary on a fresh data folder, fed scripts.
#include "tests/game/cli/DriveRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using drive_test::DriveOptions;
using drive_test::DriveRun;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;

// Returns the first widget of that name, or null if there is none. The pointer leads into the
// given array, so the run that owns the answers must outlive it.
const Json* FindWidget(const Json& widgets, const std::string& name) {
    for (const Json& w : widgets)
        if (w["name"] == name)
            return &w;
    return nullptr;
}

// Called on failure paths to show the exit code, every answer and the first 4,000 characters of
// the log, since the game's own output goes to files in a temporary folder.
std::string Why(const DriveRun& run) {
    return "exit " + std::to_string(run.status) + "\nanswers:\n" + run.out + "\nlog:\n" +
           run.err.substr(0, 4000);
}

// From a first start to Home, then a tour of the commands that Home allows.
const std::vector<std::string> HomeTour = {
    R"({"do":"state"})",
    R"({"do":"until","section":"Home","timeout":30})",
    R"({"do":"state"})",
    R"({"do":"widgets"})",
    R"({"do":"tap","name":"btnTopTabUpgrade"})",
    R"({"do":"tap","path":"Home/Top Container/btnTopTabUpgrade","settle":false})",
    R"({"do":"tap","text":"Upgrades"})",
    R"({"do":"tap","name":"btnNoSuchButton"})",
    R"(this is not json)",
    R"([1, 2])",
    R"({"do":"fly"})",
    R"({"do":"wait","seconds":1.5})",
    R"({"do":"until","popup":"LeaderBoard","timeout":1})",
    R"({"do":"key","key":"Back"})",
    R"({"do":"tap","name":"btnRace"})",
    R"({"do":"type","name":"btnExit","text":"x"})",
    R"({"do":"screenshot","file":"never.png"})",
    R"({"do":"autopilot","on":true})",
    R"({"do":"ride","steer":0.5,"throttle":1})",
    R"({"do":"ride","steer":3})",
    R"({"do":"quit"})",
    R"({"do":"state"})", // after quit: never read
};

TEST(DriveProtocol, PlaysFromStartUpToHomeAndAnswersEveryLine) {
    const test_support::TempFolder tmp;
    const DriveRun run = RunDrive(tmp / "data", HomeTour);
    ASSERT_EQ(run.status, 0) << Why(run);
    // The tour has 22 lines and 21 answers are due: quit gets one, the state after it does not. A
    // refused or unreadable line is answered too, which keeps the index of an answer equal to the
    // index of its line in HomeTour. The checks below rely on that.
    ASSERT_EQ(run.answers.size(), HomeTour.size() - 1) << "one answer a line, none after quit\n" << Why(run);
    double last = 0;
    for (const Json& a : run.answers) {
        // The shape each answer must have: a boolean ok and a game time t, and on a refusal also
        // an error text.
        ASSERT_TRUE(a.contains("ok") && a["ok"].is_boolean()) << a;
        ASSERT_TRUE(a.contains("t") && a["t"].is_number()) << a;
        // Equal times are allowed: the first answer comes at 0.0, which is also where last starts.
        EXPECT_GE(a["t"].get<double>(), last) << "game time only goes forward";
        last = a["t"].get<double>();
        if (!a["ok"].get<bool>()) {
            ASSERT_TRUE(a.contains("error") && a["error"].is_string()) << a;
        }
    }
    const auto& A = run.answers;

    // The first state: nothing has run yet.
    EXPECT_EQ(A[0]["t"], 0.0);
    EXPECT_TRUE(A[0]["loading"].get<bool>());
    EXPECT_TRUE(A[0]["race"].is_null());

    // Home, after the splash.
    EXPECT_TRUE(A[1]["ok"].get<bool>()) << A[1];
    // waited is the time this until took. The bound lies 0.1 s under the splash's 2 s to leave
    // room for rounding and frame steps.
    EXPECT_GT(A[1]["waited"].get<double>(), 1.9) << "the splash stays at least 2 s";
    const Json& home = A[2];
    EXPECT_EQ(home["section"], "Home");
    EXPECT_EQ(home["scene"], "Main Base");
    EXPECT_FALSE(home["loading"].get<bool>());
    // No open popup is reported as an empty array and not as null, so a script can loop over the
    // list without a special case.
    EXPECT_EQ(home["popups"], Json::array());
    EXPECT_TRUE(home["race"].is_null());
    const Json& profile = home["profile"];
    // Tests that the keys are present before the values are read below: operator[] on a const JSON
    // object needs an existing key.
    for (const char* key : {"name", "level", "trophy", "xp", "gold", "money", "milage", "bike_id",
                            "levelup_gold_pending", "bikes", "missions", "tags", "pending_requests"})
        EXPECT_TRUE(profile.contains(key)) << key;
    EXPECT_EQ(profile["level"], 1);
    EXPECT_EQ(profile["levelup_gold_pending"], 0);
    EXPECT_EQ(profile["bikes"].size(), 13u) << "one per bike of the database";
    EXPECT_EQ(profile["bikes"][0]["has"], 1) << "the first bike is the player's";
    EXPECT_EQ(profile["missions"], Json::array()) << "nothing played yet";
    EXPECT_EQ(profile["tags"]["sessions"], 1);
    // RunDrive strips the MOTOCIRCUIT_ variables from the environment, so there is no server to
    // take the requests and they stay in the queue.
    EXPECT_GE(profile["pending_requests"].get<int>(), 1) << "offline, the profile requests wait";

    // The widgets of Home.
    const Json& widgets = A[3]["widgets"];
    // A null result is fatal here because the pointer is dereferenced in the lines below.
    const Json* race = FindWidget(widgets, "btnRace");
    ASSERT_NE(race, nullptr) << widgets;
    EXPECT_EQ((*race)["path"], "Home/Bottom Container/btnRace");
    EXPECT_EQ((*race)["text"], "RACE");
    EXPECT_EQ((*race)["kind"], "button");
    EXPECT_EQ((*race)["enabled"], true);
    EXPECT_TRUE((*race)["uid"].is_null());
    // The rectangle is x, y, width, height, with y counted down from the top: x is 1280 - 30 - 320
    // = 930 and y is 720 - 130 - 100 = 490.
    EXPECT_EQ((*race)["rect"], Json::parse("[930.0, 490.0, 320.0, 100.0]"))
        << "320 x 100, 30 px in from the right and 130 px up from the bottom of 1280 x 720";
    for (const char* name : {"btnClient", "btnGold", "btnOil", "btn1", "btn2", "btn3", "btn4"})
        EXPECT_NE(FindWidget(widgets, name), nullptr) << name;

    // Taps by name, by path (a single frame) and by text all press the upgrade tab (which
    // keeps the player on Home).
    for (int i : {4, 5, 6}) {
        EXPECT_TRUE(A[i]["ok"].get<bool>()) << A[i];
        EXPECT_EQ(A[i]["hit"], "btnTopTabUpgrade") << A[i];
    }
    // The tap by path carries settle:false, so its answer must come 1/60 s, about 0.0167 s, after
    // the one before it. The tolerance of 0.001 s is far below a frame, so neither zero nor two
    // frames would pass.
    EXPECT_NEAR(A[5]["t"].get<double>() - A[4]["t"].get<double>(), 1.0 / 60, 1e-3)
        << "settle:false is one frame";

    // Refusals: the game goes on.
    const std::string unknown = A[7]["error"];
    // An unknown name is refused with a list of the visible widgets, each written as its name and
    // its text in brackets, so whoever writes the script can see what could have been tapped.
    EXPECT_FALSE(A[7]["ok"].get<bool>());
    EXPECT_NE(unknown.find("btnNoSuchButton"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("btnRace (\"RACE\")"), std::string::npos) << "lists what is visible: " << unknown;
    // Three depths of bad input, each with its own message: text that does not parse, JSON that is
    // an array and not an object, and an object whose command is unknown.
    EXPECT_NE(A[8]["error"].get<std::string>().find("not JSON"), std::string::npos) << A[8];
    EXPECT_NE(A[9]["error"].get<std::string>().find("not a JSON object"), std::string::npos) << A[9];
    EXPECT_NE(A[10]["error"].get<std::string>().find("'fly'"), std::string::npos) << A[10];

    // wait runs game time; until gives up at its timeout with the state.
    EXPECT_TRUE(A[11]["ok"].get<bool>());
    // The refused line before it marks the time at which the wait began. The result may be off by
    // one frame, because game time moves in steps of 1/60 s.
    EXPECT_NEAR(A[11]["t"].get<double>() - A[10]["t"].get<double>(), 1.5, 1.0 / 60);
    EXPECT_FALSE(A[12]["ok"].get<bool>());
    // An until that times out is a refusal, but it still reports the time spent and the full
    // state, so a script can see where the game stood without asking again.
    EXPECT_NEAR(A[12]["waited"].get<double>(), 1.0, 1.0 / 60);
    EXPECT_EQ(A[12]["state"]["section"], "Home");
    EXPECT_NE(A[12]["error"].get<std::string>().find("LeaderBoard"), std::string::npos) << A[12];

    // Back on Home opens the exit popup, which covers the RACE button.
    EXPECT_TRUE(A[13]["ok"].get<bool>()) << A[13];
    // btnRace still exists, so this refusal differs from that of an unknown name: it says the
    // widget cannot be reached and again lists what can.
    EXPECT_FALSE(A[14]["ok"].get<bool>());
    const std::string covered = A[14]["error"];
    EXPECT_NE(covered.find("hidden, covered"), std::string::npos) << covered;
    EXPECT_NE(covered.find("btnExit"), std::string::npos) << "the popup's buttons are visible: " << covered;
    // btnExit is visible at this point, so the refusal is about its kind: it is a button and takes
    // no text.
    EXPECT_NE(A[15]["error"].get<std::string>().find("not a text field"), std::string::npos) << A[15];

    // Headless there is nothing to take a screenshot of.
    EXPECT_FALSE(A[16]["ok"].get<bool>());
    // Autopilot and ride are accepted although no race is running. A steer value of 3 is refused
    // and not clamped to 1.
    EXPECT_TRUE(A[17]["ok"].get<bool>()) << A[17];
    EXPECT_TRUE(A[18]["ok"].get<bool>()) << A[18];
    EXPECT_FALSE(A[19]["ok"].get<bool>()) << "steer beyond 1";
    EXPECT_TRUE(A[20]["ok"].get<bool>()) << A[20];
}

TEST(DriveProtocol, TheSameScriptGivesTheSameAnswers) {
    const test_support::TempFolder tmp;
    // Each run gets its own data folder, so both are first starts. In a shared folder the second
    // would load the stored profile and count session 2.
    const DriveRun a = RunDrive(tmp / "a", HomeTour);
    const DriveRun b = RunDrive(tmp / "b", HomeTour);
    ASSERT_EQ(a.status, 0) << Why(a);
    // Compares the raw output text, times included, so an answer that depended on the real clock
    // or on an unseeded random number would fail here.
    EXPECT_EQ(a.out, b.out);
}

// Four starts share one data folder, and each adds one to the stored session count. A start can
// only show the next number if the game before it saved on its way out, so the counts 1, 2 and 4
// check the three ways of quitting.
TEST(DriveProtocol, QuittingSavesAsAPlayerDoes) {
    const test_support::TempFolder tmp;
    const std::vector<std::string> toHome = {R"({"do":"until","section":"Home"})", R"({"do":"state"})"};
    // Quit by command, by the end of the input, and by the exit popup's button.
    std::vector<std::string> first = toHome;
    first.push_back(R"({"do":"quit"})");
    const DriveRun one = RunDrive(tmp / "data", first);
    ASSERT_EQ(one.status, 0) << Why(one);
    ASSERT_EQ(one.answers.size(), 3u) << Why(one);
    const Json profile = one.answers[1]["profile"];
    EXPECT_EQ(profile["tags"]["sessions"], 1);
    // The profile must have reached the disk by the time the process has ended.
    EXPECT_NE(test_support::ReadFile(tmp / "data" / "prefs.json").find("ClientData"), std::string::npos);

    // This script has no quit: the end of its input ends the game, which must still exit with 0
    // and save.
    const DriveRun two = RunDrive(tmp / "data", toHome);
    ASSERT_EQ(two.status, 0) << Why(two);
    ASSERT_EQ(two.answers.size(), 2u) << Why(two);
    EXPECT_EQ(two.answers[1]["profile"]["name"], profile["name"]) << "the stored profile";
    // Session 2 shows that the quit command saved session 1.
    EXPECT_EQ(two.answers[1]["profile"]["tags"]["sessions"], 2);

    std::vector<std::string> third = toHome;
    // The state after the tap is a probe. Six lines are sent and five answers are due, because the
    // exit button must end the game before the sixth line is read.
    third.insert(third.end(), {R"({"do":"key","key":"Back"})", R"({"do":"until","popup":"Exit"})",
                               R"({"do":"tap","name":"btnExit"})", R"({"do":"state"})"});
    const DriveRun three = RunDrive(tmp / "data", third);
    ASSERT_EQ(three.status, 0) << Why(three);
    ASSERT_EQ(three.answers.size(), 5u) << "the exit button quits: nothing read after it\n" << Why(three);
    EXPECT_EQ(three.answers[4]["hit"], "btnExit");
    const DriveRun four = RunDrive(tmp / "data", toHome);
    ASSERT_EQ(four.answers.size(), 2u) << Why(four);
    // The fourth start counts session 4, so both the end of input in the second run and the exit
    // button in the third saved the profile.
    EXPECT_EQ(four.answers[1]["profile"]["tags"]["sessions"], 4);
}

// A new player's first race: RACE on Home opens class C's amateur missions with the first one
// centred, its start goes through the loading screen to the race, where the controls tutorial
// holds the start until it is dismissed; then the autopilot rides the race to the end.
TEST(DriveProtocol, AnAutopilotRaceFromHomeToTheEnding) {
    const test_support::TempFolder tmp;
    // Autopilot is switched on once, on Home, and must stay on through mission selection and
    // loading, since nothing later in the script turns it on or steers.
    const std::vector<std::string> script = {
        R"({"do":"until","section":"Home"})",
        R"({"do":"autopilot","on":true})",
        R"({"do":"tap","name":"btnRace"})",
        R"({"do":"until","section":"SelectMission","timeout":5})",
        R"({"do":"tap","name":"btnStart"})",
        R"({"do":"until","section":"MissionAction","timeout":120})",
        R"({"do":"wait","seconds":3})",
        R"({"do":"state"})",
        R"({"do":"tap","name":"btnMain"})",
        R"({"do":"until","race":"racing","timeout":120})",
        R"({"do":"state"})",
        R"({"do":"until","race":"finished","timeout":900})",
        R"({"do":"state"})",
    };
    const DriveRun run = RunDrive(tmp / "data", script);
    ASSERT_EQ(run.status, 0) << Why(run);
    ASSERT_EQ(run.answers.size(), script.size()) << Why(run);
    // An until that runs into its timeout answers ok false, so this loop also proves that every
    // section and race phase was reached in time.
    for (const Json& a : run.answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;
    // Taken 3 s after the race section opened and before btnMain is tapped. The phase must still
    // be countdown then, and the tap is what lets the start go ahead.
    const Json& held = run.answers[7];
    EXPECT_EQ(held["race"]["phase"], "countdown") << "the tutorial holds the start\n" << held;
    EXPECT_EQ(run.answers[8]["hit"], "btnMain");
    const Json& racing = run.answers[10];
    EXPECT_EQ(racing["race"]["phase"], "racing");
    // Missions count from 0 but laps from 1, so the first lap of the first mission reads mission
    // 0, lap 1.
    EXPECT_EQ(racing["race"]["mission"], 0) << racing;
    EXPECT_EQ(racing["race"]["lap"], 1);
    const Json& finished = run.answers[12];
    EXPECT_EQ(finished["race"]["phase"], "finished");
    // The place is checked from below only, as the test is about reaching the ending and not about
    // how well the autopilot rides.
    EXPECT_GE(finished["race"]["place"].get<int>(), 1);
    // At the finish the lap stays at the last one and does not move on to laps + 1.
    EXPECT_EQ(finished["race"]["lap"], finished["race"]["laps"]);
}

TEST(DriveProtocol, InAWindowAScreenshotIsTheNextFrame) {
    const test_support::TempFolder tmp;
    const std::filesystem::path shot = tmp / "home.png";
    DriveOptions window;
    window.headless = false;
    // Mesa's threads and LeakSanitizer do not mix (tests/support/MesaSanitizerOptions.cpp).
    const char* asan = std::getenv("ASAN_OPTIONS");
    // RunDrive drops an inherited variable when an extra has the same name, so the test's own
    // ASAN_OPTIONS must be copied in or they would be lost. detect_leaks=0 goes last because a
    // later option overrides an earlier one: abort_on_error=1 becomes
    // abort_on_error=1:detect_leaks=0. If the variable is unset, detect_leaks=0 stands alone.
    window.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                  std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
    // The screenshot path is absolute, so it does not depend on the folder the game runs in. The
    // end of the input closes the game.
    const DriveRun run = RunDrive(
        tmp / "data",
        {R"({"do":"until","section":"Home"})", R"({"do":"screenshot","file":")" + shot.string() + R"("})"},
        window);
    ASSERT_EQ(run.status, 0) << Why(run);
    ASSERT_EQ(run.answers.size(), 2u) << Why(run);
    EXPECT_TRUE(run.answers[1]["ok"].get<bool>()) << run.answers[1];
    EXPECT_EQ(run.answers[1]["file"], shot.string());
    const std::string png = test_support::ReadFile(shot);
    // The size check is fatal since substr throws when it starts past the end of the text. A PNG
    // file begins with one non-text byte followed by the letters PNG, hence the offset of 1.
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

} // namespace
