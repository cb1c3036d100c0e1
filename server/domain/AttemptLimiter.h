// Counts attempts per key (an account number or a remote address) in a
// fixed window and refuses more than `limit` per window. Kept in memory:
// it slows guessing down, it is not a record.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class AttemptLimiter {
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys = 200000);

    // Counts one attempt under each key; false (and nothing counted) when any
    // of them has used up its window.
    bool Allow(const std::string& keyA, const std::string& keyB, Clock::time_point now = Clock::now());

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    Window& Current(const std::string& key, Clock::time_point now);
    void Prune(Clock::time_point now);

    int limit_;
    std::chrono::seconds window_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

} // namespace server
