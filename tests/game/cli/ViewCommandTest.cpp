// The commands that draw: a headless race with screenshots (same result as without, real PNG
// frames), the garage's frame, and their argument checks.
#include "game/cli/Command.h"
#include "game/cli/RaceCommand.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/World.h"
#include "game/cli/GameView.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"
#include "game/visuals/BikeVisual.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Holds what a caller of a command can observe: its exit code and the full text of both output
// streams.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Runs a command in this process on string streams. The input is empty, so a command that reads it
// meets end of file at once and cannot wait for a user.
Outcome Invoke(int (*command)(const CommandArgs&, CommandIO), const CommandArgs& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = command(args, CommandIO{in, out, err});
    return {code, out.str(), err.str()};
}

class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these variables when its video and audio start, so they are set before a test
        // body runs a command. The last argument, 1, replaces a value already in the environment,
        // so a developer's own display or sound setting does not decide the result.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Width, height and the average brightness of a PNG; 0 x 0 when it cannot be read.
    struct Png {
        // The zero defaults are the failure result, so an unreadable frame fails the size checks
        // that follow a Read.
        int width = 0, height = 0;
        double mean = 0;
    };
    static Png Read(const std::filesystem::path& file) {
        Png p;
        int n = 0;
        // The last argument asks for three channels whatever the file stores. The buffer is then
        // width × height × 3 bytes and alpha never enters the mean; n only receives the file's own
        // channel count.
        unsigned char* px = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 3);
        if (!px)
            return {};
        double sum = 0;
        for (int i = 0; i < p.width * p.height * 3; ++i)
            sum += px[i];
        // The mean is on the 0 to 255 scale of one colour byte, and the 3.0 makes the division
        // floating point.
        p.mean = sum / (p.width * p.height * 3.0);
        stbi_image_free(px);
        return p;
    }

    test_support::TempFolder dir;
};

TEST_F(ViewCommands, ScreenshotsOfAHeadlessRaceLeaveItsResultAsItWas) {
    const CommandArgs race = {"--mission", "0", "--headless", "--autopilot", "--json", "--laps", "1"};
    const Outcome plain = Invoke(RunRaceCommand, race);
    ASSERT_EQ(plain.code, 0) << plain.err;

    CommandArgs shots = race;
    // The paths are built at run time and this list holds plain literals, so two empty strings
    // keep the places of the option values until they are filled in below.
    for (const char* a : {"--screenshot-at", "", "--screenshot-at", "", "--size", "320x180"})
        shots.push_back(a);
    // Six items were appended, so the first value sits 5 from the end and the second 3 from the
    // end. Adding an option to the list above shifts both offsets.
    shots[shots.size() - 5] = "0.5=" + (dir / "a.png").string();
    shots[shots.size() - 3] = "3=" + (dir / "b.png").string();
    const Outcome drawn = Invoke(RunRaceCommand, shots);
    // A machine that cannot draw offscreen skips the test. Any other failure goes on to the
    // assertion below and is reported as one.
    if (drawn.code != 0 && drawn.err.find("no offscreen surface") != std::string::npos)
        GTEST_SKIP() << drawn.err;
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    // Both runs must print the same JSON, so the race has to be repeatable and the screenshots may
    // add nothing to standard output.
    EXPECT_EQ(drawn.out, plain.out) << "watching a race does not change it";
    for (const char* name : {"a.png", "b.png"}) {
        const Png png = Read(dir / name);
        EXPECT_EQ(png.width, 320) << name;
        EXPECT_EQ(png.height, 180) << name;
        // The right size alone would also pass for a frame that was never drawn, hence the
        // brightness check.
        EXPECT_GT(png.mean, 20) << name << ": not a black frame";
    }
}

TEST_F(ViewCommands, TheGarageSavesAFrameOfTheStand) {
    const Outcome o = Invoke(RunGarageCommand, {"--headless", "--screenshot", (dir / "garage.png").string(),
                                                "--size", "320x180", "--at", "1"});
    // Same skip as for the race: only a missing offscreen surface is excused.
    if (o.code != 0 && o.err.find("no offscreen surface") != std::string::npos)
        GTEST_SKIP() << o.err;
    ASSERT_EQ(o.code, 0) << o.err;
    const Png png = Read(dir / "garage.png");
    EXPECT_EQ(png.width, 320);
    // The threshold is half the one used for the race frames, which is still enough to tell the
    // frame from a black one.
    EXPECT_GT(png.mean, 10);
}

