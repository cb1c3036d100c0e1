// A fresh preferences file, pass phrase, event recorder and debug level per test.
#pragma once

#include "common/Cipher.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "game/analytics/AnalyticsPlatform.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/host/AndroidPlugin.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr const char* PassPhrase = "analytics test phrase";

    void SetUp() override {
        temp = std::make_unique<test_support::TempFolder>();
        folder = temp->Path();
        prefsFile = folder / "prefs.json";
        engine::Prefs::Open(prefsFile);
        common::Cipher::SetPassPhrase(PassPhrase);
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        AnalyticsPlatform::Current = &events;
        AndroidPlugin::MainActivity = &host;
        debugMode = DebugMODE::DefaultDebug;
        ZorvanDebug::GameManagerDebugMode = &debugMode;
        // The run's log file goes to the test's folder; toasts are far enough apart to pass the
        // rate limit.
        engine::Paths::SetPersistentDataPath(folder);
        ZorvanDebug::Clock = [this] { return toastClock += 60.0; };
    }

    void TearDown() override {
        ZorvanDebug::GameManagerDebugMode = nullptr;
        ZorvanDebug::Clock = nullptr;
        engine::Paths::SetPersistentDataPath({});
        AndroidPlugin::MainActivity = nullptr;
        AnalyticsPlatform::Current = nullptr;
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        engine::Prefs::Close();
        temp.reset();
    }

    // What a new run sees: the preferences file read back and an empty store in memory.
    void Restart() {
        // Without the flush, changes held only in memory would be missing when the file is opened
        // again.
        engine::Prefs::Flush();
        engine::Prefs::Open(prefsFile);
        ZorvanAnalytics::AnalyticsDic = nlohmann::ordered_json::object();
        // Runs last because it loads the tags from the preferences opened above.
        ZorvanAnalytics::Initialize();
    }

    // Reads the enciphered preference instead of the dictionary in memory, so it shows what was
    // really saved. Text that is not JSON makes parse throw and fails the test.
    nlohmann::ordered_json StoredTags() const {
        return nlohmann::ordered_json::parse(
            common::Cipher::Decrypt(engine::Prefs::GetString(ZorvanAnalytics::PrefKey)));
    }

    std::unique_ptr<test_support::TempFolder> temp;
    std::filesystem::path folder;
    std::filesystem::path prefsFile;
    RecordingAnalytics events;
    RecordingHost host;
    double toastClock = 0;
    DebugMODE debugMode = DebugMODE::DefaultDebug;
};
