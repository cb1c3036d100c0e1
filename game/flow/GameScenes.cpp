#include "game/flow/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoadContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ads/VideoADManager.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Loading.h"
#include "game/flow/MainBaseManager.h"
#include "game/flow/MainObject.h"
#include "game/houseads/HouseAdLoader.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"
#include "game/mission/MissionManager.h"
#include "game/mission/RaceScenes.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/settings/GameSettings.h"

void RegisterGameScenes(engine::World& world, const GameSetup& setup) {
    engine::SceneManager& scenes = world.scenes();

    scenes.RegisterScene("Loading", [](engine::SceneLoadContext& ctx) {
        ctx.CreateObject("Loading").AddComponent<Loading>();
    });

    scenes.RegisterScene("GUI", [setup](engine::SceneLoadContext& ctx) {
        // The bootstrap object comes first: its creation sets up the game manager.
        engine::GameObject& server = ctx.CreateObject("ServerManager");
        engine::GameObject& game = ctx.CreateObject("GameManager");
        engine::GameObject& ui = ctx.CreateObject("UIManager");
        engine::GameObject& mission = ctx.CreateObject("MissionManager");
        engine::GameObject& ads = ctx.CreateObject("VideoADManager");

        server.AddComponent<MainObject>(MainObject::KIND::ServerManager);
        server.AddComponent<PacketManager>();
        auto& bootstrap = server.AddComponent<ServerManager>();
        bootstrap.CommonDBInfo = setup.BuiltinDatabase;

        game.AddComponent<MainObject>(MainObject::KIND::GameManager);
        auto& manager = game.AddComponent<GameManager>();
        manager.Version = setup.Version;
        manager.DebugMode = static_cast<DebugMODE>(setup.DebugLevel);
        bootstrap.GM = &manager;

        ui.AddComponent<MainObject>(MainObject::KIND::UIManager);
        ui.AddComponent<GUIManager>();
        ui.AddComponent<GameColors>();
        // The settings registry comes before the audio manager, which reads the volumes at start.
        GameSettings::InstallDefaults(ui);
        ui.AddComponent<AudioManager>();

        mission.AddComponent<MainObject>(MainObject::KIND::MissionManager);
        mission.AddComponent<MissionManager>();

        ads.AddComponent<MainObject>(MainObject::KIND::Generic);
        manager.AdManager = &ads.AddComponent<VideoADManager>();
        // House ads are this build's ad network, unless one was chosen before (a scripted one).
        auto& houseAds = ads.AddComponent<HouseAdLoader>();
        if (!VideoADManager::Network)
            VideoADManager::Network = houseAds.Network;
    });

    scenes.RegisterScene("Main Base", [](engine::SceneLoadContext& ctx) {
        engine::GameObject& base = ctx.CreateObject("MainBase");
        auto& manager = base.AddComponent<MainBaseManager>();
        engine::GameObject& dusts = ctx.CreateObject("Dusts", &base);
        manager.Dusts = &dusts;
        // The display stand's top, where the bike stands and the showcase camera looks.
        engine::GameObject& stand = ctx.CreateObject("PromoTarget", &base);
        stand.transform().SetLocalPosition({0.0f, 0.25f, 0.0f});
        manager.Stand = &stand.transform();
        // The garage's stand, lights and display bike are built in steps, one per frame.
        ctx.AddStep([] {});
        ctx.AddStep([] {});
    });

    RegisterRaceScenes(world);
}
