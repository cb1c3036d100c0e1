// Records every event it is sent (tests).
#pragma once

#include "game/analytics/AnalyticsPlatform.h"

#include <stdexcept>
#include <string>
#include <vector>

class RecordingAnalytics : public AnalyticsPlatform {
public:
    struct Event {
        std::string name;
        std::string parameter;
        Value value;
    };

    void LogEvent(const std::string& name, const std::string& parameter, const Value& value) override {
        if (failWith)
            throw std::runtime_error(failWith);
        events.push_back({name, parameter, value});
    }

    std::vector<Event> events;
    // When set, every send fails with this message.
    const char* failWith = nullptr;
};
