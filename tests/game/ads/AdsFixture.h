// A world with the video ad manager on a scripted network, a fresh tag store and the database's
// ad settings, in the region that shows ads.
#pragma once

#include "common/Cipher.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ads/ScriptedAdNetwork.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The manager's hooks, the database settings, the region and the tag store are static, so SetUp
// writes them afresh and TearDown resets hooks, keys and tags by hand; otherwise one test's setup
// would leak into the next. Init has already run when a test body starts, but the ad systems are
// set up later by StartAds, which leaves room to script loads, consent or unit names first.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<test_support::TempFolder>();
        engine::Prefs::Open(temp->Path() / "prefs.json");
        common::Cipher::SetPassPhrase("ads test phrase");
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        GameDic::ResetToBuildDefaults();
        GameDic::Store.Region = MarketRegion::Iran;
        CommonDB::ADSystems = {ADSystem::Mediation};
        CommonDB::ExclusiveAd = false;
        CommonDB::ADSystemDelay = 2.0f;
        CommonDB::IntADSystem = ADSystem::Mediation;
        CommonDB::IntADMissionCount = 3;
        CommonDB::ADSystemData keys;
        keys.AdSystem = ADSystem::Mediation;
        keys.RewardVideo = "unit-rewarded";
        keys.Interstitial = "unit-interstitial";
        CommonDB::AdSystemKeys = {keys};
        // Shared ownership lets a test go on scripting and reading the same network that the
        // manager is using.
        network = std::make_shared<ScriptedAdNetwork>();
        VideoADManager::Network = network;
        // This hook and the next capture the fixture, so TearDown has to drop them before the
        // fixture is destroyed.
        VideoADManager::OnReward = [this](const AdRequest& r) { rewards.push_back(r); };
        VideoADManager::OnWheelVideoWatched = [this] { ++wheelSpins; };
        VideoADManager::OnConsentNeeded = nullptr;
        VideoADManager::CurReason = ADReason::None;
        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        engine::GameObject& object = world->CreateObject("VideoADManager");
        manager = &object.AddComponent<VideoADManager>();
        manager->Init();
    }

    void TearDown() override {
        // The runner was built on the world, so it goes first; the manager then goes with the
        // world while the static network and hooks are still set.
        runner.reset();
        world.reset();
        VideoADManager::Network = nullptr;
        VideoADManager::OnReward = nullptr;
        VideoADManager::OnWheelVideoWatched = nullptr;
        VideoADManager::OnConsentNeeded = nullptr;
        VideoADManager::WaitingScreen = nullptr;
        CommonDB::AdSystemKeys.clear();
        CommonDB::ADSystems.clear();
        GameDic::ResetToBuildDefaults();
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        engine::Prefs::Close();
        temp.reset();
    }

    // Set up with the stored consent and let both loads answer.
    void StartAds() {
        manager->InitADSystems();
        runner->RunFrames(3);
    }

    std::unique_ptr<test_support::TempFolder> temp;
    std::shared_ptr<ScriptedAdNetwork> network;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    // Owned by its game object in the world. A test that destroys that object must point this at
    // the new component.
    VideoADManager* manager = nullptr;
    std::vector<AdRequest> rewards;
    int wheelSpins = 0;
};
