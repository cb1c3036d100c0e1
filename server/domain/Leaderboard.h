// The ranking, held in memory beside the store: players ordered by trophies,
// then xp (both descending), then account number (ascending, the stable
// tie-break). Rank look-ups and the top rows cost O(log n) and O(count).
// The store holds the same fields (accounts.lb_*); this copy is rebuilt from
// it at start and whenever another process changes the store, and is
// otherwise changed only after the commits that change the store.
#pragma once

#include "server/domain/Ranking.h"

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <shared_mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace server {

class Leaderboard final : public Ranking {
public:
    void Reload(SqlConnection& conn) override;
    void Upsert(const std::string& id, const RankEntry& entry) override;
    void Remove(std::int64_t no) override;
    Answer Query(const std::string& id, std::size_t count) override;
    std::size_t Size() override;

private:
    // (trophy, xp, no) in ranking order: trophy and xp descending, no ascending.
    // Compared, never negated: any stored value orders without overflow.
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    struct RankOrder {
        bool operator()(const Key& a, const Key& b) const {
            if (std::get<0>(a) != std::get<0>(b))
                return std::get<0>(a) > std::get<0>(b);
            if (std::get<1>(a) != std::get<1>(b))
                return std::get<1>(a) > std::get<1>(b);
            return std::get<2>(a) < std::get<2>(b);
        }
    };
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, RankOrder, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    static Key KeyOf(const RankEntry& e) { return {e.trophy, e.xp, e.no}; }
    void RemoveLocked(std::int64_t no);

    mutable std::shared_mutex mutex_;
    Tree order_;
    std::unordered_map<std::int64_t, RankEntry> byNo_;
    std::unordered_map<std::string, std::int64_t> noById_;
    std::unordered_map<std::int64_t, std::string> idByNo_;
};

} // namespace server
