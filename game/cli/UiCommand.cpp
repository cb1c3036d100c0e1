// motocircuit ui --screen NAME [--lang fa|en] --screenshot FILE.png: one menu section or popup,
// by its SECTION or POPUP name, drawn offscreen with sample data and written as a PNG.
//   The race screens (MissionStarting, MissionAction, Pause) are shown over a real race of
//   --mission (default 0) a few seconds in, so that the ranking, the radar and the gauges show
//   what they show in a race; every other screen is shown by the game's own menus with the
//   default profile. The preferences and files of the run live in a temporary folder: the
//   player's own data is never touched.
#include "game/cli/Command.h"
#include "game/cli/CommandArgs.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/platform/WindowLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/MissionCameras.h"
#include "game/cli/GameScreens.h"
#include "game/cli/GameView.h"
#include "game/content/BuiltinContent.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"
#include "game/menus/MenuShell.h"
#include "game/menus/MenuWidget.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/ride/Bike.h"
#include "game/screens/missions/MissionEndingScreens.h"
#include "game/screens/missions/WidgetLoadMission.h"
#include "game/screens/missions/WidgetMissionEnding.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>

namespace {

constexpr const char* Usage =
    "usage: motocircuit ui --screen NAME [--lang fa|en] [--mission UID] [--race-seconds S] [--won N]\n"
    "                      [--size WxH]\n"
    "                      --screenshot FILE.png\n"
    "Draws one menu section or popup offscreen with sample data and writes it as a PNG.\n"
    "NAME is a section (SplashScreen, Home, MissionStarting, MissionAction, Pause, ...) or a popup\n"
    "(Exit, BuyGold, ...), or Tutorial. The race screens are shown over a race of --mission (default 0),\n"
    "S seconds after the start (default 9). MissionEnding ends that race at --place N (default 1)\n"
    "with sample lap times and shows --page 1 or 2 once its counts have run. --won N: the profile\n"
    "has all three stars on missions 0 to N-1 (mission selection then opens on the class list).\n";

std::optional<SECTION> SectionByName(const std::string& name) {
    for (int i = 1; i <= static_cast<int>(SECTION::OnlineMission); ++i)
        if (name == SectionName(static_cast<SECTION>(i)))
            return static_cast<SECTION>(i);
    return std::nullopt;
}

std::optional<POPUP> PopupByName(const std::string& name) {
    for (int i = 1; i <= static_cast<int>(POPUP::PrivacyPolicy); ++i)
        if (name == PopupName(static_cast<POPUP>(i)))
            return static_cast<POPUP>(i);
    return std::nullopt;
}

// A folder of its own for the run's preferences, removed at the end.
class ScratchData {
public:
    ScratchData() {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() / ("motocircuit-ui-" + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
        engine::Paths::SetPersistentDataPath(m_dir);
        engine::Prefs::Open(m_dir / "prefs.json");
    }
    ~ScratchData() {
        engine::Prefs::Close();
        engine::Paths::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
};

struct Options {
    std::string screen, lang = "en", file;
    int mission = 0, width = 1280, height = 720;
    int won = 0;              // missions 0 .. won-1 have three stars
    int place = 1, page = 1;  // the mission ending's finishing place and page
    double raceSeconds = 9.0; // race time before the race screens are drawn
};

bool Shoot(GameView& view, const std::string& file, CommandIO io) {
    if (view.loop().Screenshot(file))
        return true;
    io.err << "ui: could not write " << file << "\n";
    return false;
}

// The mission ending over the race: ended at o.place with sample laps, after a level-up.
bool EndRaceForShot(const Options& o, HeadlessRace& race) {
    MissionManager& manager = race.mission();
    GameClient& client = *GameManager::Client;
    client.trophy = CommonDB::LevelToScore(2) - 5;
    const CommonDB::MissionData& row = CommonDB::Missions[static_cast<std::size_t>(o.mission)];
    manager.FinishMission(MissionManager::Mission_ENDREASON::Player1st);
    manager.FinalPlayerPos = o.place;
    manager.LapTimes.clear();
    manager.TotTime = 0;
    for (int lap = 0; lap < std::max(row.LapCount, 1); ++lap) {
        manager.LapTimes.push_back(58.37f + 1.91f * static_cast<float>((lap * 7) % 3));
        manager.TotTime += manager.LapTimes.back();
    }
    if (manager.PlayerBike)
        manager.PlayerBike->Milage = row.Length * static_cast<float>(manager.LapTimes.size());
    WidgetMissionEnding* ending = nullptr;
    for (int i = 0; i < 60 * 60 && !(ending && ending->RevealFinished); ++i) {
        race.StepFrame();
        ending = GUIManager::Section<WidgetMissionEnding>();
    }
    if (!ending)
        return false;
    if (o.page == 2)
        ending->ChangePage_Clicked();
    for (int i = 0; i < 20; ++i)
        race.StepFrame();
    return true;
}

// The race screens over a race a few seconds in.
int RaceScreen(const Options& o, SECTION section, CommandIO io) {
    HeadlessRaceOptions ro;
    ro.MissionUID = o.mission;
    ro.Autopilot = true;
    ro.Seed = 7;
    HeadlessRace race(ro);
    const MissionCameraRig rig = CreateMissionCameras(race.world(), race.mission());
    race.Start();
    MissionManager& manager = race.mission();
    BindFollowCamera(manager, *rig.followCamera);
    rig.followCamera->CameraPos = CamSmoothFollowRevised::CamPos::Far;
    DressRace(race.world(), manager, rig, false, true);
    const bool tutorial = o.screen == "Tutorial";
    if (section == SECTION::MissionEnding || tutorial) {
        engine::GameObject& root = MenuShell::EnsureRoot(*GUIManager::Me);
        MissionEndingScreens::BuildInto(*GUIManager::Me, root);
        if (GameDic::Lang)
            GameDic::Lang->ApplyToInterface(root);
    }

    GameViewOptions vo;
    vo.width = o.width;
    vo.height = o.height;
    vo.offscreen = true;
    vo.audio = false;
    std::string error;
    auto view = GameView::Open(race.world(), race.runner().loop(), vo, &error);
    if (!view) {
        io.err << "ui: no offscreen surface: " << error << "\n";
        return ExitCode::Error;
    }
    auto raceFor = [&race](double seconds) {
        const double until = race.raceTime() + seconds;
        while (race.raceTime() < until && race.StepFrame()) {
        }
    };
    // The start sequence already showed the HUD; the race runs a little so that the field
    // spreads out and the light has gone.
    raceFor(section == SECTION::MissionStarting ? 1.0 : o.raceSeconds);
    if (tutorial) {
        // As on a first race: the overlay comes up and time stands still under it.
        if (manager.Tutorial)
            manager.Tutorial->SetActive(true);
        for (int i = 0; i < 60; ++i)
            race.StepFrame();
    } else if (section == SECTION::MissionEnding) {
        if (!EndRaceForShot(o, race)) {
            io.err << "ui: the mission ending did not come up\n";
            return ExitCode::Error;
        }
    } else if (section == SECTION::MissionStarting) {
        GUIManager::GoToSection(SECTION::MissionStarting, "");
        // The starting screen's backdrop fades over 5 s of game time; halfway it shows the track.
        raceFor(2.5);
    } else if (section == SECTION::Pause) {
        GUIManager::GoBacK();
        for (int i = 0; i < 60; ++i)
            race.StepFrame();
    } else {
        // The computer driver has ridden the player's bike so far; the last moments are the
        // player's own, so that the gauges show the bike's values.
        if (Bike* player = manager.PlayerBike) {
            player->AIMode = AI_MODE::Player;
            for (int i = 0; i < 30 && race.StepFrame(); ++i)
                player->BikeAxisVert = 1.0f;
        }
    }
    return Shoot(*view, o.file, io) ? ExitCode::Ok : ExitCode::Error;
}

// Every other screen, shown by the game's menus with the default profile.
int MenuScreen(const Options& o, std::optional<SECTION> section, std::optional<POPUP> popup, CommandIO io) {
    HeadlessRace::PrepareEnvironment();
    InstallGameScreens();
    GameManager::Client = std::make_shared<GameClient>(false);
    for (int uid = 0; uid < o.won && uid < static_cast<int>(GameManager::Client->missions_data.size());
         ++uid) {
        GameManager::Client->missions_data[static_cast<std::size_t>(uid)].Stars = 3;
        GameManager::Client->missions_data[static_cast<std::size_t>(uid)].BestTime = 95.5f + 7.25f * uid;
    }
    engine::World world;
    engine::HeadlessRunner runner(world);
    // The race manager knows which tracks this build has; the game manager answers for it
    // without running its start-up (no scene loads here).
    world.CreateObject("MissionManager").AddComponent<MissionManager>();
    engine::GameObject& flow = world.CreateObject("GameManager");
    flow.SetActive(false);
    GameManager::Me = &flow.AddComponent<GameManager>();
    engine::GameObject& ui = world.CreateObject("UIManager");
    ui.AddComponent<GameColors>();
    GUIManager& gui = ui.AddComponent<GUIManager>();
    GameViewOptions vo;
    vo.width = o.width;
    vo.height = o.height;
    vo.offscreen = true;
    vo.audio = false;
    std::string error;
    auto view = GameView::Open(world, runner.loop(), vo, &error);
    if (!view) {
        io.err << "ui: no offscreen surface: " << error << "\n";
        return ExitCode::Error;
    }
    runner.RunSeconds(1.0); // the splash comes up and every other screen settles hidden
    GameManager::IsOnSplashScreen = false;
    const bool chrome =
        (section && *section != SECTION::SplashScreen && *section != SECTION::LoadMission) || popup;
    if (chrome)
        gui.SetMenuChrome(true);
    // A start-up halfway, and a level-up whose gold is owed.
    gui.SplashProgress = 0.55f;
    if (popup == POPUP::LevelUp) {
        GameManager::Client->trophy = CommonDB::LevelToScore(2) + 10;
        LevelUpGoldOwed::Add(CommonDB::LevelGoldPrize(2));
    }
    gui.UpdateClientInfo();
    if (section) {
        const std::string data = *section == SECTION::BikeShop      ? "Shop"
                                 : *section == SECTION::LoadMission ? "Campagin;" + std::to_string(o.mission)
                                                                    : "";
        GUIManager::GoToSection(*section, data);
        runner.RunSeconds(0.5);
        // The loading screen is shown, not used: it starts no scene load here.
        if (auto* loading = GUIManager::Section<WidgetLoadMission>())
            loading->LoadLevel = false;
        if (gui.BottomWidget)
            gui.BottomWidget->UpdateBottomContainer();
    }
    if (popup) {
        GUIManager::GoToSection(SECTION::Home, "");
        runner.RunSeconds(0.8);
        GUIManager::ShowPopupMessage(*popup, "");
    }
    runner.RunSeconds(1.5);
    const bool ok = Shoot(*view, o.file, io);
    GameManager::Client.reset();
    GameManager::Me = nullptr;
    return ok ? ExitCode::Ok : ExitCode::Error;
}

} // namespace

int RunUiCommand(const CommandArgs& args, CommandIO io) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (a == "--screen" && value(o.screen)) {
        } else if (a == "--lang" && value(o.lang)) {
        } else if (a == "--screenshot" && value(o.file)) {
        } else if (a == "--mission" && value(text)) {
            try {
                o.mission = std::stoi(text);
            } catch (const std::exception&) {
                io.err << "ui: --mission takes a number\n" << Usage;
                return ExitCode::Error;
            }
        } else if (a == "--won" && value(text)) {
            try {
                o.won = std::stoi(text);
            } catch (const std::exception&) {
                o.won = -1;
            }
            if (o.won < 0 || o.won > 1000) {
                io.err << "ui: --won takes 0..1000\n" << Usage;
                return ExitCode::Error;
            }
        } else if ((a == "--place" || a == "--page") && value(text)) {
            int n = 0;
            try {
                n = std::stoi(text);
            } catch (const std::exception&) {
                n = -100;
            }
            if (a == "--page" ? (n != 1 && n != 2) : (n < -1 || n > 20)) {
                io.err << "ui: --page takes 1 or 2, --place -1..20\n" << Usage;
                return ExitCode::Error;
            }
            (a == "--page" ? o.page : o.place) = n;
        } else if (a == "--race-seconds" && value(text)) {
            try {
                o.raceSeconds = std::stod(text);
            } catch (const std::exception&) {
                o.raceSeconds = -1;
            }
            if (!(o.raceSeconds >= 0 && o.raceSeconds <= 600)) {
                io.err << "ui: --race-seconds takes 0..600\n" << Usage;
                return ExitCode::Error;
            }
        } else if (a == "--size" && value(text)) {
            if (!ParseSize(text, o.width, o.height, 64)) {
                io.err << "ui: --size takes WxH between 64 and 8192\n" << Usage;
                return ExitCode::Error;
            }
        } else if (a == "--help" || a == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        } else {
            io.err << "ui: unexpected argument " << a << "\n" << Usage;
            return ExitCode::Error;
        }
    }
    if (o.screen.empty() || o.file.empty()) {
        io.err << Usage;
        return ExitCode::Error;
    }
    if (o.lang != "fa" && o.lang != "en") {
        io.err << "ui: --lang is fa or en\n";
        return ExitCode::Error;
    }
    const bool tutorial = o.screen == "Tutorial";
    const std::optional<SECTION> section =
        tutorial ? std::optional<SECTION>(SECTION::MissionAction) : SectionByName(o.screen);
    const std::optional<POPUP> popup = section ? std::nullopt : PopupByName(o.screen);
    if (!section && !popup) {
        io.err << "ui: no section or popup named " << o.screen << "\n";
        return ExitCode::Error;
    }
    // Offscreen drawing needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ScratchData scratch;
    engine::Prefs::SetString(GameDic::OverrideLangKey, o.lang);
    // The language follows the preference only in builds of the World region; the ui tool
    // always shows the asked one.
    for (AppStore& store : GameDic::Stores)
        store.Region = MarketRegion::World;
    try {
        int code = ExitCode::Ok;
        if (section && (*section == SECTION::MissionStarting || *section == SECTION::MissionAction ||
                        *section == SECTION::Pause || *section == SECTION::MissionEnding))
            code = RaceScreen(o, *section, io);
        else
            code = MenuScreen(o, section, popup, io);
        if (code == ExitCode::Ok)
            io.out << "ui: " << o.screen << " (" << o.lang << ") written to " << o.file << "\n";
        return code;
    } catch (const std::exception& e) {
        io.err << "ui: " << e.what() << "\n";
        return ExitCode::Error;
    }
}
