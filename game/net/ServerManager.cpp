#include "game/net/ServerManager.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"

#include <filesystem>
#include <fstream>
#include <sstream>

ServerManager::ServerManager() : CipherPassword(BuildConfig::DefaultCipherPassword) {}

void ServerManager::Awake() {
    Me = this;
    common::Cipher::SetPassPhrase(CipherPassword);
    if (GM)
        GM->Init();
    StartCoroutine(RefreshIPAdress());
}

void ServerManager::OnDestroy() {
    if (Me == this)
        Me = nullptr;
}

engine::Routine ServerManager::RefreshIPAdress() {
    // Address refresh, server time and dictionary download need the
    // transport; offline they keep their stored values.
    co_await engine::NextFrame{};
    FindCountryCode();
    co_await engine::NextFrame{};

    if (!std::filesystem::exists(CommonDB::LocalPath())) {
        ZorvanDebug::Log("Writing CommonDB for the first time");
        try {
            WriteDeviceCopy(CommonDBInfo);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unable to write the device copy of the database: ") + e.what());
        }
    }
    // No newer file could be fetched: the stored copy is used.
    LoadCommonDB(std::nullopt);
    co_await engine::NextFrame{};
}

void ServerManager::FindCountryCode() {
    CommonDB::CountryCode = "";
}

bool ServerManager::TryLoad(const std::string& text, std::string& error) {
    try {
        CommonDB::LoadInfo(text);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string ServerManager::ReadDeviceCopy() {
    std::ifstream in(CommonDB::LocalPath(), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + CommonDB::LocalPath());
    std::stringstream text;
    text << in.rdbuf();
    return common::Cipher::Decrypt(text.str());
}

void ServerManager::WriteDeviceCopy(const std::string& text) {
    engine::WriteFileAtomically(CommonDB::LocalPath(), common::Cipher::Encrypt(text));
}

void ServerManager::LoadCommonDB(const std::optional<std::string>& strDatabase) {
    std::string error;
    bool loaded = false;
    if (strDatabase) {
        loaded = TryLoad(*strDatabase, error);
        if (loaded) {
            try {
                WriteDeviceCopy(*strDatabase);
            } catch (const std::exception& e) {
                loaded = false;
                error = e.what();
            }
        }
        if (!loaded)
            engine::Log::Error("Unable To load New Database:" + error +
                               " \nOld database will be used instead");
    }
    if (!loaded) {
        try {
            loaded = TryLoad(ReadDeviceCopy(), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!loaded)
            engine::Log::Error("Unable To load Failsafe Database:" + error +
                               " \nDefault database will be used instead");
    }
    if (!loaded) {
        loaded = TryLoad(CommonDBInfo, error);
        if (!loaded) {
            LoadingUIHidden = true;
            FatalDatabaseError = true;
            engine::Log::Error(error);
            AndroidPlugin::ShowExitMessage("Error", GameDic::tr(Dic::unexpected_error_sys));
            return;
        }
    }
    ZorvanDebug::Log("DB Load Info Done");
    Finish();
}

void ServerManager::Finish() {
    if (GM)
        GM->EnableMainObjects();
    Invoke([this] { DisableCamera(); }, 0.1f);
    LoadingUIHidden = true;
}
