/*
 * Keeps the counts in a list ordered by the start of their windows, with a map from each key to
 * its place in the list; adding or dropping a count changes both. A window's start is set once and
 * never moved, so the front is the oldest and DropExpired can stop at the first live count. Allow
 * holds the mutex from the first check to the last count, and the private methods rely on that.
 */
#include "server/domain/AttemptLimiter.h"

#include <algorithm>

namespace server {

// One Allow call can add three keys, so the table has room for at least three; with less, the last
// would push out the first.
AttemptLimiter::AttemptLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys, int accountFactor)
    : limit_(limit), accountLimit_(limit * std::max(1, accountFactor)), window_(window),
      maxKeys_(std::max<std::size_t>(maxKeys, 3)) {}

AttemptLimiter::Count* AttemptLimiter::Find(const std::string& key, Clock::time_point now) {
    const auto it = byKey_.find(key);
    if (it == byKey_.end())
        return nullptr;
    if (now - it->second->start >= window_) {
        order_.erase(it->second);
        byKey_.erase(it);
        return nullptr;
    }
    return &*it->second;
}

void AttemptLimiter::DropExpired(Clock::time_point now) {
    while (!order_.empty() && now - order_.front().start >= window_) {
        byKey_.erase(order_.front().key);
        order_.pop_front();
    }
}

void AttemptLimiter::Add(const std::string& key, Clock::time_point now) {
    if (Count* count = Find(key, now)) {
        ++count->count;
        return;
    }
    while (byKey_.size() >= maxKeys_) {
        byKey_.erase(order_.front().key);
        order_.pop_front();
    }
    order_.push_back(Count{key, now, 1});
    byKey_.emplace(key, std::prev(order_.end()));
}

bool AttemptLimiter::Allow(const std::string& account, const std::string& address, Clock::time_point now) {
    const std::string byAddress = "ip:" + address;
    const std::string byAccount = "no:" + account;
    const std::string byPair = "no:" + account + "@" + address;
    std::lock_guard lock(mutex_);
    DropExpired(now);
    const auto used = [&](const std::string& key, int limit) {
        const Count* count = Find(key, now);
        return count != nullptr && count->count >= limit;
    };
    if (used(byAddress, limit_) || used(byPair, limit_) || used(byAccount, accountLimit_))
        return false;
    Add(byAddress, now);
    Add(byPair, now);
    Add(byAccount, now);
    return true;
}

std::size_t AttemptLimiter::Size() const {
    std::lock_guard lock(mutex_);
    return byKey_.size();
}

} // namespace server
