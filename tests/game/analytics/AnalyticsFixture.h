// A fresh preferences file, pass phrase, event recorder and debug level per test.
#pragma once

#include "common/Cipher.h"
#include "engine/core/Prefs.h"
#include "game/analytics/AnalyticsPlatform.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/host/AndroidPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr const char* PassPhrase = "analytics test phrase";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder = std::filesystem::temp_directory_path() /
                 ("mc-analytics-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        prefsFile = folder / "prefs.json";
        engine::Prefs::Open(prefsFile);
        common::Cipher::SetPassPhrase(PassPhrase);
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        AnalyticsPlatform::Current = &events;
        AndroidPlugin::MainActivity = &host;
        debugMode = DebugMODE::DefaultDebug;
        ZorvanDebug::GameManagerDebugMode = &debugMode;
    }

    void TearDown() override {
        ZorvanDebug::GameManagerDebugMode = nullptr;
        AndroidPlugin::MainActivity = nullptr;
        AnalyticsPlatform::Current = nullptr;
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        engine::Prefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // What a new run sees: the preferences file read back and an empty store in memory.
    void Restart() {
        engine::Prefs::Flush();
        engine::Prefs::Open(prefsFile);
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        ZorvanAnalytics::Initialize();
    }

    nlohmann::ordered_json StoredTags() const {
        return nlohmann::ordered_json::parse(
            common::Cipher::Decrypt(engine::Prefs::GetString(ZorvanAnalytics::PrefKey)));
    }

    std::filesystem::path folder;
    std::filesystem::path prefsFile;
    RecordingAnalytics events;
    RecordingHost host;
    DebugMODE debugMode = DebugMODE::DefaultDebug;
};
