/*
 * Keeps a start time and a count per key under one mutex, and lets an attempt through when both of
 * its keys still have room in their windows.
 */
#include "server/domain/AttemptLimiter.h"

namespace server {

AttemptLimiter::AttemptLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys)
    : limit_(limit), window_(window), maxKeys_(maxKeys) {}

// A window begins with the key's own first attempt, not at a shared clock time, and restarts at
// count 0 once `window_` has passed.
AttemptLimiter::Window& AttemptLimiter::Current(const std::string& key, Clock::time_point now) {
    auto [it, inserted] = windows_.try_emplace(key, Window{now, 0});
    if (!inserted && now - it->second.start >= window_)
        it->second = Window{now, 0};
    return it->second;
}

void AttemptLimiter::Prune(Clock::time_point now) {
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (now - it->second.start >= window_)
            it = windows_.erase(it);
        else
            ++it;
    }
}

bool AttemptLimiter::Allow(const std::string& keyA, const std::string& keyB, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= maxKeys_)
        Prune(now);
    if (windows_.size() >= maxKeys_)
        return false; // a flood of distinct keys: refuse rather than grow
    // References into an unordered_map survive a rehash, so inserting keyB leaves `a` valid.
    Window& a = Current(keyA, now);
    Window& b = Current(keyB, now);
    if (a.count >= limit_ || b.count >= limit_)
        return false;
    ++a.count;
    ++b.count;
    return true;
}

} // namespace server
