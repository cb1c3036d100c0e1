#include "game/flow/GameManager.h"

#include "BuildConfig.h"
#include "engine/core/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/audio/AudioManager.h"
#include "game/db/CommonDB.h"
#include "game/events/EventManager.h"
#include "game/flow/MainBaseManager.h"
#include "game/flow/MainObject.h"
#include "game/host/AndroidPlugin.h"
#include "game/houseads/HouseAdLoader.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/net/NetLog.h"
#include "game/net/NetUI.h"
#include "game/net/PacketManager.h"
#include "game/net/StartMessage.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/ride/BikeRace.h"

#include <clocale>
#include <locale>
#include <nlohmann/json.hpp>

GameManager::GameManager() : Version(BuildConfig::BuildNumber) {}

void GameManager::Awake() {
    // Init may already have run (the bootstrap calls it while this object is still dormant).
    if (!Me)
        Me = this;
    InstallLowerTierHooks();
}

// Only the published instance clears the shared state; destroying any other one must not wipe a
// running game.
void GameManager::OnDestroy() {
    if (Me != this)
        return;
    ResetStatics();
}

void GameManager::ResetStatics() {
    if (Me && ZorvanDebug::GameManagerDebugMode == &Me->DebugMode)
        ZorvanDebug::GameManagerDebugMode = nullptr;
    ZorvanDebug::LogFileEnabled = false;
    Me = nullptr;
    AllDataGatheredFromServer = false;
    IsOnSplashScreen = true;
    Client.reset();
    Opponent.reset();
    MainObjects.clear();
    GameMode = Game_MODE::MainBase;
    AsyncOpMainBase.reset();
    AsyncOpMission.reset();
    LoadingStepNo = 0;
    CommonDB::AppBuildNumber = [] { return BuildConfig::BuildNumber; };
    CommonDB::OnForceUpgrade = nullptr;
    CommonDB::OnDebugSwitches = nullptr;
    CommonDB::PlayerTrophy = [] { return 0; };
    BikeRace::GameTables = nullptr;
    PacketManager::OnClientRestored = nullptr;
    VideoADManager::OnReward = nullptr;
}

void GameManager::InstallLowerTierHooks() {
    BikeRace::GameTables = []() -> const BikesIGDB* { return Me ? &Me->IGDB : nullptr; };
    // A restored profile is shown at once; the start's finishing step (sessions counted, the
    // garage loaded) has run already and is not run a second time.
    PacketManager::OnClientRestored = [] {
        if (Me && GUIManager::Me)
            GUIManager::Me->UpdateClientInfo();
    };
    // The start events keep their own manager, made when the first list arrives.
    PacketManager::OnEventsLoaded = &EventManager::Load;
    // A watched video's grant; the doubled prize is the one captured with the request.
    VideoADManager::OnReward = [](const AdRequest& request) {
        PacketManager::ShopAdReward(request.Reason, request.Reason == ADReason::X2Reward ? request.Prize : 0);
        if (request.Reason == ADReason::X2Reward && NetUI::PlayGathered)
            NetUI::PlayGathered();
    };
    InstallHostHooks();
}

void GameManager::InstallHostHooks() {
    // The host's dialogs and pages: the store of this build, the database's ids and the
    // dictionary's captions (a key without a translation shows the key, never a blank button).
    AndroidPlugin::StoreName = [] { return std::string(EnumStoreName(GameDic::Store.EnumStore)); };
    AndroidPlugin::BundleID = [] { return CommonDB::BundleID; };
    AndroidPlugin::Text = [](const char* key) {
        const auto dic = DicFromName(key);
        std::string text = dic ? GameDic::tr(*dic) : std::string();
        if (text.empty() || text.front() == '%')
            return HostFallbackText(key);
        return text;
    };
    AndroidPlugin::TelegramChannelID = [] { return CommonDB::TelegramChannelID; };
    AndroidPlugin::TelegramSupportID = [] { return CommonDB::TelegramSupportID; };
    AndroidPlugin::InstagramID = [] { return CommonDB::InstagramID; };
    AndroidPlugin::AddTag = [](const std::string& tag, int amount) { ZorvanAnalytics::AddTag(tag, amount); };
    AndroidPlugin::LogMessage = [](const std::string& message) { ZorvanDebug::Log(message); };
}

