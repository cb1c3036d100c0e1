// The analytics platform the tag store sends its events to: one event per tag
// change, named after the tag, with one parameter of the same name.
#pragma once

#include <string>
#include <variant>

class AnalyticsPlatform {
public:
    using Value = std::variant<int, double, std::string>;

    virtual ~AnalyticsPlatform() = default;
    // May throw std::exception; the caller logs the failure.
    virtual void LogEvent(const std::string& name, const std::string& parameter, const Value& value) = 0;

    // The platform in use; none means events are dropped. The app installs one
    // at start (LocalAnalyticsLog on the desktop); tests install a recorder.
    static inline AnalyticsPlatform* Current = nullptr;
};
