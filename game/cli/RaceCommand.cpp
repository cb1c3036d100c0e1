// motocircuit race --mission UID: one race of a campaign mission.
//   In a window: the race as the player sees it (intro, traffic light, HUD, sound) with the
//   player's own controls, until the window is closed.
//   --headless: no window; the race is run with the player's bike driven by the computer
//   driver (--autopilot) or with full throttle and no steering, and the result is printed
//   as JSON. No server, no menus, no real-time pacing: the same seed gives the same output.
//   --screenshot-at SECONDS=FILE.png renders the frame at that race time offscreen.
#include "game/cli/RaceCommand.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/MissionCameras.h"
#include "game/cli/CommandArgs.h"
#include "game/cli/GameView.h"
#include "game/input/InputManager.h"
#include "game/input/MenuCalls.h"
#include "game/menus/GUIManager.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <vector>

namespace {

// Plain text kept by hand: the 0..5 of --level and the 1280x720 of --size repeat values in
// RunRaceCommand, so change both together. It goes to the normal output for --help and to the
// error output after a bad or missing argument.
constexpr const char* Usage =
    "usage: motocircuit race --mission UID [--headless] [--seed N] [--autopilot | --random-input]\n"
    "                        [--json]\n"
    "                        [--bike UID] [--level L] [--laps N] [--max-seconds S]\n"
    "                        [--screenshot-at SECONDS=FILE.png]... [--size WxH]\n"
    "                        [--seconds S] [--mouse] [--no-sound] [--no-hud]\n"
    "Without --headless: plays the race in a window with the player's own controls (the intro,\n"
    "the traffic light, then the race): tilt with the arrow keys or A/D (a gamepad's stick;\n"
    "--mouse: the mouse across the window too); the bike accelerates by itself and brakes\n"
    "while the left mouse button, Space or Down is held (\"Control\" 1: Up/W throttle,\n"
    "Down/S brake); Enter or Space skips the intro; C changes the camera; Escape is the back\n"
    "key (the pause screen; without one it ends the race); closing the window ends it.\n"
    "With --headless: runs one race with no window and prints one JSON object: mission,\n"
    "seed, finished, total_time, lap_times, final_place and one entry per bike (name, bike_uid,\n"
    "place, laps, distance_km, top_speed in km/h, recoveries, finish_time: the race time at the\n"
    "end of its last lap, null when it did not finish). The race goes on after the\n"
    "player's finish until every bike has completed its laps.\n"
    "  --seed N         the random source's seed (default 1); the same seed, the same output\n"
    "  --autopilot      the computer driver rides the player's bike (headless otherwise: full\n"
    "                   throttle, no steering)\n"
    "  --random-input   (headless) random steering and throttle, new every quarter of a second\n"
    "  --json           the object on one line (otherwise indented)\n"
    "  --bike UID       the player's bike (default: the mission's computer bike type)\n"
    "  --level L        the player's upgrade levels 0..5 (default: the mission's BotLevel)\n"
    "  --laps N         laps instead of the mission's\n"
    "  --max-seconds S  race time limit (default: 60 s plus one lap at 36 km/h per lap)\n"
    "  --screenshot-at SECONDS=FILE.png  (headless, repeatable) the frame at that race time\n"
    "                   (seconds after the start signal) as a PNG, drawn offscreen\n"
    "  --no-hud         screenshots of the world alone, without the race HUD\n"
    "  --size WxH       window or screenshot size in pixels (default 1280x720)\n"
    "  --seconds S      (window) close after S seconds\n"
    "  --screenshot FILE.png  (window) the last frame as a PNG when the race window closes\n";

// One --screenshot-at request; seconds is race time, counted from the start signal.
struct Shot {
    double seconds = 0;
    std::string file;
};

bool ParseShot(const std::string& text, Shot& shot) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq + 1 >= text.size())
        return false;
    if (!ParseNumber(text.substr(0, eq), shot.seconds) || shot.seconds < 0 || shot.seconds > 86400)
        return false;
    shot.file = text.substr(eq + 1);
    return true;
}

