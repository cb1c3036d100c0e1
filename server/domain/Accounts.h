// The account records of the store: every SQL statement the domain runs,
// each with bound parameters only. Functions take the connection of the
// current transaction (the writer's inside Store::Write, or a reader's).
#pragma once

#include "server/domain/LaterMessage.h"
#include "server/domain/Leaderboard.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

class SqlConnection;

// A request that would break a limit of the store (too many keys, bad values).
struct LimitError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AccountRow {
    std::int64_t no = 0;
    std::string id;
    bool locked = false;
    std::vector<unsigned char> salt, hash;
    RankEntry rank;
};

namespace Accounts {

std::optional<AccountRow> FindById(SqlConnection& conn, const std::string& id);
std::optional<AccountRow> FindByNo(SqlConnection& conn, std::int64_t no);
// The same inside a write job: on PostgreSQL the row stays locked (FOR UPDATE) until the
// commit, so that the writes of one account, from any node, run one after another and each
// sees the last one's result (the checks and the read-modify-writes of its changes).
std::optional<AccountRow> FindByIdForWrite(SqlConnection& conn, const std::string& id);
std::optional<AccountRow> FindByNoForWrite(SqlConnection& conn, std::int64_t no);
// An account named by its id (32 hex digits), its number, or its invite code.
std::optional<AccountRow> FindByRef(SqlConnection& conn, const std::string& ref);

// The document as a flat object, keys in the order they were first stored.
nlohmann::ordered_json ReadDocument(SqlConnection& conn, std::int64_t no);

// Stores every key of `object` (a flat object) for account `no`; throws
// LimitError when the account would hold more than `maxKeys` keys.
void StoreKeys(SqlConnection& conn, std::int64_t no, const nlohmann::ordered_json& object, int maxKeys);

// Records the time of the account's last change.
void Touch(SqlConnection& conn, std::int64_t no);

// The error text when a key the game keeps as a counter or id ("trophy",
// "xp", "gold", "money", "bike_id", "inv_cnt") holds anything but an integer
// from 0 to 2^31 - 1, or a "bike_id" at or beyond `bikes` when the count of
// the published database's bikes is known.
std::optional<std::string> CheckNumericFields(const nlohmann::ordered_json& object,
                                              std::optional<std::int64_t> bikes = std::nullopt);
bool IsNumericKey(const std::string& key);

// Takes "name" (at most 64 bytes), "trophy" and "xp" (integers from 0 to 2^31 - 1) from a
// document or report into `rank` when present and readable; true when any was taken.
bool TakeRankFields(const nlohmann::ordered_json& object, RankEntry& rank);

struct Created {
    std::int64_t no;
    std::string id;
    std::string saveCode;
};
// A new account with a random id and save code, holding `document`.
Created Create(SqlConnection& conn, const nlohmann::ordered_json& document, int maxKeys);

void SetRank(SqlConnection& conn, const RankEntry& rank);
void SetLocked(SqlConnection& conn, std::int64_t no, bool locked);

LaterMessage ReadLater(SqlConnection& conn, std::int64_t no);
void WriteLater(SqlConnection& conn, std::int64_t no, const LaterMessage& message);
void ClearLater(SqlConnection& conn, std::int64_t no);

// The changes handed to the game and not yet confirmed, with their id.
struct SentLater {
    std::int64_t id = 0;
    LaterMessage message;
};
std::optional<SentLater> ReadSentLater(SqlConnection& conn, std::int64_t no);
// Moves the queued changes (when any) to the sent ones under a new id; at
// most one sent message per account, so call only when there is none.
std::optional<SentLater> HandOverLater(SqlConnection& conn, std::int64_t no);
// Forgets the sent changes `id` of account `no`; false when there were none.
bool ConfirmLater(SqlConnection& conn, std::int64_t no, std::int64_t id);

// Counts one race report of account `no`; the races it has reported.
void CountRace(SqlConnection& conn, std::int64_t no);
std::int64_t Races(SqlConnection& conn, std::int64_t no);

// Records one new account from the address group `group` unless `limit` were made
// from it in the last `windowS` seconds; false (nothing recorded) then.
bool RecordCreation(SqlConnection& conn, const std::string& group, int limit, int windowS);

// Records a redemption of `inviterNo`'s invite; with a redeemer, at most one
// per redeemer: false when that redeemer has redeemed before.
bool RecordInvite(SqlConnection& conn, std::int64_t inviterNo, std::optional<std::int64_t> redeemerNo,
                  int gold);

// The first `count` rows of the ranking, read from the store (admin tools;
// requests use the Leaderboard in memory, which holds the same order).
std::vector<RankEntry> TopFromIndex(SqlConnection& conn, int count);

} // namespace Accounts
} // namespace server
