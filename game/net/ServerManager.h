// The bootstrap component of the scene "GUI": created first, it sets up the
// game manager and runs the start-up routine that brings the server address,
// the clock, the dictionary and the game database up to date, each with a
// local fall-back, then loads the database and switches the game's main
// objects on. Offline (no transport yet, or no connection) the routine goes
// straight to the local copies: the device copy, then the built-in copy.
#pragma once

#include "engine/scene/Component.h"

#include <optional>
#include <string>

class GameManager;

class ServerManager : public engine::ComponentT<ServerManager> {
public:
    static inline ServerManager* Me = nullptr;

    // The packaged copy of the game database.
    std::string CommonDBInfo;
    // The database file name used in debug modes.
    std::string DebugDBName = "CommonDB.info";
    // The storage cipher's pass phrase; the default comes from the build configuration.
    std::string CipherPassword;
    GameManager* GM = nullptr;

    // True once the loading interface has been hidden.
    bool LoadingUIHidden = false;
    bool CameraEnabled = true;
    // Set when no database could be loaded at all: the game goes no further.
    bool FatalDatabaseError = false;

    ServerManager();

    engine::Routine RefreshIPAdress();
    // Parses and installs a database document with its fall-backs; nullopt
    // means the stored device copy.
    void LoadCommonDB(const std::optional<std::string>& strDatabase);
    void FindCountryCode();
    void DisableCamera() { CameraEnabled = false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Loads `text`; true when it parsed (a build too old for it counts as loaded).
    static bool TryLoad(const std::string& text, std::string& error);
    static std::string ReadDeviceCopy();
    static void WriteDeviceCopy(const std::string& text);
    void Finish();
};
