/*
 * Ranks the accounts that are not locked, in memory, so that a query needs no database access. A
 * sorted tree of keys gives the order, and three maps lead between account id, number and entry.
 * All four change together under the exclusive lock, while queries share it.
 */
#include "server/domain/Leaderboard.h"

#include "server/store/Sql.h"

#include <mutex>

namespace server {

void Leaderboard::Reload(SqlConnection& conn) {
    Tree order;
    std::unordered_map<std::int64_t, RankEntry> byNo;
    std::unordered_map<std::string, std::int64_t> noById;
    std::unordered_map<std::int64_t, std::string> idByNo;
    auto stmt = conn.Prepare("SELECT no, id, lb_name, lb_trophy, lb_xp FROM accounts WHERE locked = 0");
    while (stmt.Step()) {
        RankEntry e{stmt.Int(0), stmt.Text(2), stmt.Int(3), stmt.Int(4)};
        std::string id = stmt.Text(1);
        order.insert(KeyOf(e));
        noById.emplace(id, e.no);
        idByNo.emplace(e.no, std::move(id));
        byNo.emplace(e.no, std::move(e));
    }
    // The new tables are filled before locking, so queries wait only for the swaps. The old
    // contents are freed after the lock is released, as the locals outlive it.
    std::unique_lock lock(mutex_);
    order_.swap(order);
    byNo_.swap(byNo);
    noById_.swap(noById);
    idByNo_.swap(idByNo);
}

// The caller must hold the mutex exclusively. The tree key is rebuilt from the stored entry, so it
// has to be erased before that entry is.
void Leaderboard::RemoveLocked(std::int64_t no) {
    auto it = byNo_.find(no);
    if (it == byNo_.end())
        return;
    order_.erase(KeyOf(it->second));
    byNo_.erase(it);
    auto idIt = idByNo_.find(no);
    if (idIt != idByNo_.end()) {
        noById_.erase(idIt->second);
        idByNo_.erase(idIt);
    }
}

void Leaderboard::Upsert(const std::string& id, const RankEntry& entry) {
    std::unique_lock lock(mutex_);
    // The old key goes first; otherwise an account whose score changed would stand in the tree
    // twice.
    RemoveLocked(entry.no);
    order_.insert(KeyOf(entry));
    byNo_[entry.no] = entry;
    noById_[id] = entry.no;
    idByNo_[entry.no] = id;
}

void Leaderboard::Remove(std::int64_t no) {
    std::unique_lock lock(mutex_);
    RemoveLocked(no);
}

Leaderboard::Answer Leaderboard::Query(const std::string& id, std::size_t count) {
    Answer answer;
    std::shared_lock lock(mutex_);
    auto idIt = noById_.find(id);
    if (idIt != noById_.end()) {
        const auto& me = byNo_.at(idIt->second);
        // order_of_key counts the keys sorted before this one, so two accounts ahead give rank 3.
        answer.myRank = static_cast<std::int64_t>(order_.order_of_key(KeyOf(me))) + 1;
    }
    answer.top.reserve(std::min(count, order_.size()));
    for (auto it = order_.begin(); it != order_.end() && answer.top.size() < count; ++it)
        answer.top.push_back(byNo_.at(std::get<2>(*it)));
    return answer;
}

std::size_t Leaderboard::Size() {
    std::shared_lock lock(mutex_);
    return order_.size();
}

} // namespace server
