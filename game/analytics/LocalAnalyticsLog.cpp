/*
 * Opens the file afresh for each event and appends one complete line, so the path is the only
 * state held between events. Stream failures and exceptions both end as an engine log error.
 */
#include "game/analytics/LocalAnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/GameClock.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

LocalAnalyticsLog::LocalAnalyticsLog(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path LocalAnalyticsLog::File() const {
    return m_file.empty() ? engine::Paths::PersistentDataPath() / DefaultFileName : m_file;
}

void LocalAnalyticsLog::LogEvent(const std::string& name, const std::string& parameter, const Value& value) {
    // Declared outside the try so that the handler can name the file; it is still empty if File()
    // itself threw.
    std::filesystem::path file;
    try {
        file = File();
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["time"] = GameClock::CurrentTimeRough();
        line["event"] = name;
        line["parameter"] = parameter;
        // Visiting keeps the type held, so an int is written as a JSON number and a text in
        // quotes.
        std::visit([&](const auto& v) { line["value"] = v; }, value);
        std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        text.push_back('\n');

        // Cleared so that an older error isn't reported as the reason for this one.
        errno = 0;
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (out)
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the check below rather than
        // being lost in the destructor.
        if (out)
            out.flush();
        if (!out) {
            const char* reason = errno ? std::strerror(errno) : "write failed";
            engine::Log::Error("Analytics event " + name + " not written to " + file.string() + ": " +
                               reason);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Analytics event " + name + " not written to " + file.string() + ": " + e.what());
    }
}
