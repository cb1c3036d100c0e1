// The bootstrap component of the scene "GUI" and the game's HTTPS transport.
//
// Created first, it sets up the game manager and runs the start-up routine
// that brings the server address, the clock, the dictionary and the game
// database up to date, each with a local fall-back, then loads the database
// and switches the game's main objects on.
//
// Every exchange with the game server goes through the request primitives
// here (SendRequest, GET, PUT, SendGET) on one engine::HttpClient, polled once
// a frame by this component's Update. With no server configured (the default:
// see ServerSettings) the game is offline: the start-up goes straight to the
// local copies and queued requests wait.
#pragma once

#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The game manager as the bootstrap drives it. The game manager (game/flow) sits above the
// requests: the scene "GUI" hands it to the bootstrap as ServerManager::GM.
class BootstrapClient {
public:
    // Called once when the bootstrap is created.
    virtual void Init() = 0;
    // Called once the database is loaded.
    virtual void EnableMainObjects() = 0;
    // A debug level is raised: the debug database is wanted.
    virtual bool InDebugMode() const = 0;

protected:
    ~BootstrapClient() = default;
};

// Where the game server is. Read from the environment at start (see FromEnvironment);
// the defaults suit a local server.
struct ServerSettings {
    bool Enabled = false;                     // false: offline, nothing is sent
    std::string IpAddress = "127.0.0.1:8443"; // host[:port] of the game server
    std::string ProjectName = "motocircuit";  // first path segment under "api"
    std::string PortNo = "motocircuit-local"; // the server key sent as "p" (not a TCP port)
    std::string Website = "127.0.0.1:8443";   // host[:port] of the address-refresh endpoint
    std::string CAFile;                       // extra trusted authority (PEM); empty: system store only

    // MOTOCIRCUIT_SERVER=host:port switches the server on (unset or empty: offline);
    // MOTOCIRCUIT_SERVER_PROJECT, MOTOCIRCUIT_SERVER_KEY, MOTOCIRCUIT_SERVER_WEBSITE
    // (default: the server address) and MOTOCIRCUIT_SERVER_CA override the rest.
    static ServerSettings FromEnvironment();
};

class ServerManager : public engine::ComponentT<ServerManager> {
public:
    // (code, body): the HTTP status (0 when no response) and the body, or after a failure
    // the error text with the request's address.
    using ResponseCallback = std::function<void(int code, const std::string& body)>;
    // (body, code): see SendGET and DownloadTextFile for the codes.
    using DownloadCallback = std::function<void(const std::optional<std::string>& body, int code)>;

    static inline ServerManager* Me = nullptr;

    // --- server settings (process-wide) ---
    static inline bool ServerEnabled = false;
    static inline std::string IPAddress = "127.0.0.1:8443";
    static inline std::string ProjectName;
    static inline std::string PortNo;
    static inline std::string Website;
    static inline std::string CAFile;
    // Settings to use instead of the environment's at the next creation (tools, tests).
    static inline std::optional<ServerSettings> SettingsOverride;
    static void ApplySettings(const ServerSettings& settings);

    // The remote setting "db_name"; may throw. Empty: the activated value of RemoteConfigManager.
    static inline std::function<std::string()> RemoteDbName;
    // Loads the current language from its dictionary files once they are up to date.
    static inline std::function<void()> InitDictionary;

    // Time-outs of the primitives, in whole seconds (settings; tests shorten them).
    static inline int GetTimeOut = 10;
    static inline int PutTimeOut = 20;
    static inline int SendGetTimeOut = 5;
    static constexpr const char* IPAdressKey = "IPAdress";
    static constexpr const char* DefaultDBName = "CommonDB.info";

    // --- scene values ---
    std::string CommonDBInfo;                  // the packaged copy of the game database
    std::string DebugDBName = "CommonDB.info"; // the database file name used in debug modes
    std::string CipherPassword;                // the storage cipher's pass phrase (build setting)
    BootstrapClient* GM = nullptr;