std::string GameManager::HostFallbackText(std::string_view key) {
    if (key == "sys_upgrade")
        return "Upgrade";
    if (key == "sys_continue")
        return "Continue";
    return "OK";
}

void GameManager::InstallDatabaseHooks() {
    CommonDB::AppBuildNumber = [this] { return Version; };
    CommonDB::OnForceUpgrade = [] { StartMessage::Show(START_MSG::ForceUpgrade); };
    CommonDB::OnDebugSwitches = [this] {
        // The level is only ever raised during a run, and never for a build the stores have
        // (one not newer than the release): a database from the server must not make every
        // player's game show its log.
        if (DebugMode < DebugMODE::DefaultDebug && Version > CommonDB::ReleaseVersion)
            DebugMode = DebugMODE::DefaultDebug;
        if (AdManager)
            AdManager->TestADUnits = true;
    };
    CommonDB::PlayerTrophy = [] { return Client ? Client->trophy.Get() : 0; };
}

void GameManager::Init() {
    Me = this;
    ZorvanDebug::GameManagerDebugMode = &DebugMode;
    ZorvanDebug::LogFileEnabled = true;
    InstallDatabaseHooks();
    InstallLowerTierHooks();
    GameDic::Init();
    if (!AdManager)
        AdManager = world().FindObjectOfType<VideoADManager>(true);
    if (AdManager)
        AdManager->Init();
    engine::Application::targetFrameRate = 60;
    // Every number text of the game uses "." and no grouping, whatever the device's locale.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());

    MainObjects = world().FindObjectsOfType<MainObject>(true);
    for (MainObject* mainObject : MainObjects) {
        engine::GameObject& root = mainObject->gameObject();
        if (!root.transform().parent())
            world().DontDestroyOnLoad(&root);
        if (mainObject->MyKind == MainObject::KIND::MissionManager)
            MissionTimeParent = &root;
    }
    for (MainObject* mainObject : MainObjects) {
        if (mainObject->MyKind != MainObject::KIND::ServerManager)
            mainObject->gameObject().SetActive(false);
    }
}

void GameManager::EnableMainObjects() {
    for (MainObject* mainObject : MainObjects)
        mainObject->gameObject().SetActive(true);
    // Must follow the loop, which has just switched this object on along with the rest. It stays
    // off until a race scene is ready.
    if (MissionTimeParent)
        MissionTimeParent->SetActive(false);
}

void GameManager::Start() {
    // Returning here means no profile is created and MainClientLoadFinished is never scheduled, so
    // Update cannot leave the splash screen.
    if (Version < CommonDB::MinVersion)
        return; // the loader has shown the forced-upgrade message; the splash stays
    if (Version < CommonDB::RecomandedVersion)
        StartMessage::Show(START_MSG::OptionalUpgrade);
    ZorvanDebug::Log("Game Manager Started!");

    Client = std::make_shared<GameClient>(false);
    Opponent = std::make_shared<GameClient>(false);
    const bool hadClientId = engine::Prefs::HasKey(GameClient::ClientIdKey);
    Client->LoadFromPrefs();
    QueueFirstProfileRequest(hadClientId);

    // The finalisation does not wait for the server: the request completes whenever it answers.
    Invoke([this] { MainClientLoadFinished(); }, 1.0f);
}

void GameManager::QueueFirstProfileRequest(bool hadClientId) {
    const std::string clientId = GameClient::MainId();
    if (hadClientId && clientId != "-") {
        // The id is a bearer credential for the profile: never in the log.
        ZorvanDebug::Log(std::string("Client : ") + NetLog::Mask);
        if (Client->StoredProfileUnreadable) {
            // The device copy is lost; fetch the server's before anything is pushed,
            // so the server's copy is never replaced by defaults.
            std::shared_ptr<GameClient> client = Client;
            PacketManager::ClientLoad(clientId, client.get(),
                                      [client](const std::optional<std::string>& answer) {
                                          // The server's copy has arrived (or the server has none): it is the
                                          // profile now; save it, then updates flow again. Without an answer
                                          // the hold stays, and the next start asks again.
                                          const bool noRecord = answer && *answer == "none";
                                          if (client->client_id.empty() && !noRecord)
                                              return;
                                          client->StoredProfileUnreadable = false;
                                          client->SaveToPrefs();
                                          engine::Prefs::Flush();
                                          if (client == GameManager::Client)
                                              PacketManager::ClientUpdate();
                                      });
            return;
        }
        PacketManager::ClientUpdate();
        return;
    }
    // No usable account id: ask the server for a new record.
    PacketManager::ClientNew([](const std::optional<std::string>& body) {
        try {
            if (!body)
                throw std::runtime_error("no answer");
            auto answer = nlohmann::json::parse(*body);
            GameClient::SetMainId(answer.at("client_id").get<std::string>());
            GameClient::SetMainUsername(answer.at("client_un").get<std::string>());
            GameClient::SetMainNo(std::stoi(answer.at("client_no").get<std::string>()));
        } catch (const std::exception& e) {
            ZorvanDebug::Log(std::string("Can not Create New Client: ") + e.what());
        }
    });
}

