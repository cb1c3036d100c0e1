#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Recursive so that a sink may itself log (it then re-enters under the same lock).
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::StderrSink;
    return sink;
}

} // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    // The game is single-threaded, but SDK callbacks may log from their own threads.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink())
        CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::StderrSink(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Error ? "[E] " : level == LogLevel::Warning ? "[W] " : "[I] ";
    std::string line;
    line.reserve(message.size() + 5);
    line.append(prefix).append(message).push_back('\n');
    // One write per line so that lines from different threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

ScopedLogCapture::ScopedLogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(m_previous));
}

bool ScopedLogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

std::size_t ScopedLogCapture::Count(std::string_view text) const {
    std::size_t count = 0;
    for (const Line& line : m_lines)
        if (line.text.find(text) != std::string::npos)
            ++count;
    return count;
}

} // namespace engine
