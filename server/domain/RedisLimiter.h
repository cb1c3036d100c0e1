// The attempt limits of AttemptLimiter, counted in Redis so that they hold
// across every node: the same three counts (per address, per account and
// address, per account from all addresses), fixed windows (a count expires
// `window` after its first attempt), and only attempts let through are
// counted. One Lua script checks and counts, so concurrent nodes cannot
// both take the last attempt. Keys share the hash tag {mc:al} (one cluster
// slot). When Redis cannot be reached the caller falls back to its own
// in-memory limiter, so guessing stays slow.
#pragma once

#include <chrono>
#include <string>

namespace server {

class RedisClient;

class RedisLimiter {
public:
    // `kind` names the limit ("restore", "invite") in its keys.
    RedisLimiter(RedisClient& redis, std::string kind, int limit, std::chrono::seconds window,
                 int accountFactor = 10);

    // As AttemptLimiter::Allow; throws RedisError when Redis cannot answer.
    bool Allow(const std::string& account, const std::string& address);

private:
    RedisClient& redis_;
    std::string kind_;
    int limit_, accountLimit_;
    std::chrono::seconds window_;
};

} // namespace server