TEST_F(ViewCommands, TheWindowedRaceAndGarageRunUntilTheirTimeIsUp) {
    // SDL_VIDEODRIVER=offscreen: the window is real to the game, with nobody watching.
    const Outcome race =
        Invoke(RunRaceCommand, {"--mission", "0", "--seconds", "1", "--no-sound", "--size", "320x180"});
    // Neither call passes --headless, so the time limit is what ends the run. A command that
    // ignored --seconds would hang here instead of failing.
    EXPECT_EQ(race.code, ExitCode::Ok) << race.err;
    const Outcome garage = Invoke(RunGarageCommand, {"--seconds", "0.5", "--size", "320x180"});
    EXPECT_EQ(garage.code, ExitCode::Ok) << garage.err;
}

// A race the game's own flow prepares (the menus' load-mission screen) gets its cameras before
// the preparation and its looks once the field is on the grid; a restart dresses the new field.
TEST(RaceLooks, CamerasComeFirstThenEachFieldIsDressed) {
    HeadlessRaceOptions options;
    options.MissionUID = 0;
    HeadlessRace race(options);
    // The looks are installed on the world before its first frame, and the race is not started
    // until the cameras have been checked.
    InstallRaceLooks(race.world(), false);
    race.runner().RunFrame();
    MissionManager& manager = race.mission();
    ASSERT_NE(manager.IntroCamera, nullptr) << "the intro camera is there before the race is prepared";
    ASSERT_NE(manager.PlayerCamera, nullptr);
    race.Start();
    race.StepFrame();
    EXPECT_NE(race.world().Find("TrackScenery"), nullptr);
    // An empty field would let the loop below pass without checking a single bike.
    ASSERT_FALSE(manager.Bikes.empty());
    for (Bike* bike : manager.Bikes)
        EXPECT_NE(bike->GetComponent<BikeVisual>(), nullptr) << bike->Name;
    // A second frame gives the dressing a chance to run again. Two visuals on one bike would make
    // the count larger than the number of bikes.
    race.StepFrame();
    EXPECT_EQ(race.world().FindObjectsOfType<BikeVisual>().size(), manager.Bikes.size()) << "dressed once";
}

TEST_F(ViewCommands, BadArgumentsAreRefusedWithUsage) {
    // The --screenshot-at rows break its seconds=path form in turn: no equals sign, no time, a
    // time that is not a number, a negative time and no path. --size is refused for 10x10 as well
    // as for a word.
    struct Case {
        int (*command)(const CommandArgs&, CommandIO);
        CommandArgs args;
    } cases[] = {
        {RunRaceCommand, {"--mission", "0", "--screenshot-at", "4=a.png"}}, // needs --headless
        {RunRaceCommand, {"--mission", "0", "--headless", "--screenshot-at", "4"}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--screenshot-at", "=a.png"}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--screenshot-at", "x=a.png"}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--screenshot-at", "-1=a.png"}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--screenshot-at", "4="}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--size", "10x10"}},
        {RunRaceCommand, {"--mission", "0", "--headless", "--size", "wide"}},
        {RunGarageCommand, {"--headless"}}, // nothing to save
        {RunGarageCommand, {"--screenshot"}},
        {RunGarageCommand, {"--bike", "-3"}},
        {RunGarageCommand, {"--fly"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        // Names the failing row by its whole command line, since the checks below are the same for
        // all rows.
        SCOPED_TRACE(joined);
        const Outcome o = Invoke(c.command, c.args);
        // A refusal has three parts: the error code, a reason on the error stream, and an empty
        // output stream, so a reader of the output never gets half a result.
        EXPECT_EQ(o.code, ExitCode::Error);
        EXPECT_FALSE(o.err.empty());
        EXPECT_TRUE(o.out.empty());
    }
    const Outcome noBike =
        Invoke(RunGarageCommand, {"--headless", "--screenshot", (dir / "x.png").string(), "--bike", "99"});
    // Unlike -3 above, 99 is a well-formed number that matches no bike. The message must name it,
    // and no image may be left behind.
    EXPECT_EQ(noBike.code, ExitCode::Error);
    EXPECT_NE(noBike.err.find("no bike 99"), std::string::npos) << noBike.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

} // namespace
