// The engine log: one sink for the whole process. Messages go to stderr by
// default; tests and tools install their own sink to capture or silence them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; returns the previous one. An empty sink drops everything.
    static Sink SetSink(Sink sink);
    // The default sink: "[I] message" / "[W] ..." / "[E] ..." on stderr.
    static void StderrSink(LogLevel level, std::string_view message);
};

// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;

private:
    std::vector<Line> m_lines;
    Log::Sink m_previous;
};

} // namespace engine
