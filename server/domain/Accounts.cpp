/*
 * Reads and writes the rows behind an account: its profile keys, ranking fields, pending changes,
 * race count, invites and the record of recent creations. No function here begins or commits a
 * transaction, so steps that must stand or fall together rely on the one the caller has open.
 * Create, SetRank and SetLocked also report the account through conn.AccountChanged, because they
 * alter what the ranking shows; profile writes and Touch do not. Pending changes pass from the
 * table later to later_sent in HandOverLater and leave it when ConfirmLater names their id.
 */
#include "server/domain/Accounts.h"

#include "common/InviteCode.h"
#include "server/domain/Secrets.h"
#include "server/store/Sql.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace server::Accounts {

namespace {

// RowOf reads these columns by position, so a new order here needs the same order there. The
// trailing space lets each finder append its WHERE clause directly.
constexpr const char* SelectAccount =
    "SELECT no, id, locked, code_salt, code_hash, lb_name, lb_trophy, lb_xp FROM accounts ";

AccountRow RowOf(Statement& stmt) {
    AccountRow row;
    row.no = stmt.Int(0);
    row.id = stmt.Text(1);
    row.locked = stmt.Int(2) != 0;
    row.salt = stmt.Blob(3);
    row.hash = stmt.Blob(4);
    // The entry repeats the account number, so that SetRank can find the row from a RankEntry
    // alone.
    row.rank = RankEntry{row.no, stmt.Text(5), stmt.Int(6), stmt.Int(7)};
    return row;
}

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// An integer the game can hold in these fields: 0 to 2^31 - 1, as a JSON
// number or a decimal text. Anything else (2^63 included, which a signed
// read would wrap) is not one.
std::optional<std::int64_t> IntegerOf(const nlohmann::ordered_json& v) {
    // Stays -1 unless a branch below accepts the value, so null, booleans, arrays and objects end
    // as nullopt at the last range check.
    std::int64_t n = -1;
    // is_number_integer() holds for unsigned values too, so this test has to come first, and the
    // range is checked before the cast to a signed type.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            n = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // 5.0 passes and 5.5 does not. The range is tested before the cast because converting a
        // double that does not fit the integer type is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= std::numeric_limits<std::int32_t>::max())
            n = static_cast<std::int64_t>(d);
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The whole text must be digits: "12" gives 12, "12a" stops before the end, and "+12" or "
        // 12" fails at once. "-5" does parse, and falls to the range check below.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty())
            n = -1;
    }
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return n;
}

// A name as other players see it on the board: without control characters and without the
// marks that reorder text (U+200E/F, U+202A-E, U+2066-9, U+061C), which would let one name
// disguise itself or garble the rows around it. The text is valid UTF-8 (the JSON reader's).
std::string CleanName(const std::string& name) {
    // A name made up entirely of dropped characters comes out empty.
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The first byte tells the length of the UTF-8 sequence: 0x41 is one byte, 0xC3 starts
        // two, 0xE2 three and 0xF0 four. The min below keeps the view inside the string.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const std::string_view ch(name.data() + i, std::min(n, name.size() - i));
        // Moves on before the tests, so that each continue skips the whole character and the loop
        // always advances.
        i += ch.size();
        if (n == 1 && (c < 0x20 || c == 0x7f))
            continue;
        // C2 80 to C2 9F are the C1 control characters; C2 A0, the no-break space, is kept.
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0)
            continue; // U+0080-009F
        // These are the encodings of U+061C, U+200E and U+200F.
        if (ch == "\xD8\x9C" || ch == "\xE2\x80\x8E" || ch == "\xE2\x80\x8F")
            continue;
        // E2 80 AA to E2 80 AE encode U+202A to U+202E.
        if (n == 3 && c == 0xE2 && static_cast<unsigned char>(ch[1]) == 0x80 &&
            static_cast<unsigned char>(ch[2]) >= 0xAA && static_cast<unsigned char>(ch[2]) <= 0xAE)
            continue;
        // E2 81 A6 to E2 81 A9 encode U+2066 to U+2069.
        if (n == 3 && c == 0xE2 && static_cast<unsigned char>(ch[1]) == 0x81 &&
            static_cast<unsigned char>(ch[2]) >= 0xA6 && static_cast<unsigned char>(ch[2]) <= 0xA9)
            continue;
        out += ch;
    }
    return out;
}