// The headless race with frames drawn offscreen at the asked race times.
int RunWithScreenshots(const HeadlessRaceOptions& options, std::vector<Shot> shots, int width, int height,
                       bool json, bool hud, CommandIO io) {
    // The loops below walk the list once with a single index, so it must be in time order whatever
    // the order on the command line. The stable sort keeps shots of equal time in the order they
    // were given.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot& a, const Shot& b) { return a.seconds < b.seconds; });
    HeadlessRace race(options);
    const MissionCameraRig rig = CreateMissionCameras(race.world(), race.mission());
    race.Start();
    MissionManager& manager = race.mission();
    BindFollowCamera(manager, *rig.followCamera);
    rig.followCamera->CameraPos = CamSmoothFollowRevised::CamPos::Near;
    DressRace(race.world(), manager, rig, false, hud);

    GameViewOptions vo;
    vo.width = width;
    vo.height = height;
    vo.offscreen = true;
    vo.audio = false;
    std::string error;
    // Opened on the race's own world and loop, so a screenshot shows the state the last StepFrame
    // left. Being declared after race, the view is also destroyed before it.
    auto view = GameView::Open(race.world(), race.runner().loop(), vo, &error);
    if (!view) {
        io.err << "race: no offscreen surface for screenshots: " << error << "\n";
        return ExitCode::Error;
    }
    // A file that can't be written doesn't stop the race: the later shots and the JSON still come
    // out, and only the exit code tells of the failure.
    bool ok = true;
    std::size_t next = 0;
    auto take = [&](const Shot& shot) {
        if (!view->loop().Screenshot(shot.file)) {
            io.err << "race: could not write " << shot.file << "\n";
            ok = false;
        }
    };
    // Shots already due before the first step, such as 0=start.png once the race time is 0, are
    // taken here, because the loop below looks only after a step. The 1e-9 absorbs rounding in the
    // summed time: a shot at 2 s is due at 1.9999999999 and doesn't slip to the next frame.
    while (next < shots.size() && race.raceTime() + 1e-9 >= shots[next].seconds)
        take(shots[next++]);
    while (race.StepFrame())
        while (next < shots.size() && race.raceTime() + 1e-9 >= shots[next].seconds)
            take(shots[next++]);
    // Times the race never reached still get their file, drawn from the last frame, with a note on
    // the error output. This alone doesn't make the command fail.
    for (; next < shots.size(); ++next) {
        io.err << "race: the race was over at " << race.raceTime() << " s; " << shots[next].file
               << " shows its last frame\n";
        take(shots[next]);
    }
    // The second argument is the indent: -1 puts the object on one line, 2 indents it by two
    // spaces.
    io.out << RaceResultJson(race.Result(), json ? -1 : 2) << "\n";
    return ok ? ExitCode::Ok : ExitCode::Error;
}

// The race in a window, played by the player.
int RunWindowed(const HeadlessRaceOptions& options, int width, int height, double seconds, bool mouse,
                bool sound, const std::string& screenshot, CommandIO io) {
    HeadlessRace race(options);
    engine::World& world = race.world();
    MissionManager& manager = race.mission();
    const MissionCameraRig rig = CreateMissionCameras(world, manager);
    rig.followCamera->CameraPos = CamSmoothFollowRevised::CamPos::Near;

    GameViewOptions vo;
    vo.width = width;
    vo.height = height;
    vo.audio = sound;
    vo.mouseSteering = mouse;
    std::string error;
    auto view = GameView::Open(world, race.runner().loop(), vo, &error);
    if (!view) {
        io.err << "race: no window: " << error << "\n";
        return ExitCode::Error;
    }

    // The player's controls exist only on this path; in the headless ones the race options decide
    // who drives.
    engine::GameObject& controls = world.CreateObject("InputManager");
    world.DontDestroyOnLoad(&controls);
    auto& input = controls.AddComponent<InputManager>();
    engine::Window& window = view->window();
    // Without the menus the back key ends the race.
    input.BackAction = [&window] {
        // Tested at each press, not when the action is set, so the back key follows the menus if
        // they come up later.
        if (GUIManager::Me)
            MenuCalls::GoBack();
        else
            window.input().RequestQuit();
    };

    // The intro and the start are the player's (the start button, or Enter / Space below).
    race.Prepare();
    // Sound depends on whether the view really has audio open, not on what was asked for, so this
    // must come after GameView::Open.
    DressRace(world, manager, rig, view->audioOpen(), true);

    CamSmoothFollowRevised* follow = rig.followCamera;
    // The callback runs each frame and always returns true, so it never ends the loop itself; that
    // is left to closing the window, the back key's quit request or the time limit. seconds is 0
    // unless --seconds was given, and then there is no limit.
    view->loop().Run(
        [&] {
            const engine::InputState& in = window.input();
            if (in.GetKeyDown(engine::Key::C) && follow)
                follow->NextCameraPos();
            // The mission-starting screen's start button, until the menus draw it.
            if (manager.IntroRunning &&
                (in.GetKeyDown(engine::Key::Return) || in.GetKeyDown(engine::Key::Space)))
                MissionManager::StartMission();
            return true;
        },
        seconds);
    // The view is still open after the loop ends, so the last frame can still be written. An empty
    // name means that no picture was asked for.
    if (!screenshot.empty() && !view->loop().Screenshot(screenshot)) {
        io.err << "race: could not write " << screenshot << "\n";
        return ExitCode::Error;
    }
    return ExitCode::Ok;
}

} // namespace

