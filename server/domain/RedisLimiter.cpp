/*
 * Turns each attempt into three Redis keys and one script call. The object holds only settings, so
 * the counts live in Redis alone.
 */
#include "server/domain/RedisLimiter.h"

#include "server/redis/RedisClient.h"

namespace server {

namespace {

const std::string Tag = "{mc:al}";

// KEYS: by address, by account and address, by account. ARGV: limit, account limit, window (s).
constexpr const char* AllowScript = R"lua(
local limits = {tonumber(ARGV[1]), tonumber(ARGV[1]), tonumber(ARGV[2])}
for i = 1, 3 do
  if tonumber(redis.call('GET', KEYS[i]) or '0') >= limits[i] then return 0 end
end
for i = 1, 3 do
  if redis.call('INCR', KEYS[i]) == 1 then redis.call('EXPIRE', KEYS[i], ARGV[3]) end
end
return 1
)lua";

} // namespace

// The limit over all addresses is a multiple of the basic one: limit 5 with the default factor 10
// gives 50.
RedisLimiter::RedisLimiter(RedisClient& redis, std::string kind, int limit, std::chrono::seconds window,
                           int accountFactor)
    : redis_(redis), kind_(std::move(kind)), limit_(limit), accountLimit_(limit * accountFactor),
      window_(window) {}

bool RedisLimiter::Allow(const std::string& account, const std::string& address) {
    const std::string prefix = Tag + ":" + kind_ + ":";
    // The order of keys matters: the script holds the first two to limit_ and the third to
    // accountLimit_.
    const RedisValue v = redis_.Eval(
        Tag, AllowScript,
        {prefix + "ip:" + address, prefix + "no:" + account + "@" + address, prefix + "no:" + account},
        {std::to_string(limit_), std::to_string(accountLimit_), std::to_string(window_.count())});
    return v.integer == 1;
}

} // namespace server
