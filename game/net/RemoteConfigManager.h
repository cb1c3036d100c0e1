// Remote settings: a small JSON object of text values the game server
// publishes as the file "RemoteConfig.json" (the key "db_name", the database
// file to download, and room for more). Fetched early in the start with a
// short time-out; the fetched values and their fetch time are kept in the
// preferences, so a start with no server still has the last ones; a fetch
// within two hours of the last successful one is not made (throttled). Only a
// fetch that brought a readable file reports success; whatever else happens,
// the defaults or the previously activated values stay in force.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class RemoteConfigManager {
public:
    enum class FetchStatus { Success, Throttled, Failure, Pending };

    static constexpr const char* FileName = "RemoteConfig.json";
    static constexpr const char* PrefKey = "RemoteConfig";
    static constexpr std::int64_t CacheSeconds = 2 * 60 * 60;
    static inline int TimeOutSeconds = 3;
    // Seconds since the epoch; tests step their own clock.
    static inline std::function<std::int64_t()> Now;

    // The built-in defaults ("db_name" = "CommonDB.info").
    static const std::map<std::string, std::string>& Defaults();
    // The activated value of `key`, else its default, else "".
    static std::string GetString(const std::string& key);

    // Activates the values kept from the last successful fetch, or none (called at start).
    static void LoadCached();
    // Starts a fetch unless throttled; `done` gets the outcome (at once when throttled or
    // without a server; otherwise when the answer or the time-out comes).
    static void Fetch(std::function<void(FetchStatus)> done);
    static FetchStatus LastFetchStatus();
    // When the last successful fetch was made (epoch seconds), if ever.
    static std::optional<std::int64_t> LastFetchTime();

    // Reads a remote settings file: a JSON object whose members are all texts (other members
    // are ignored). nullopt when it is not such an object.
    static std::optional<std::map<std::string, std::string>> Parse(std::string_view text);

    // Forgets activated values and the last status (tests, a fresh start).
    static void Reset();
};
