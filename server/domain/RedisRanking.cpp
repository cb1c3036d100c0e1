/*
 * Keeps the ranking in Redis as a sorted set of encoded strings with two hashes beside it, and
 * turns each change or question into a script call. When Redis fails, Upsert and Remove only note
 * the account number; the Maintain thread later reads that account from the store and sends it
 * again. Rebuild fills the board in chunks and sets the built marker last, and Query refuses to
 * answer while that marker is missing.
 */
#include "server/domain/RedisRanking.h"

#include "server/domain/Accounts.h"
#include "server/redis/RedisClient.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {

const std::string Tag = "{mc:lb}";
// Defined after Tag in the same file, so Tag is already constructed when these are built from it.
const std::string Order = Tag + ":order", Members = Tag + ":member", Nos = Tag + ":no",
                  Built = Tag + ":built", Busy = Tag + ":busy";

// KEYS: order, member, no. ARGV: id, no, member.
constexpr const char* UpsertScript = R"lua(
redis.call('HSET', KEYS[3], ARGV[1], ARGV[2])
local old = redis.call('HGET', KEYS[2], ARGV[2])
if old then redis.call('ZREM', KEYS[1], old) end
redis.call('ZADD', KEYS[1], 0, ARGV[3])
redis.call('HSET', KEYS[2], ARGV[2], ARGV[3])
return 1
)lua";

// KEYS: order, member. ARGV: no.
constexpr const char* RemoveScript = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then redis.call('ZREM', KEYS[1], old) end
redis.call('HDEL', KEYS[2], ARGV[1])
return 1
)lua";

// KEYS: order, member, no. ARGV: (id, no, member)...; players already on the board keep their
// (newer) entries.
constexpr const char* FillScript = R"lua(
for i = 1, #ARGV, 3 do
  if redis.call('HSETNX', KEYS[2], ARGV[i + 1], ARGV[i + 2]) == 1 then
    redis.call('ZADD', KEYS[1], 0, ARGV[i + 2])
    redis.call('HSET', KEYS[3], ARGV[i], ARGV[i + 1])
  end
end
return 1
)lua";

// KEYS: order, member, no, built. ARGV: id, count. {rank (0: not ranked), top members, built}.
constexpr const char* QueryScript = R"lua(
local rank = 0
local no = redis.call('HGET', KEYS[3], ARGV[1])
if no then
  local m = redis.call('HGET', KEYS[2], no)
  if m then
    local r = redis.call('ZRANK', KEYS[1], m)
    if r then rank = r + 1 end
  end
end
local top = {}
local n = tonumber(ARGV[2])
if n > 0 then top = redis.call('ZRANGE', KEYS[1], 0, n - 1) end
return {rank, top, redis.call('EXISTS', KEYS[4])}
)lua";

// Flipping the top bit maps signed order to unsigned order: -1 becomes 0x7fff... and 0 becomes
// 0x8000..., so -1 still sorts below 0.
constexpr std::uint64_t Sign = 0x8000000000000000ULL;

// Writes 16 digits, highest first, with leading zeros. Digits come before letters in ASCII, so
// comparing the texts gives the same order as comparing the numbers.
void Hex(std::string& out, std::uint64_t v) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += Digits[(v >> shift) & 0xf];
}

// Expects 16 digits as Hex writes them; the caller checks that the string is long enough.
std::uint64_t Unhex(const std::string& s, std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = at; i < at + 16; ++i) {
        const char c = s[i];
        v = (v << 4) | static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return v;
}

} // namespace

// Trophies of 0 become 7fffffffffffffff and trophies of 1 become 7ffffffffffffffe, so the larger
// count sorts first.
std::string RedisRanking::Member(const RankEntry& e) {
    std::string m;
    m.reserve(48 + e.name.size());
    // Larger trophies and xp first: the order-keeping map of a signed value, inverted.
    Hex(m, ~(static_cast<std::uint64_t>(e.trophy) ^ Sign));
    Hex(m, ~(static_cast<std::uint64_t>(e.xp) ^ Sign));
    // Not inverted, so on a tie the smaller account number comes first.
    Hex(m, static_cast<std::uint64_t>(e.no) ^ Sign);
    // The name follows the fixed 48 digits, so it needs no separator, and Query can return names
    // without reading the store.
    m += e.name;
    return m;
}

// Undoes Member field by field. A text shorter than the three numbers gives a default entry.
RankEntry RedisRanking::FromMember(const std::string& m) {
    RankEntry e;
    if (m.size() < 48)
        return e;
    e.trophy = static_cast<std::int64_t>(~Unhex(m, 0) ^ Sign);
    e.xp = static_cast<std::int64_t>(~Unhex(m, 16) ^ Sign);
    e.no = static_cast<std::int64_t>(Unhex(m, 32) ^ Sign);
    e.name = m.substr(48);
    return e;
}

RedisRanking::RedisRanking(RedisClient& redis, Store& store) : redis_(redis), store_(store) {
    thread_ = std::thread([this] { Maintain(); });
}