void GameManager::MainClientLoadFinished() {
    ZorvanDebug::Log("Finalizing Client Data!");
    AllDataGatheredFromServer = true;
    const auto& names = CommonDB::BikeSectionNames();
    for (std::size_t uid = 0; uid < names.size() && uid < IGDB.Bikes.size(); ++uid) {
        std::string error;
        if (!CommonDB::TryFindBikeIGDB(names[uid], IGDB.Bikes[uid], error)) {
            // A document without this bike's table: keep the built-in values and go on.
            IGDB.Bikes[uid] = BikeIGDB{};
            SthIsWrong("Bike upgrade table unusable, built-in values kept: " + error, STH_WRONG::Error);
        }
    }
    if (GUIManager::Me)
        GUIManager::Me->UpdateClientInfo();
    ZorvanAnalytics::Initialize();
    if (AdManager)
        AdManager->InitADSystems();
    if (HouseAdLoader::Me)
        HouseAdLoader::Me->Load();
    ZorvanAnalytics::AddTag("sessions", 1);
    ZorvanAnalytics::SetTag("version", Version);
    ZorvanAnalytics::SetTag("store", AndroidPlugin::StoreName());
    LoadMainBase();
    ++LoadingStepNo;
}

void GameManager::LoadMainBase() {
    // The ending and the loading screen may both ask: one load at a time.
    if (AsyncOpMainBase && !AsyncOpMainBase->isDone())
        return;
    ZorvanDebug::Log("Loading Main Base");
    AsyncOpMainBase = world().scenes().LoadSceneAsync("Main Base", engine::LoadSceneMode::Single);
    world().scenes().UnloadUnusedAssets();
}

bool GameManager::LoadMission(MissionManager::Mission_KIND missionKind, int missionUid) {
    // The ending and the loading screen may both ask: one load at a time, and the one
    // under way counts as started.
    if (AsyncOpMission && !AsyncOpMission->isDone())
        return true;
    ZorvanDebug::Log("Loading Mission");
    if (MissionManager::Me) {
        MissionManager::Me->MissionKind = missionKind;
        MissionManager::Me->MissionUID = missionUid;
    }
    PacketManager::MissionStarted(missionUid);
    if (missionUid < 0 || missionUid >= static_cast<int>(CommonDB::Missions.size())) {
        SthIsWrong("No mission with UID " + std::to_string(missionUid), STH_WRONG::Error);
        return false;
    }
    const std::string scene = "Level " + std::to_string(CommonDB::Missions[missionUid].SceneNo);
    try {
        AsyncOpMission = world().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    } catch (const std::exception& e) {
        SthIsWrong("Race scene not in this build: " + scene + " (" + e.what() + ")", STH_WRONG::Error);
        return false;
    }
    world().scenes().UnloadUnusedAssets();
    return true;
}

void GameManager::Update() {
    // The host's answers that were put off to this frame.
    AndroidPlugin::Update();
    GUIManager* gui = GUIManager::Me;
    if (!gui)
        return;
    switch (GUIManager::CurrentSectionValue()) {
    case SECTION::LoadMission:
    case SECTION::Home:
        if (AsyncOpMainBase) {
            if (AsyncOpMainBase->isDone())
                MainBaseLoadingIsDone();
            else
                gui->LoadMissionPercent = AsyncOpMainBase->progress() * 100.0f;
        } else if (AsyncOpMission) {
            if (AsyncOpMission->isDone())
                MissionLoadingIsDone();
            else
                gui->LoadMissionPercent = AsyncOpMission->progress() * 100.0f;
        }
        break;
    case SECTION::SplashScreen:
        if (AllDataGatheredFromServer && AsyncOpMainBase && AsyncOpMainBase->isDone() &&
            engine::Time::time() > 2.0) {
            IsOnSplashScreen = false;
            MainBaseLoadingIsDone();
            return;
        }
        {
            const float p = AsyncOpMainBase ? AsyncOpMainBase->progress() : 0.0f;
            gui->SplashProgress =
                p * LoadMainBaseWeight + LoadingStepWeight * static_cast<float>(LoadingStepNo);
        }
        break;
    default:
        break;
    }
}