// The document keys whose values the game reads as its own counters and ids.
constexpr const char* NumericKeys[] = {"trophy", "xp", "gold", "money", "bike_id", "inv_cnt"};

} // namespace

std::optional<AccountRow> FindById(SqlConnection& conn, const std::string& id) {
    // Built once, on the first call, and shared by later ones; C++ makes this initialization safe
    // between threads.
    static const std::string sql = std::string(SelectAccount) + "WHERE id = ?1";
    auto stmt = conn.Prepare(sql.c_str());
    stmt.Bind(1, id);
    if (!stmt.Step())
        return std::nullopt;
    return RowOf(stmt);
}

std::optional<AccountRow> FindByNo(SqlConnection& conn, std::int64_t no) {
    static const std::string sql = std::string(SelectAccount) + "WHERE no = ?1";
    auto stmt = conn.Prepare(sql.c_str());
    stmt.Bind(1, no);
    if (!stmt.Step())
        return std::nullopt;
    return RowOf(stmt);
}

std::optional<AccountRow> FindByIdForWrite(SqlConnection& conn, const std::string& id) {
    if (conn.Kind() != Dialect::Postgres)
        return FindById(conn, id); // one SQLite writer: every write job runs alone
    static const std::string sql = std::string(SelectAccount) + "WHERE id = ?1 FOR UPDATE";
    auto stmt = conn.Prepare(sql.c_str());
    stmt.Bind(1, id);
    if (!stmt.Step())
        return std::nullopt;
    return RowOf(stmt);
}

std::optional<AccountRow> FindByNoForWrite(SqlConnection& conn, std::int64_t no) {
    // Without PostgreSQL a plain read is enough, for the reason given in FindByIdForWrite.
    if (conn.Kind() != Dialect::Postgres)
        return FindByNo(conn, no);
    static const std::string sql = std::string(SelectAccount) + "WHERE no = ?1 FOR UPDATE";
    auto stmt = conn.Prepare(sql.c_str());
    stmt.Bind(1, no);
    if (!stmt.Step())
        return std::nullopt;
    return RowOf(stmt);
}

// The order of the tests settles texts that could be read in two ways. Exactly 32 characters are
// taken as an id, whatever they are; otherwise a text of digits is a number, so an invite code is
// tried only when the number does not parse. A number without an account gives nothing and is not
// tried again as a code.
std::optional<AccountRow> FindByRef(SqlConnection& conn, const std::string& ref) {
    if (ref.size() == 32)
        return FindById(conn, ref);
    std::int64_t no = 0;
    const auto [end, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), no);
    if (ec == std::errc() && end == ref.data() + ref.size() && !ref.empty())
        return FindByNo(conn, no);
    const int fromCode = common::InviteCode::InvID2ClientNo(ref);
    if (fromCode >= 0)
        return FindByNo(conn, fromCode);
    return std::nullopt;
}

// Rows arrive by seq, and ordered_json keeps the order of insertion, which is how the keys come
// back in the order they were first stored. An account without keys gives an empty object, not
// null.
nlohmann::ordered_json ReadDocument(SqlConnection& conn, std::int64_t no) {
    auto stmt = conn.Prepare("SELECT key, value FROM profile WHERE no = ?1 ORDER BY seq, key");
    stmt.Bind(1, no);
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    while (stmt.Step())
        doc[stmt.Text(0)] = nlohmann::ordered_json::parse(stmt.Text(1));
    return doc;
}

