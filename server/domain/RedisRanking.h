// The ranking in Redis, shared by every node (see Ranking.h for the order).
//
// Keys, all under the hash tag {mc:lb} so that one board stays in one slot
// of a Redis Cluster (one master holds it; the others hold the attempt
// limits and whatever else):
//   {mc:lb}:order   sorted set, every score 0, so members order by their
//                   bytes: 16 hex digits of the trophies and 16 of the xp,
//                   each mapped so that larger values sort first, 16 of the
//                   account number (smaller first), then the name. ZRANK is
//                   then exactly the rank; no value is negated, so any
//                   stored 64-bit value ranks.
//   {mc:lb}:member  hash: account number -> its member
//   {mc:lb}:no      hash: account id -> account number
//   {mc:lb}:built   set once the board holds the whole store
//   {mc:lb}:busy    held (with an expiry) by the node rebuilding the board
// Each change is one Lua script, so readers never see half of one.
//
// When Redis comes back empty (a restart without persistence, a flush), the
// `built` key is gone: the first node to notice rebuilds the board from the
// store (players changed meanwhile keep their newer entries) while the
// others answer "ranking unavailable" until it is done. A change that could
// not reach Redis is kept and sent again, read anew from the store, once
// Redis answers.
#pragma once

#include "server/domain/Ranking.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace server {

class RedisClient;
class Store;

class RedisRanking final : public Ranking {
public:
    RedisRanking(RedisClient& redis, Store& store);
    ~RedisRanking() override;
    RedisRanking(const RedisRanking&) = delete;
    RedisRanking& operator=(const RedisRanking&) = delete;

    // Rebuilds the whole board from the store (after a change of anything).
    void Reload(SqlConnection& conn) override;
    void Upsert(const std::string& id, const RankEntry& entry) override;
    void Remove(std::int64_t no) override;
    Answer Query(const std::string& id, std::size_t count) override;
    std::size_t Size() override;

    // Builds the board unless it is built (a node starting beside others).
    void EnsureBuilt();

    // The member of an entry (exposed for tests of the order).
    static std::string Member(const RankEntry& entry);
    static RankEntry FromMember(const std::string& member);

private:
    void Rebuild(SqlConnection& conn, bool force);
    void Maintain();
    void Later(std::int64_t no);

    RedisClient& redis_;
    Store& store_;
    std::mutex pendingMutex_;
    std::set<std::int64_t> pending_; // changes that did not reach Redis
    std::atomic<bool> check_{true};  // look at the built marker on the next pass
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