void GameManager::MainBaseLoadingIsDone() {
    GUIManager* gui = GUIManager::Me;
    if (gui) {
        gui->SetMenuChrome(true);
        gui->SetMenuAudioListener(true);
    }
    if (MissionTimeParent)
        MissionTimeParent->SetActive(false);
    if (FirstTimeMainBase) {
        PacketManager::ClientLaterUpdate();
        PacketManager::EventLoad();
        FirstTimeMainBase = false;
    }
    GameMode = Game_MODE::MainBase;
    if (gui && gui->TopWidget)
        gui->TopWidget->Show(0.0f, "");
    if (MainBaseManager::Me)
        MainBaseManager::Me->gameObject().SetActive(true);
    AsyncOpMainBase.reset();
    if (gui) {
        gui->LoadMissionPercent = 100.0f;
        gui->GoToSection(SECTION::Home, "");
    }
    if (AudioManager::Me)
        AudioManager::Me->PlayMenuMusic();
    RefreshGraphicsQuality();
    if (MainBaseManager::Me && Client)
        MainBaseManager::Me->ResetFromDB(Client->SelectedBike());
    Invoke([this] { ShowLevelUpDialog(); }, 0.5f);
}

// The counterpart of MainBaseLoadingIsDone for a race: menu chrome and the menu's audio listener
// go off, and the mission objects go on.
void GameManager::MissionLoadingIsDone() {
    GUIManager* gui = GUIManager::Me;
    if (gui)
        gui->SetMenuChrome(false);
    // Activated before MissionStarting is called below, because the mission manager's object has
    // been asleep since the garage.
    if (MissionTimeParent)
        MissionTimeParent->SetActive(true);
    AsyncOpMission.reset();
    if (gui)
        gui->LoadMissionPercent = 100.0f;
    if (MissionManager::Me)
        MissionManager::Me->MissionStarting();
    if (AudioManager::Me)
        AudioManager::Me->PlayMissionMusic();
    if (gui)
        gui->SetMenuAudioListener(false);
    RefreshGraphicsQuality();
}

void GameManager::SthIsWrong(const std::string& strMessage, STH_WRONG) {
    ZorvanDebug::LogError(strMessage);
}

void GameManager::ShowLevelUpDialog() {
    // Only in the garage: a race started within the half second keeps the gold owed for later.
    if (LevelUpGoldOwed::Get() > 0 && GUIManager::Me && GameMode == Game_MODE::MainBase)
        GUIManager::Me->ShowPopupMessage(POPUP::LevelUp, "");
}

bool GameManager::IsModelAvailable(CHECK4 checkFor, int uid) const {
    const MissionManager* missions = MissionManager::Me;
    switch (checkFor) {
    case CHECK4::Missions:
        if (!missions || uid < 0 || uid >= static_cast<int>(CommonDB::Missions.size()))
            return false;
        // SceneNo is used as an index into TexMaps: with 12 maps, scene 11 is available and scene
        // 12 is not.
        return CommonDB::Missions[uid].SceneNo < static_cast<int>(missions->TexMaps.size());
    case CHECK4::Bikes:
        return missions && uid >= 0 && uid < static_cast<int>(missions->SampleBikeObjects.size());
    }
    return false;
}

void GameManager::RefreshGraphicsQuality() {
    const int level = engine::Prefs::GetInt("Graphics", 2);
    engine::QualitySettings::SetQualityLevel(level, true);
    // The dust effect needs level 2 or higher, so it is on at the default of 2 and off at 0 and 1.
    // It belongs to the garage, which is why MainBaseLoadingIsDone calls this method again after
    // each load.
    if (MainBaseManager::Me && MainBaseManager::Me->Dusts)
        MainBaseManager::Me->Dusts->SetActive(level > 1);
}