// New keys are numbered after the highest seq the account has, while a key that exists keeps its
// place and gets the new value. With a highest seq of 7 and the keys a (stored at 3), b and c
// (both new), a offers 8 but returns 3, b takes 8 and c takes 9.
void StoreKeys(SqlConnection& conn, std::int64_t no, const nlohmann::ordered_json& object, int maxKeys) {
    std::int64_t seq = 0;
    {
        // COALESCE turns the missing maximum of an account without keys into 0, so its first key
        // gets 1.
        auto last = conn.Prepare("SELECT COALESCE(MAX(seq), 0) FROM profile WHERE no = ?1");
        last.Bind(1, no);
        if (last.Step())
            seq = last.Int(0);
    }
    bool added = false;
    for (const auto& [key, value] : object.items()) {
        auto stmt = conn.Prepare("INSERT INTO profile (no, key, seq, value) VALUES (?1, ?2, ?3, ?4) "
                                 "ON CONFLICT (no, key) DO UPDATE SET value = excluded.value RETURNING seq");
        stmt.Bind(1, no).Bind(2, key).Bind(3, seq + 1).Bind(4, value.dump());
        // A new key took seq + 1 (an existing one kept its own): the next new key comes after it.
        if (stmt.Step() && stmt.Int(0) == seq + 1) {
            ++seq;
            added = true;
        }
    }
    // Overwriting values cannot raise the number of keys, so an update of existing keys passes
    // even when the account already stands above maxKeys.
    if (added) {
        auto count = conn.Prepare("SELECT COUNT(*) FROM profile WHERE no = ?1");
        count.Bind(1, no);
        // Exactly maxKeys keys are accepted. The rows are already inserted when this throws, so
        // taking them back is left to the surrounding transaction.
        if (count.Step() && count.Int(0) > maxKeys)
            throw LimitError("an account holds at most " + std::to_string(maxKeys) + " keys");
    }
}

void Touch(SqlConnection& conn, std::int64_t no) {
    auto touch = conn.Prepare("UPDATE accounts SET updated = ?2 WHERE no = ?1");
    touch.Bind(1, no).Bind(2, Now());
    touch.Run();
}

bool IsNumericKey(const std::string& key) {
    return std::find(std::begin(NumericKeys), std::end(NumericKeys), key) != std::end(NumericKeys);
}

// A key that is absent passes. The loop returns on the first unreadable value, so the bike_id test
// after it can dereference IntegerOf without a check. With 40 bikes the ids 0 to 39 pass and 40 is
// refused.
std::optional<std::string> CheckNumericFields(const nlohmann::ordered_json& object,
                                              std::optional<std::int64_t> bikes) {
    for (const char* key : NumericKeys)
        if (auto it = object.find(key); it != object.end() && !IntegerOf(*it))
            return std::string("bad value for ") + key + ": not an integer from 0 to 2147483647";
    // The game indexes its bikes with it: an id past the database's last bike cannot be played.
    if (auto it = object.find("bike_id"); bikes && it != object.end() && *IntegerOf(*it) >= *bikes)
        return "bad value for bike_id: the database has " + std::to_string(*bikes) + " bikes";
    return std::nullopt;
}

// Each field is taken on its own, and one that is absent or unreadable leaves the caller's value
// in place. UpdateClient relies on this to apply a partial change over the stored entry, GameOver
// to notice a missing field.
bool TakeRankFields(const nlohmann::ordered_json& object, RankEntry& rank) {
    bool taken = false;
    // A name longer than any the game allows is not put on the board.
    if (auto it = object.find("name");
        it != object.end() && it->is_string() && it->get<std::string>().size() <= 64) {
        // The 64 bytes are measured before cleaning, which can only shorten the name.
        rank.name = CleanName(it->get<std::string>());
        taken = true;
    }
    if (auto it = object.find("trophy"); it != object.end()) {
        if (auto n = IntegerOf(*it)) {
            rank.trophy = *n;
            taken = true;
        }
    }
    if (auto it = object.find("xp"); it != object.end()) {
        if (auto n = IntegerOf(*it)) {
            rank.xp = *n;
            taken = true;
        }
    }
    return taken;
}

Created Create(SqlConnection& conn, const nlohmann::ordered_json& document, int maxKeys) {
    const std::string id = RandomHex(16);
    const auto salt = RandomBytes(16);
    // Just the name, trophy and xp of this entry are used; the account number does not exist until
    // the insert returns it.
    RankEntry rank;
    TakeRankFields(document, rank);
    auto insert = conn.Prepare("INSERT INTO accounts (id, code_salt, code_hash, lb_name, lb_trophy, lb_xp, "
                               "created, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) RETURNING no");
    // The save code is made from the account number, which is known only after the insert. These
    // bytes fill the column until the update below writes the real hash, so both statements belong
    // in one transaction.
    const std::vector<unsigned char> placeholder(32, 0);
    insert.Bind(1, id)
        .BindBlob(2, salt.data(), salt.size())
        .BindBlob(3, placeholder.data(), placeholder.size())
        .Bind(4, rank.name)
        .Bind(5, rank.trophy)
        .Bind(6, rank.xp)
        .Bind(7, Now());
    if (!insert.Step())
        throw SqlError("new account: no number returned", 0);
    const std::int64_t no = insert.Int(0);
    // SaveCode::Make takes an int, so the number is checked before it is narrowed.
    if (no > std::numeric_limits<int>::max())
        throw LimitError("account numbers are used up");
    // The code itself leaves in the returned Created; the accounts table gets its salted hash.
    const std::string code = SaveCode::Make(static_cast<int>(no), RandomU64());
    const auto hash = SaveCode::Hash(salt, code);
    auto update = conn.Prepare("UPDATE accounts SET code_hash = ?2 WHERE no = ?1");
    update.Bind(1, no).BindBlob(2, hash.data(), hash.size());
    update.Run();
    StoreKeys(conn, no, document, maxKeys);
    conn.AccountChanged(no);
    return Created{no, id, code};
}

