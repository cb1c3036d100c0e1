// A small world for profile tests: a fresh preferences file, a pass phrase, a
// database "Default Client" row and cool-downs, a language, a fixed clock and
// a seeded random source.
#pragma once

#include "common/Cipher.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "game/core/GameClock.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/profile/GameClient.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class ProfileFixture : public ::testing::Test {
protected:
    static constexpr const char* PassPhrase = "profile test phrase";
    static constexpr int Now = 50000; // game clock, seconds

    void SetUp() override {
        temp = std::make_unique<test_support::TempFolder>();
        folder = temp->Path();
        prefsFile = folder / "prefs.json";
        engine::Prefs::Open(prefsFile);
        common::Cipher::SetPassPhrase(PassPhrase);

        CommonDB::DefaultUserRow = "Rider,0,500,20,0";
        CommonDB::AdRewardTime = 600;
        CommonDB::VidOilTime = 300;
        CommonDB::VidGoldTime = 900;
        lang.DBTexts = {{"Rider", "Racer"}};
        GameDic::Lang = &lang;
        GameClock::ServerClientTimeDifference = 0;
        GameClock::SetUnscaledTimeSource([] { return static_cast<double>(Now) + 0.75; });
        engine::Random::Seed(7);
        GameClient::DefaultClient.reset();
    }

    void TearDown() override {
        GameClient::DefaultClient.reset();
        GameDic::Lang = nullptr;
        GameClock::SetUnscaledTimeSource({});
        engine::Prefs::Close();
        temp.reset();
    }

    // What the next run sees: the preferences read back from their file.
    void ReopenPrefs() {
        engine::Prefs::Flush();
        engine::Prefs::Open(prefsFile);
    }

    static nlohmann::ordered_json StoredDocument() {
        return nlohmann::ordered_json::parse(
            common::Cipher::Decrypt(engine::Prefs::GetString(GameClient::ClientDataKey)));
    }

    std::unique_ptr<test_support::TempFolder> temp;
    std::filesystem::path folder;
    std::filesystem::path prefsFile;
    GameLang lang;
};
