/*
 * Keeps a table of text settings in memory, filled from the preferences at start and replaced as a
 * whole by a successful download. LoadCached comes before Fetch, because the kept fetch time
 * decides whether a download is due. Fetch ends each of its outcomes in Finish, which records the
 * status and then tells the caller. GetString can be called at any time and falls back to the
 * built-in defaults. The state is shared by the whole process and has no lock.
 */
#include "game/net/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/analytics/AnalyticsPlatform.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/net/ServerManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>

namespace {

std::map<std::string, std::string> g_active;
// Empty until a fetch has succeeded or a kept copy was loaded; while it is empty, Fetch is not
// throttled.
std::optional<std::int64_t> g_fetchTime;
RemoteConfigManager::FetchStatus g_status = RemoteConfigManager::FetchStatus::Pending;

std::int64_t CurrentTime() {
    if (RemoteConfigManager::Now)
        return RemoteConfigManager::Now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// LoadCached reads back the same two members, "fetched" as an integer and "values" as an object,
// so the two functions must change together.
void Store(const std::map<std::string, std::string>& values, std::int64_t fetched) {
    nlohmann::json record = {{"fetched", fetched}, {"values", values}};
    engine::Prefs::SetString(RemoteConfigManager::PrefKey, record.dump());
    engine::Prefs::Flush();
}

void Finish(RemoteConfigManager::FetchStatus status,
            const std::function<void(RemoteConfigManager::FetchStatus)>& done) {
    // Set before the callback runs, so the callback already sees this outcome in LastFetchStatus.
    // An exception from the callback is logged and goes no further, and the status stands.
    g_status = status;
    if (!done)
        return;
    try {
        done(status);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote settings: the fetch callback failed: ") + e.what());
    }
}

} // namespace

const std::map<std::string, std::string>& RemoteConfigManager::Defaults() {
    static const std::map<std::string, std::string> defaults{{"db_name", ServerManager::DefaultDBName}};
    return defaults;
}

std::string RemoteConfigManager::GetString(const std::string& key) {
    // A key that is present wins even when its text is empty; the default applies just to a key
    // that is absent.
    if (const auto it = g_active.find(key); it != g_active.end())
        return it->second;
    if (const auto it = Defaults().find(key); it != Defaults().end())
        return it->second;
    return {};
}

std::optional<std::map<std::string, std::string>> RemoteConfigManager::Parse(std::string_view text) {
    // With exceptions switched off, broken text comes back as a discarded value, which has to be
    // tested before use. An empty object is valid and gives an empty map, so fetching one leaves
    // nothing but the defaults.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items())
        if (value.is_string())
            values[key] = value.get<std::string>();
    return values;
}

void RemoteConfigManager::LoadCached() {
    // Clears first, so each early return below leaves the defaults in force and no fetch time to
    // throttle by.
    Reset();
    const std::string stored = engine::Prefs::GetString(PrefKey);
    if (stored.empty())
        return;
    const auto record = nlohmann::json::parse(stored, nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("fetched") ||
        !record["fetched"].is_number_integer() || !record.contains("values")) {
        ZorvanDebug::LogWarning("Remote settings: the kept copy is unreadable and is dropped");
        engine::Prefs::DeleteKey(PrefKey);
        return;
    }
    // Goes through Parse again so that kept values pass the same filter as downloaded ones:
    // members that are not texts are left out.
    const auto values = Parse(record["values"].dump());
    if (!values)
        return;
    g_active = *values;
    g_fetchTime = record["fetched"].get<std::int64_t>();
}

void RemoteConfigManager::Fetch(std::function<void(FetchStatus)> done) {
    const std::int64_t now = CurrentTime();
    // A fetch time in the future, as after the device clock was set back, does not throttle;
    // without that test it could block fetches for long. With a fetch at 1000 and 7200 seconds of
    // cache, calls up to 8199 are throttled and 8200 fetches again.
    if (g_fetchTime && now >= *g_fetchTime && now - *g_fetchTime < CacheSeconds) {
        ZorvanDebug::Log("Fetch throttled until " + std::to_string(*g_fetchTime + CacheSeconds));
        Finish(FetchStatus::Throttled, done);
        return;
    }
    if (!ServerManager::ServerEnabled) {
        ZorvanDebug::Log("Fetch encountered an error.");
        Finish(FetchStatus::Failure, done);
        return;
    }
    g_status = FetchStatus::Pending;
    const std::string url = ServerManager::FileUrl(FileName);
    ServerManager::Http().Get(url, {{"Cache-Control", "max-age=0, no-cache, no-store"}}, TimeOutSeconds,
                              [done = std::move(done)](const engine::HttpResult& result) {
                                  // Only a 200 with a readable file is a success; anything else leaves the
                                  // values as they are.
                                  std::optional<std::map<std::string, std::string>> values;
                                  if (result.error.empty() && result.status == 200)
                                      values = Parse(result.body);
                                  if (!values) {
                                      ZorvanDebug::LogWarning("Fetch encountered an error. (status " +
                                                              std::to_string(result.status) + ")");
                                      Finish(FetchStatus::Failure, done);
                                      return;
                                  }
                                  // The cache period counts from the arrival of the answer, not
                                  // from the request. A failed fetch leaves the old time alone, so
                                  // the next call may try again at once.
                                  const std::int64_t fetched = CurrentTime();
                                  g_active = *values;
                                  g_fetchTime = fetched;
                                  // The values are already active here, so a failed write costs
                                  // just the copy for the next start; the fetch still reports
                                  // success.
                                  try {
                                      Store(*values, fetched);
                                  } catch (const std::exception& e) {
                                      engine::Log::Error(std::string("Remote settings: not kept: ") +
                                                         e.what());
                                  }
                                  if (AnalyticsPlatform::Current)
                                      AnalyticsPlatform::Current->LogEvent("fetched", "fetched", 1);
                                  ZorvanDebug::Log("Fetch completed successfully!");
                                  ZorvanDebug::Log("Remote data loaded and ready (last fetch time " +
                                                   std::to_string(fetched) + ").");
                                  Finish(FetchStatus::Success, done);
                              });
}

RemoteConfigManager::FetchStatus RemoteConfigManager::LastFetchStatus() {
    return g_status;
}

std::optional<std::int64_t> RemoteConfigManager::LastFetchTime() {
    return g_fetchTime;
}

void RemoteConfigManager::Reset() {
    g_active.clear();
    g_fetchTime.reset();
    g_status = FetchStatus::Pending;
}
