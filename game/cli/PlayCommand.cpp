// motocircuit [play]: starts the game in a window: boot scene, bootstrap (offline, on the
// device or built-in database), profile, the garage with its showcase camera, the home menu,
// until the window is closed. --headless runs the same start with no window, frames back to
// back, and prints where it got (so does a machine where no window can be made). --drive plays
// it from commands on standard input (DriveSession), headless or in the window.
#include "game/cli/Command.h"
#include "game/cli/CommandArgs.h"
#include "game/cli/DriveOutput.h"
#include "game/cli/DriveSession.h"
#include "game/cli/SdlDesktopServices.h"

#include "BuildConfig.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/analytics/AnalyticsPlatform.h"
#include "game/analytics/LocalAnalyticsLog.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/cli/GameScreens.h"
#include "game/cli/GameView.h"
#include "game/content/BuiltinContent.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/host/AndroidPlugin.h"
#include "game/host/DesktopHost.h"
#include "game/input/InputManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/WidgetExit.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

namespace {

constexpr const char* Usage =
    "usage: motocircuit [play] [--headless] [--drive] [--seconds S] [--debug LEVEL] [--screenshot FILE.png]\n"
    "       [--store CafeBazaar|Myket|GooglePlay]\n"
    "Starts the game on the built-in database (or the device copy) in a window, until the\n"
    "window is closed (or --seconds S). --headless runs the start with no window, frames back\n"
    "to back, up to the home menu (--seconds: at most, default 10) and prints where it got.\n"
    "Offline unless MOTOCIRCUIT_SERVER=HOST:PORT is set (with MOTOCIRCUIT_SERVER_KEY and\n"
    "MOTOCIRCUIT_SERVER_CA for a local server); then it also waits for the server to answer.\n"
    "--debug: the log level 0 (quiet), 1 or 2 (chatty). --screenshot: in the window, the last\n"
    "frame is saved as a PNG when the game ends.\n"
    "--drive: the game is played from commands on standard input, one JSON object a line\n"
    "({\"do\":\"state\"}, {\"do\":\"tap\",\"name\":\"btnRace\"}, ...), each answered by one JSON line on\n"
    "standard output (logs go to standard error); headless, or in the window (screenshots).\n"
    "The end of the input or {\"do\":\"quit\"} quits as a player does, everything saved.\n"
    "--store: play as the build for that store (and so its region) instead of the built-in one.\n";

// The stores this build carries a record of.
bool PlayableStore(const std::string& name) {
    const auto store = EnumStoreFromName(name);
    for (const AppStore& record : AppStore::BuildRecords())
        if (store && record.EnumStore == *store)
            return true;
    return false;
}

} // namespace