// Writes all three ranking fields at once, so the caller has to pass a complete entry, with
// rank.no naming the row.
void SetRank(SqlConnection& conn, const RankEntry& rank) {
    auto stmt = conn.Prepare(
        "UPDATE accounts SET lb_name = ?2, lb_trophy = ?3, lb_xp = ?4, updated = ?5 WHERE no = ?1");
    stmt.Bind(1, rank.no).Bind(2, rank.name).Bind(3, rank.trophy).Bind(4, rank.xp).Bind(5, Now());
    stmt.Run();
    conn.AccountChanged(rank.no);
}

void SetLocked(SqlConnection& conn, std::int64_t no, bool locked) {
    auto stmt = conn.Prepare("UPDATE accounts SET locked = ?2, updated = ?3 WHERE no = ?1");
    stmt.Bind(1, no).Bind(2, std::int64_t{locked ? 1 : 0}).Bind(3, Now());
    stmt.Run();
    conn.AccountChanged(no);
}

LaterMessage ReadLater(SqlConnection& conn, std::int64_t no) {
    auto stmt = conn.Prepare("SELECT later_set, later_add, later_support FROM later WHERE no = ?1");
    stmt.Bind(1, no);
    // An account without a row in later gets this default message, which callers recognize with
    // Empty().
    LaterMessage message;
    if (stmt.Step())
        message = LaterMessage{stmt.Text(0), stmt.Text(1), stmt.Text(2)};
    return message;
}

// Replaces the whole row, so adding to waiting changes means reading, merging and writing back, as
// Invite does while it holds the inviter's row.
void WriteLater(SqlConnection& conn, std::int64_t no, const LaterMessage& message) {
    auto stmt =
        conn.Prepare("INSERT INTO later (no, later_set, later_add, later_support) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (no) DO UPDATE SET later_set = excluded.later_set, "
                     "later_add = excluded.later_add, later_support = excluded.later_support");
    stmt.Bind(1, no).Bind(2, message.set).Bind(3, message.add).Bind(4, message.support);
    stmt.Run();
}

void ClearLater(SqlConnection& conn, std::int64_t no) {
    auto stmt = conn.Prepare("DELETE FROM later WHERE no = ?1");
    stmt.Bind(1, no);
    stmt.Run();
}

std::optional<SentLater> ReadSentLater(SqlConnection& conn, std::int64_t no) {
    auto stmt = conn.Prepare("SELECT id, later_set, later_add, later_support FROM later_sent WHERE no = ?1");
    stmt.Bind(1, no);
    if (!stmt.Step())
        return std::nullopt;
    return SentLater{stmt.Int(0), LaterMessage{stmt.Text(1), stmt.Text(2), stmt.Text(3)}};
}

std::optional<SentLater> HandOverLater(SqlConnection& conn, std::int64_t no) {
    const LaterMessage message = ReadLater(conn, no);
    if (message.Empty())
        return std::nullopt;
    auto stmt = conn.Prepare("INSERT INTO later_sent (no, later_set, later_add, later_support) VALUES (?1, "
                             "?2, ?3, ?4) RETURNING id");
    stmt.Bind(1, no).Bind(2, message.set).Bind(3, message.add).Bind(4, message.support);
    if (!stmt.Step())
        throw SqlError("pending changes: no id returned", 0);
    const std::int64_t id = stmt.Int(0);
    // The queue is emptied once its content is copied, so changes queued from now on start a new
    // row and wait there until the sent ones are confirmed.
    ClearLater(conn, no);
    return SentLater{id, message};
}