// Reads the arguments from left to right, checks that they fit together, then picks one of three
// runs: in a window, headless with screenshots, or plain headless. Bad arguments and exceptions
// end as a message and ExitCode::Error.
int RunRaceCommand(const CommandArgs& args, CommandIO io) {
    HeadlessRaceOptions options;
    bool haveMission = false, headless = false, json = false, mouse = false, sound = true, hud = true;
    std::vector<Shot> shots;
    std::string lastFrame;
    int width = 1280, height = 720;
    double seconds = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Must be tested before args[i + 1] is read, or an option at the end of the line would
        // read past the list.
        const bool hasValue = i + 1 < args.size();
        // Stores the option's value and steps over it only if it is a number in min..max;
        // otherwise out and i stay as they were. The failed condition then falls through to the
        // last else, so "--level 9" is reported as unexpected argument '--level'. The branches
        // with empty bodies rely on this function having done all the work.
        auto intValue = [&](int& out, int min, int max) {
            int v = 0;
            if (!hasValue || !ParseNumber(args[i + 1], v) || v < min || v > max)
                return false;
            out = v;
            ++i;
            return true;
        };
        Shot shot;
        if (a == "--help" || a == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--autopilot") {
            options.Autopilot = true;
        } else if (a == "--random-input") {
            options.RandomInput = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--mouse") {
            mouse = true;
        } else if (a == "--no-sound") {
            sound = false;
        } else if (a == "--no-hud") {
            hud = false;
        } else if (a == "--mission" && intValue(options.MissionUID, 0, 1 << 20)) {
            // A flag of its own is needed because 0 is a valid mission UID, so the number can't
            // show whether the option was given.
            haveMission = true;
        } else if (a == "--seed" && hasValue && ParseNumber(args[i + 1], options.Seed)) {
            ++i;
        } else if (a == "--bike" && intValue(options.PlayerBikeUID, 0, 1 << 20)) {
        } else if (a == "--level" && intValue(options.PlayerLevel, 0, 5)) {
        } else if (a == "--laps" && intValue(options.LapCount, 1, 100)) {
        } else if (a == "--max-seconds" && hasValue && ParseNumber(args[i + 1], options.MaxSeconds) &&
                   options.MaxSeconds > 0 && options.MaxSeconds <= 86400) {
            ++i;
        } else if (a == "--screenshot-at" && hasValue && ParseShot(args[i + 1], shot)) {
            shots.push_back(shot);
            ++i;
        } else if (a == "--screenshot" && hasValue && !args[i + 1].empty()) {
            // The index moves first, so this takes the value and leaves i on it for the loop to
            // step past.
            lastFrame = args[++i];
        } else if (a == "--size" && hasValue && ParseSize(args[i + 1], width, height)) {
            ++i;
        } else if (a == "--seconds" && hasValue && ParseNumber(args[i + 1], seconds) && seconds > 0) {
            ++i;
        } else {
            io.err << "race: unexpected argument '" << a << "'\n" << Usage;
            return ExitCode::Error;
        }
    }
    if (!haveMission) {
        io.err << "race: --mission UID is required\n" << Usage;
        return ExitCode::Error;
    }
    // Refused because the window run has no list of timed shots to work through; its own picture
    // option is --screenshot.
    if (!shots.empty() && !headless) {
        io.err << "race: --screenshot-at needs --headless\n";
        return ExitCode::Error;
    }
    // Covers the setup of the race as well as its run, since each of the three paths builds its
    // HeadlessRace inside this block.
    try {
        if (!headless)
            return RunWindowed(options, width, height, seconds, mouse, sound, lastFrame, io);
        if (!shots.empty())
            return RunWithScreenshots(options, shots, width, height, json, hud, io);
        // With no frames to draw, Run takes the race to its result in one call; the screenshot
        // path steps it frame by frame instead, to stop at the asked times.
        HeadlessRace race(options);
        const HeadlessRaceResult result = race.Run();
        io.out << RaceResultJson(result, json ? -1 : 2) << "\n";
    } catch (const std::exception& e) {
        io.err << "race: " << e.what() << "\n";
        return ExitCode::Error;
    }
    return ExitCode::Ok;
}
