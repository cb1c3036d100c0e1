// An analytics platform that appends one JSON line per event to a local file:
// {"time":<game clock, seconds>,"event":name,"parameter":parameter,"value":value}.
// A failed write is written to the engine log as an error naming the event;
// it is never thrown.
#pragma once

#include "game/analytics/AnalyticsPlatform.h"

#include <filesystem>

class LocalAnalyticsLog : public AnalyticsPlatform {
public:
    // An empty path means <persistent data folder>/analytics-events.jsonl,
    // resolved at every write so that a later folder override applies.
    explicit LocalAnalyticsLog(std::filesystem::path file = {});

    void LogEvent(const std::string& name, const std::string& parameter, const Value& value) override;

    std::filesystem::path File() const;

    static constexpr const char* DefaultFileName = "analytics-events.jsonl";

private:
    std::filesystem::path m_file;
};
