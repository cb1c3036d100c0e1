// motocircuit garage [--headless --screenshot FILE.png] [--bike UID] [--size WxH] [--seconds S]:
// the garage scene "Main Base" with the showcase camera turning around a bike on the stand,
// in a window, or with --headless one frame of it saved as a PNG (drawn offscreen).
#include "game/cli/Command.h"
#include "game/cli/CommandArgs.h"

#include "BuildConfig.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/cli/GameView.h"
#include "game/content/BuiltinContent.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/MainBaseManager.h"
#include "game/mission/HeadlessRace.h"
#include "game/profile/GameClient.h"

#include <exception>
#include <memory>
#include <ostream>

namespace {

constexpr const char* Usage =
    "usage: motocircuit garage [--headless --screenshot FILE.png] [--bike UID] [--size WxH]\n"
    "                          [--seconds S] [--at S]\n"
    "Shows the garage \"Main Base\": the display stand with a bike, the showcase camera turning\n"
    "around it. In a window until it is closed (or --seconds S); with --headless, the frame\n"
    "after --at S seconds (default 3) is saved to FILE.png, drawn offscreen.\n"
    "  --bike UID   the bike on the stand (default: the new player's bike)\n"
    "  --size WxH   pixels (default 1280x720)\n";

} // namespace

// Parses the options, builds a world with no menus around one bike, then either saves a single
// frame or runs the window. The database, the client and the garage hook are global, so the order
// of setup and cleanup matters here.
int RunGarageCommand(const CommandArgs& args, CommandIO io) {
    bool headless = false;
    std::string screenshot;
    // A bike of -1 means that none was asked for, and the new profile keeps its own.
    int bike = -1, width = 1280, height = 720;
    double seconds = 0, at = 3.0;
    // An option steps over its value only when that value is valid. Otherwise it falls through to
    // the last branch, so "--size abc" is reported as an unexpected '--size' along with the usage.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--screenshot" && hasValue && !args[i + 1].empty()) {
            screenshot = args[++i];
        } else if (a == "--bike" && hasValue && ParseNumber(args[i + 1], bike) && bike >= 0) {
            ++i;
        } else if (a == "--size" && hasValue && ParseSize(args[i + 1], width, height)) {
            ++i;
        } else if (a == "--seconds" && hasValue && ParseNumber(args[i + 1], seconds) && seconds > 0) {
            ++i;
        } else if (a == "--at" && hasValue && ParseNumber(args[i + 1], at) && at >= 0 && at <= 600) {
            ++i;
        } else {
            io.err << "garage: unexpected argument '" << a << "'\n" << Usage;
            return ExitCode::Error;
        }
    }
    if (headless && screenshot.empty()) {
        io.err << "garage: --headless needs --screenshot FILE.png\n";
        return ExitCode::Error;
    }
    int code = ExitCode::Ok;
    try {
        HeadlessRace::PrepareEnvironment();
        auto client = std::make_shared<GameClient>(false);
        if (bike >= 0) {
            // The upper limit can be checked only here, against the database: with 8 bikes, 0 to 7
            // pass. Returning at this point leaves nothing to undo, as the client is not global
            // yet.
            if (bike >= static_cast<int>(CommonDB::Bikes.size())) {
                io.err << "garage: no bike " << bike << " in the database\n";
                return ExitCode::Error;
            }
            client->bike_id = bike;
        }
        GameManager::Client = client;
        GameManager::GameMode = Game_MODE::MainBase;
        {
            // This scope ends before the client is reset at the bottom, so the world and its
            // objects are destroyed while the profile still exists. The view is declared after
            // them and therefore goes first, while the loop it must unhook is still there.
            engine::World world;
            engine::HeadlessRunner runner(world, 1.0 / 60.0);
            engine::PhysicsWorld physics(world);
            physics.Install(runner.loop());
            RegisterGameScenes(world,
                               GameSetup{std::string(BuiltinCommonDBInfo()), BuildConfig::BuildNumber, 0});
            // Set before the scene is loaded, or the garage would become ready with no camera and
            // no scenery. No menu manager runs here, hence the standalone framing.
            InstallGarageLooks(true);

            GameViewOptions vo;
            vo.width = width;
            vo.height = height;
            vo.offscreen = headless;
            vo.audio = false;
            vo.title = "Moto Circuit - Main Base";
            std::string error;
            auto view = GameView::Open(world, runner.loop(), vo, &error);
            if (!view) {
                // This return bypasses the cleanup at the end of the function, so the hook and the
                // client are both cleared on the spot.
                RemoveGarageLooks();
                io.err << "garage: no " << (headless ? "offscreen surface" : "window") << ": " << error
                       << "\n";
                GameManager::Client.reset();
                return ExitCode::Error;
            }
            auto load = world.scenes().LoadSceneAsync("Main Base");
            // Loading takes several frames, and the bike can appear later than the scene, so the
            // wait covers both and gives up at the limit.
            runner.RunUntil(
                [&] { return load->isDone() && MainBaseManager::Me && MainBaseManager::Me->MyBike; }, 600);
            if (!MainBaseManager::Me) {
                io.err << "garage: the scene \"Main Base\" did not load\n";
                code = ExitCode::Error;
            } else {
                MainBaseManager::Me->ResetFromDB(client->SelectedBike());
                if (headless) {
                    // Lets the camera turn and the scene settle before the shot: the default 3
                    // seconds are 180 steps of 1/60 s.
                    runner.RunSeconds(at);
                    if (!view->loop().Screenshot(screenshot)) {
                        io.err << "garage: could not write " << screenshot << "\n";
                        code = ExitCode::Error;
                    }
                } else {
                    // A value of 0 means no time limit. The parser accepts only positive numbers,
                    // so 0 can come only from the default.
                    view->loop().Run({}, seconds);
                }
            }
            RemoveGarageLooks();
        }
    } catch (const std::exception& e) {
        // The exception may come from before or after the hook was installed; clearing it fits
        // both cases.
        RemoveGarageLooks();
        io.err << "garage: " << e.what() << "\n";
        code = ExitCode::Error;
    }
    // Reached after success, a failed load or screenshot, and an exception alike, so that no
    // profile stays behind in the global.
    GameManager::Client.reset();
    return code;
}