// The flag is set under the mutex so that the thread cannot miss it between its test and its
// sleep. The join comes before the members it uses are destroyed.
RedisRanking::~RedisRanking() {
    {
        std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// Only the number is kept, as the values are read afresh when it is retried; repeated failures for
// one player take one place in the set.
void RedisRanking::Later(std::int64_t no) {
    std::lock_guard lock(pendingMutex_);
    pending_.insert(no);
}

// A new score makes a different member string, so the script finds the old one by account number
// and drops it before adding the new one.
void RedisRanking::Upsert(const std::string& id, const RankEntry& entry) {
    try {
        redis_.Eval(Tag, UpsertScript, {Order, Members, Nos}, {id, std::to_string(entry.no), Member(entry)});
    } catch (const RedisError&) {
        Later(entry.no);
    }
}

// The id's entry in the number hash stays. The query script then finds no member for that number
// and reports rank 0.
void RedisRanking::Remove(std::int64_t no) {
    try {
        redis_.Eval(Tag, RemoveScript, {Order, Members}, {std::to_string(no)});
    } catch (const RedisError&) {
        Later(no);
    }
}

Ranking::Answer RedisRanking::Query(const std::string& id, std::size_t count) {
    RedisValue v;
    try {
        v = redis_.Eval(Tag, QueryScript, {Order, Members, Nos, Built}, {id, std::to_string(count)});
    } catch (const RedisError& e) {
        throw RankingUnavailable(e.what());
    }
    if (v.items.size() != 3)
        throw RankingUnavailable("redis: unexpected answer to the ranking query");
    if (v.items[2].integer == 0) {
        check_ = true;
        wake_.notify_all();
        throw RankingUnavailable("ranking being rebuilt");
    }
    Answer answer;
    answer.myRank = v.items[0].integer;
    for (const auto& member : v.items[1].items)
        answer.top.push_back(FromMember(member.text));
    return answer;
}

std::size_t RedisRanking::Size() {
    try {
        return static_cast<std::size_t>(redis_.Command(Tag, {"ZCARD", Order}).integer);
    } catch (const RedisError& e) {
        throw RankingUnavailable(e.what());
    }
}

void RedisRanking::Reload(SqlConnection& conn) {
    Rebuild(conn, true);
}

void RedisRanking::EnsureBuilt() {
    if (redis_.Command(Tag, {"EXISTS", Built}).integer == 1)
        return;
    store_.Read([&](SqlConnection& conn) { Rebuild(conn, false); });
}

// With force the board is wiped first; without it only players missing from the board are added.
// Returns without doing anything when the busy mark is already held.
void RedisRanking::Rebuild(SqlConnection& conn, bool force) {
    // One node rebuilds; the mark expires should that node die meanwhile.
    if (redis_.Command(Tag, {"SET", Busy, "1", "NX", "PX", "120000"}).type != RedisValue::Type::Status)
        return;
    // Drops the busy mark on every way out, exceptions included. Errors are swallowed because one
    // leaving a destructor would end the process.
    struct Release {
        RedisClient& redis;
        ~Release() {
            try {
                redis.Command(Tag, {"DEL", Busy});
            } catch (...) {
            }
        }
    } release{redis_};
    // The marker goes together with the data, so Query refuses until the new board is complete.
    if (force)
        redis_.Command(Tag, {"DEL", Order, Members, Nos, Built});
    std::vector<std::string> chunk;
    auto flush = [&] {
        if (!chunk.empty())
            redis_.Eval(Tag, FillScript, {Order, Members, Nos}, chunk);
        chunk.clear();
    };
    {
        ReadTransaction snapshot(conn);
        auto stmt = conn.Prepare("SELECT no, id, lb_name, lb_trophy, lb_xp FROM accounts WHERE locked = 0");
        while (stmt.Step()) {
            const RankEntry e{stmt.Int(0), stmt.Text(2), stmt.Int(3), stmt.Int(4)};
            chunk.push_back(stmt.Text(1));
            chunk.push_back(std::to_string(e.no));
            chunk.push_back(Member(e));
            // Each player adds three strings, so a full chunk is 1000 players and no single script
            // runs over the whole table.
            if (chunk.size() >= 3 * 1000)
                flush();
        }
    }
    flush();
    redis_.Command(Tag, {"SET", Built, "1"});
}

void RedisRanking::Maintain() {
    for (;;) {
        {
            std::unique_lock lock(wakeMutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; });
            if (stopping_)
                return;
        }
        try {
            // An emptied Redis shows itself by the missing marker (checked every pass: cheap).
            if (redis_.Command(Tag, {"EXISTS", Built}).integer == 0)
                store_.Read([&](SqlConnection& conn) { Rebuild(conn, false); });
            std::set<std::int64_t> retry;
            {
                // Taking the set by swap keeps the lock short. It must not be held during the
                // retries, as a failing Upsert or Remove locks the same mutex in Later.
                std::lock_guard lock(pendingMutex_);
                retry.swap(pending_);
            }
            if (retry.empty())
                continue;
            store_.Read([&](SqlConnection& conn) {
                for (const std::int64_t no : retry) {
                    auto account = Accounts::FindByNo(conn, no);
                    // An account that is gone or locked leaves the board. If Redis fails again
                    // here, the call puts the number back in pending_.
                    if (!account || account->locked)
                        Remove(no);
                    else
                        Upsert(account->id, account->rank);
                }
            });
        } catch (const std::exception&) {
            // Redis or the store away: the next pass tries again.
        }
    }
}

} // namespace server
