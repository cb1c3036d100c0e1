// A whole game start, headless: a fresh data folder and preference file, a
// world with the game's scenes, a recording host and analytics.
#pragma once

#include "common/Cipher.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/content/BuiltinContent.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The data folder and the preferences last for the whole test, while the world and the game's
// statics are rebuilt by each Start. A test edits `database` or the folder first, calls Start,
// then runs frames with RunToHome; a second Start acts as a relaunch on the same device.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp = std::make_unique<test_support::TempFolder>();
        m_dir = m_temp->Path();
        engine::Paths::SetPersistentDataPath(m_dir);
        engine::Prefs::Open(m_dir / "prefs.json");
        common::Cipher::SetPassPhrase("flow test pass");
        AndroidPlugin::MainActivity = &host;
        AnalyticsPlatform::Current = &analytics;
        database = std::string(BuiltinCommonDBInfo());
    }
    void TearDown() override {
        // Stop flushes the preferences, so it has to run before they are closed and before the
        // folder that holds their file is removed.
        Stop();
        AnalyticsPlatform::Current = nullptr;
        AndroidPlugin::MainActivity = nullptr;
        engine::Prefs::Close();
        engine::Paths::SetPersistentDataPath({});
        m_temp.reset();
    }

    // Starts the game from the boot scene; `version` is the app's build number.
    void Start(int version = 100, int debug = 0) {
        Stop();
        // These statics outlive a world. Without the clear, CountExact and CountPackets would also
        // count the requests of the previous run.
        PacketManager::PacketQueue.clear();
        CommonDB::ResetToBuiltIns();
        GameClient::DefaultClient.reset();
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        world = std::make_unique<engine::World>();
        RegisterGameScenes(*world, GameSetup{database, version, debug});
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        world->scenes().LoadSceneAsync("Loading");
    }
    // Ends the run as the app would at quit: the world goes, the preferences are written.
    void Stop() {
        // The runner was built on the world and must go before it. On the first Start both
        // pointers are still empty and the resets do nothing.
        runner.reset();
        world.reset();
        GameManager::ResetStatics();
        GameDic::Lang = nullptr;
        engine::Prefs::Flush();
    }
    bool RunToHome(double maxSeconds = 10.0) {
        // The limit is given as 60 steps a second: 10.0 becomes 600, 3.0 becomes 180. The result
        // is false when the garage is not reached within it, which some tests expect.
        return runner->RunUntil(
            [] {
                return GUIManager::Me && GUIManager::CurrentSectionValue() == SECTION::Home &&
                       GameManager::GameMode == Game_MODE::MainBase;
            },
            static_cast<int>(maxSeconds * 60));
    }
    // Requests to exactly this path.
    int CountExact(const std::string& kind, const std::string& url) const {
        int n = 0;
        for (const Packet& p : PacketManager::PacketQueue)
            n += p.Kind == kind && p.Url == url;
        return n;
    }
    double Now() const { return world->clock().time(); }

    int CountPackets(const std::string& kind, const std::string& urlPrefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "client_id/" counts "client_id/abc123" but not "client".
        for (const Packet& p : PacketManager::PacketQueue)
            n += p.Kind == kind && p.Url.rfind(urlPrefix, 0) == 0;
        return n;
    }

    std::unique_ptr<test_support::TempFolder> m_temp;
    std::filesystem::path m_dir;
    std::string database;
    RecordingHost host;
    RecordingAnalytics analytics;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
};