    bool LoadingUIHidden = false;
    bool CameraEnabled = true;
    // Set when no database could be loaded at all: the game goes no further.
    bool FatalDatabaseError = false;
    // True once the start-up routine has run to its end.
    bool StartupFinished = false;

    ServerManager();

    // --- transport ---
    static engine::HttpClient& Http();
    // Cancels every exchange in flight (no callback runs) and starts a fresh client.
    static void ResetTransport();
    // While exchanges are in flight, sleeps until one of them has something to do or
    // `milliseconds` passed; returns at once otherwise. A scripted driver running frames back
    // to back calls it before each frame, so the network gets real time to answer however
    // fast game time runs (on a loaded machine a server's answer can take longer than many
    // game seconds of frames).
    static void WaitForNetwork(int milliseconds);
    // "https://{IPAddress}/api/{ProjectName}/{strRequest}?p={PortNo}" and "&" + extraInfo.
    static std::string RequestUrl(const std::string& strRequest, const std::optional<std::string>& extraInfo);
    // kind "GET" or "PUT"; any other kind sends nothing and never calls back.
    static void SendRequest(const std::string& kind, const std::string& strRequest,
                            const std::optional<std::string>& extraInfo,
                            const std::optional<nlohmann::ordered_json>& jsonDic,
                            ResponseCallback pmCallback);
    static engine::HttpRequestId GET(const std::string& url, ResponseCallback pmCallback);
    static engine::HttpRequestId PUT(const std::string& url, const std::string& body,
                                     ResponseCallback pmCallback);
    // Failures report (error text, 404), successes (body, 200), whatever the real status.
    static engine::HttpRequestId SendGET(const std::string& url, DownloadCallback callback);
    // The PUT body of a dictionary: its JSON text, or "" without one.
    static std::string BodyText(const std::optional<nlohmann::ordered_json>& jsonDic);

    // --- start-up ---
    engine::Routine RefreshIPAdress();
    engine::Routine GetServerTime();
    // Codes to the callback: 200 with the text; 400 and null when there is no newer file
    // (or the marker request failed); 404 with the error text when the download failed;
    // 0 with the message when storing or the callback failed.
    engine::Routine DownloadTextFile(std::string fileName, std::optional<std::string> destPath,
                                     DownloadCallback callback);
    // Parses and installs a database document with its fall-backs; nullopt means the stored
    // device copy.
    void LoadCommonDB(const std::optional<std::string>& strDatabase);
    void FindCountryCode();
    void DisableCamera() { CameraEnabled = false; }

    // --- pieces of the start-up, exposed for tests ---
    static std::string AddressRefreshUrl();
    static std::string ServerTimeUrl();
    static std::string FileUrl(const std::string& fileName);
    // The server's time text: ISO 8601 date and time, optional fraction, optional zone
    // ("Z" or ±hh:mm); without a zone it is UTC. nullopt when it does not parse.
    static std::optional<std::chrono::system_clock::time_point> ParseServerTime(std::string_view text);
    // GameState::ServerClientTimeDifference from the local clock, the server's clock and
    // the duration of the exchange.
    static int ClockDifference(std::chrono::system_clock::time_point now,
                               std::chrono::system_clock::time_point serverTime, double stopwatchMs);
    // A host name or IPv4 address with an optional port, or a bracketed IPv6 address.
    static bool IsHostAddress(std::string_view text);
    // Letters, digits, ".", "_" and "-" only, not starting with ".", at most 128 bytes.
    static bool IsPlainFileName(std::string_view text);
    // The database file name to download (debug name, or the checked remote setting).
    std::string ChooseDatabaseName() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool TryLoad(const std::string& text, std::string& error);
    static std::string ReadDeviceCopy();
    static void WriteDeviceCopy(const std::string& text);
    static void OnAddressRefresh(const std::optional<std::string>& body, int code);
    static void UseStoredAddress();
    void Finish();
};