int RunPlayCommand(const CommandArgs& args, CommandIO io) {
    double seconds = 10.0;
    double debug = 0;
    bool headless = false, secondsGiven = false, drive = false;
    std::string screenshot;
    std::optional<EnumStores> store;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--drive") {
            drive = true;
        } else if (a == "--screenshot" && i + 1 < args.size() && !args[i + 1].empty()) {
            screenshot = args[++i];
        } else if (a == "--seconds" && i + 1 < args.size() && ParseNumber(args[i + 1], seconds) &&
                   seconds > 0) {
            secondsGiven = true;
            ++i;
        } else if (a == "--store" && i + 1 < args.size() && PlayableStore(args[i + 1])) {
            store = EnumStoreFromName(args[++i]);
        } else if (a == "--debug" && i + 1 < args.size() && ParseNumber(args[i + 1], debug) && debug >= 0 &&
                   debug <= 2) {
            ++i;
        } else {
            io.err << "play: unexpected argument '" << a << "'\n" << Usage;
            return ExitCode::Error;
        }
    }

    if (store)
        GameDic::EnumStoreSet = *store;

    InstallGameScreens();
    SdlDesktopServices services;
    // The host's exit and forced-upgrade dialogs end the game as the exit popup does.
    services.OnQuit = [] {
        if (WidgetExit::QuitApplication)
            WidgetExit::QuitApplication();
    };
    DesktopHost host(services);
    AndroidPlugin::MainActivity = &host;
    LocalAnalyticsLog analytics;
    AnalyticsPlatform::Current = &analytics;
    int exitCode = ExitCode::Ok;
    // The exit popup's Quit ends the game's loop; everything is saved on the way out.
    bool quit = false;
    WidgetExit::QuitApplication = [&quit] { quit = true; };
    {
        engine::World world;
        RegisterGameScenes(world, GameSetup{std::string(BuiltinCommonDBInfo()), BuildConfig::BuildNumber,
                                            static_cast<int>(debug)});
        engine::HeadlessRunner runner(world);
        // A player's game draws from the system's entropy (a new profile's name among other
        // things); --headless keeps the runner's fixed seed so that its runs repeat.
        if (!headless)
            engine::Random::SeedRandomly();
        engine::PhysicsWorld physics(world);
        physics.Install(runner.loop());
        // The window, when one can be made: the game runs in it until it is closed.
        std::unique_ptr<GameView> view;
        if (!headless) {
            InstallGarageLooks(false);
            std::string error;
            view = GameView::Open(world, runner.loop(), GameViewOptions{}, &error);
            if (view) {
                InstallRaceLooks(world, view->audioOpen());
                engine::Window& window = view->window();
                WidgetExit::QuitApplication = [&window] { window.input().RequestQuit(); };
                services.HasWindow = !drive; // a driven game must never wait on a dialog
            } else {
                RemoveGarageLooks();
                io.err << "play: no window (" << error << "); running without one\n";
            }
        }
        // The player's controls and the back key; a driven game has them headless too.
        if (view || drive) {
            engine::GameObject& controls = world.CreateObject("InputManager");
            world.DontDestroyOnLoad(&controls);
            controls.AddComponent<InputManager>();
        }
        world.scenes().LoadSceneAsync("Loading");
        if (drive) {
            DriveOutput output(io.out);
            DriveSession session(world, runner, view.get());
            session.Run(io.in, [&output](const std::string& line) { output.Write(line); });
            if (view && !screenshot.empty() && !view->loop().Screenshot(screenshot)) {
                io.err << "play: could not write " << screenshot << "\n";
                exitCode = ExitCode::Error;
            }
            services.HasWindow = false;
            view.reset();
            RemoveGarageLooks();
        } else if (view) {
            view->loop().Run({}, secondsGiven ? seconds : 0);
            if (!screenshot.empty() && !view->loop().Screenshot(screenshot)) {
                io.err << "play: could not write " << screenshot << "\n";
                exitCode = ExitCode::Error;
            }
            WidgetExit::QuitApplication = nullptr;
            services.HasWindow = false;
            view.reset();
            RemoveGarageLooks();
        } else {
            // Frames follow the wall clock, so that the server's answers arrive in game time as
            // they would on a phone; --headless runs them back to back.
            const auto started = std::chrono::steady_clock::now();
            const int maxFrames = static_cast<int>(seconds / runner.frameTime());
            auto runUntil = [&](const std::function<bool()>& done) {
                while (!done() && !quit && static_cast<int>(runner.framesRun()) < maxFrames) {
                    runner.RunFrame();
                    if (!headless)
                        std::this_thread::sleep_until(
                            started + std::chrono::duration<double>(runner.framesRun() * runner.frameTime()));
                }
                return done();
            };
            const bool home = runUntil([] {
                return GUIManager::Me && GUIManager::CurrentSectionValue() == SECTION::Home &&
                       GameManager::GameMode == Game_MODE::MainBase;
            });
            // With a server, stay until the queued requests have been answered.
            if (home && ServerManager::ServerEnabled)
                runUntil([] { return PacketManager::PacketQueue.empty(); });

            if (quit) {
                // Without a window only a host dialog ends the run (a locked account, a forced
                // upgrade).
                io.err << "play: the game was ended by a host dialog (see the log above)\n";
                exitCode = ExitCode::Error;
            } else if (ServerManager::Me && ServerManager::Me->FatalDatabaseError) {
                io.err << "play: no game database could be loaded (see the log above)\n";
                exitCode = ExitCode::Error;
            } else if (!home || !GameManager::Client) {
                io.err << "play: the game did not reach the home menu in " << seconds << " s\n";
                exitCode = ExitCode::Error;
            } else {
                const GameClient& c = *GameManager::Client;
                io.out << "Moto Circuit " << BuildConfig::BuildNumber << ": home menu reached after "
                       << world.clock().time() << " s of game time\n"
                       << "  database: " << CommonDB::Missions.size() << " missions, "
                       << CommonDB::Bikes.size() << " bikes\n"
                       << "  player:   " << c.name << ", level " << CommonDB::ScoreToLevel(c.trophy) << ", "
                       << c.money.Get() << " oil, " << c.gold.Get() << " gold\n"
                       << "  bike:     "
                       << CommonDB::Bikes.at(static_cast<std::size_t>(c.SelectedBike())).Name << "\n"
                       << "  account:  " << GameClient::MainId()
                       << " (requests waiting for the server: " << PacketManager::PacketQueue.size() << ")\n";
            }
        }
    }
    WidgetExit::QuitApplication = nullptr;
    ZorvanAnalytics::Save();
    engine::Prefs::Flush();
    AnalyticsPlatform::Current = nullptr;
    AndroidPlugin::MainActivity = nullptr;
    AndroidPlugin::Reset();
    return exitCode;
}