bool ConfirmLater(SqlConnection& conn, std::int64_t no, std::int64_t id) {
    // Both columns must match: a late confirmation of id 5 leaves a newer message with id 6 alone,
    // and an id that belongs to another account deletes nothing.
    auto stmt = conn.Prepare("DELETE FROM later_sent WHERE no = ?1 AND id = ?2");
    stmt.Bind(1, no).Bind(2, id);
    stmt.Run();
    return conn.Changes() == 1;
}

void CountRace(SqlConnection& conn, std::int64_t no) {
    // played.races is the count already stored, whereas excluded.races would be the 1 offered by
    // this insert.
    auto stmt = conn.Prepare("INSERT INTO played (no, races) VALUES (?1, 1) "
                             "ON CONFLICT (no) DO UPDATE SET races = played.races + 1");
    stmt.Bind(1, no);
    stmt.Run();
}

std::int64_t Races(SqlConnection& conn, std::int64_t no) {
    auto stmt = conn.Prepare("SELECT races FROM played WHERE no = ?1");
    stmt.Bind(1, no);
    return stmt.Step() ? stmt.Int(0) : 0;
}

bool RecordCreation(SqlConnection& conn, const std::string& group, int limit, int windowS) {
    // A digest of the group is kept rather than the address: the limit needs only a stable key.
    const std::vector<unsigned char> salt(16, 0);
    // The salt is constant so that a group gives the same key on each call; with a random one its
    // earlier rows could not be found again.
    const auto key = SaveCode::Hash(salt, "creation:" + group);
    const std::int64_t now = Now();
    // Nodes counting the same group at once take turns (a lock held to the commit).
    if (conn.Kind() == Dialect::Postgres)
        conn.Prepare("SELECT pg_advisory_xact_lock(hashtextextended(?1, 7142))")
            .Bind(1, "creation:" + group)
            .Run();
    // The window slides with the clock: with windowS 3600 and now 10000, rows up to 6400 are
    // deleted and those from 6401 on still count. What is left is the number to hold against the
    // limit.
    auto prune = conn.Prepare("DELETE FROM creations WHERE grp = ?1 AND at <= ?2");
    prune.BindBlob(1, key.data(), key.size()).Bind(2, now - windowS);
    prune.Run();
    auto count = conn.Prepare("SELECT COUNT(*) FROM creations WHERE grp = ?1");
    count.BindBlob(1, key.data(), key.size());
    // With a limit of 3, three remaining rows refuse the fourth account. A limit of 0 refuses
    // every one.
    if (count.Step() && count.Int(0) >= limit)
        return false;
    auto insert = conn.Prepare("INSERT INTO creations (grp, at) VALUES (?1, ?2)");
    insert.BindBlob(1, key.data(), key.size()).Bind(2, now);
    insert.Run();
    return true;
}

bool RecordInvite(SqlConnection& conn, std::int64_t inviterNo, std::optional<std::int64_t> redeemerNo,
                  int gold) {
    auto stmt =
        conn.Prepare("INSERT INTO invites (inviter_no, redeemer_no, gold, at) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (redeemer_no) DO NOTHING");
    stmt.Bind(1, inviterNo).Bind(3, gold).Bind(4, Now());
    // A redemption without a redeemer is stored with NULL, which a unique column does not treat as
    // equal to another NULL, so such rows never conflict.
    if (redeemerNo)
        stmt.Bind(2, *redeemerNo);
    else
        stmt.BindNull(2);
    stmt.Run();
    // On a conflict the insert does nothing and changes no row, which is how a second redemption
    // shows.
    return conn.Changes() == 1;
}

std::vector<RankEntry> TopFromIndex(SqlConnection& conn, int count) {
    // The account number comes last in the order, so that equal trophy and xp still give a fixed
    // sequence, with the older number first.
    auto stmt = conn.Prepare("SELECT no, lb_name, lb_trophy, lb_xp FROM accounts "
                             "WHERE locked = 0 ORDER BY lb_trophy DESC, lb_xp DESC, no LIMIT ?1");
    stmt.Bind(1, count);
    std::vector<RankEntry> rows;
    while (stmt.Step())
        rows.push_back(RankEntry{stmt.Int(0), stmt.Text(1), stmt.Int(2), stmt.Int(3)});
    return rows;
}

} // namespace server::Accounts
