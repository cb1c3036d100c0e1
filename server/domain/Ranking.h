// The leaderboard's ranking: players ordered by trophies, then xp (both
// descending), then account number (ascending, the stable tie-break);
// locked accounts are not ranked. Two homes: this process's memory
// (Leaderboard, one serving process) or Redis (RedisRanking, shared by
// every node). Both are copies of the store's accounts.lb_* fields, changed
// after the commits that change those.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

class SqlConnection;

struct RankEntry {
    std::int64_t no = 0;
    std::string name;
    std::int64_t trophy = 0;
    std::int64_t xp = 0;
};

// The ranking cannot answer right now (its server is unreachable, or it is being rebuilt).
struct RankingUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Ranking {
public:
    virtual ~Ranking() = default;

    // Replaces the whole ranking with the unlocked accounts of the store.
    virtual void Reload(SqlConnection& conn) = 0;
    // Inserts or moves one player (`id` is the account id).
    virtual void Upsert(const std::string& id, const RankEntry& entry) = 0;
    virtual void Remove(std::int64_t no) = 0;

    struct Answer {
        std::int64_t myRank = 0; // 1-based; 0 when the id is not ranked
        std::vector<RankEntry> top;
    };
    // Throws RankingUnavailable when it cannot answer.
    virtual Answer Query(const std::string& id, std::size_t count) = 0;
    virtual std::size_t Size() = 0;
};

} // namespace server
