/*
 * Copies a whole store, table by table, into an empty one that may use another database, and on
 * request the published files too. The list in Tables drives everything: CopyTable builds its
 * SELECT from it, and InsertSql and Insert follow the same column order. MigrateStore reads from
 * one snapshot, writes in one transaction and compares row counts after each table, so a mismatch
 * ends before the commit. Files are copied after the commit and compared by marker.
 */
#include "server/admin/AdminMigrate.h"

#include "server/domain/FileStore.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <deque>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace server {

namespace {

// The same values as in RunAdmin, which returns the result of MigrateStore as the exit code.
constexpr int Ok = 0, Negative = 1, Error = 2;

// Column kinds: i integer, n integer or null, t text, b blob.
struct Table {
    const char* name;
    // The order matters: a column's index here is its index in the SELECT, in a row of values and
    // in the INSERT.
    std::vector<std::pair<const char*, char>> columns;
    const char* identity; // the counted column PostgreSQL must continue after (nullptr: none)
};

// In the order the references between them need.
const std::vector<Table>& Tables() {
    // A table or column that is not listed is not copied, and the count check would not notice, as
    // it compares the rows of listed tables only. Keep this in step with the schema.
    static const std::vector<Table> tables = {
        {"accounts",
         {{"no", 'i'},
          {"id", 't'},
          {"code_salt", 'b'},
          {"code_hash", 'b'},
          {"locked", 'i'},
          {"lb_name", 't'},
          {"lb_trophy", 'i'},
          {"lb_xp", 'i'},
          {"created", 'i'},
          {"updated", 'i'}},
         "no"},
        {"profile", {{"no", 'i'}, {"key", 't'}, {"seq", 'i'}, {"value", 't'}}, nullptr},
        {"later", {{"no", 'i'}, {"later_set", 't'}, {"later_add", 't'}, {"later_support", 't'}}, nullptr},
        {"later_sent",
         {{"id", 'i'}, {"no", 'i'}, {"later_set", 't'}, {"later_add", 't'}, {"later_support", 't'}},
         "id"},
        {"played", {{"no", 'i'}, {"races", 'i'}}, nullptr},
        {"creations", {{"grp", 'b'}, {"at", 'i'}}, nullptr},
        {"invites",
         {{"seq", 'i'}, {"inviter_no", 'i'}, {"redeemer_no", 'n'}, {"gold", 'i'}, {"at", 'i'}},
         "seq"},
        {"house_ads",
         {{"id", 't'}, {"slot", 't'}, {"impressions", 'i'}, {"completions", 'i'}, {"clicks", 'i'}},
         nullptr},
    };
    return tables;
}

// Statement texts made here, kept for the process (connections cache statements by their text's address).
const char* Keep(std::string sql) {
    // A deque does not move its elements on push_back, so the returned pointers stay valid as it
    // grows. The index gives an equal text the same address again, which lets the statement cache
    // find it.
    static std::deque<std::string> kept;
    static std::map<std::string, const char*> index;
    auto it = index.find(sql);
    if (it != index.end())
        return it->second;
    kept.push_back(std::move(sql));
    index.emplace(kept.back(), kept.back().c_str());
    return kept.back().c_str();
}

// Returns -1 when no row comes back, which can equal neither an empty table nor a number of copied
// rows.
std::int64_t Count(SqlConnection& conn, const Table& t) {
    auto stmt = conn.Prepare(Keep(std::string("SELECT COUNT(*) FROM ") + t.name));
    return stmt.Step() ? stmt.Int(0) : -1;
}

// One column of one row; the column kind in Table tells which member is in use. null is set only
// for kind 'n'.
struct Value {
    bool null = false;
    std::int64_t integer = 0;
    std::string text;
    std::vector<unsigned char> blob;
};

// The widest table has 10 columns, so a full batch binds 2000 parameters. Databases limit that
// number, so check it before raising this or adding columns.
constexpr std::size_t RowsPerInsert = 200;

// Parameters are numbered through all rows: two rows of `later` give (?1, ?2, ?3, ?4), (?5, ?6,
// ?7, ?8). A table needs at most two texts, one for full batches and one for the remainder.
const char* InsertSql(const Table& t, std::size_t rows) {
    std::string sql = std::string("INSERT INTO ") + t.name + " (";
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        sql += (c ? ", " : "") + std::string(t.columns[c].first);
    sql += ") VALUES ";
    int param = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            sql += (c ? ", ?" : "?") + std::to_string(++param);
        sql += ")";
    }
    return Keep(std::move(sql));
}

// Binds row by row and column by column, the order in which InsertSql numbered the parameters. No
// rows means no statement, since VALUES needs at least one.
void Insert(SqlConnection& to, const Table& t, const std::vector<std::vector<Value>>& rows) {
    if (rows.empty())
        return;
    auto stmt = to.Prepare(InsertSql(t, rows.size()));
    int param = 0;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const Value& v = row[c];
            ++param;
            switch (t.columns[c].second) {
            case 't':
                stmt.Bind(param, v.text);
                break;
            case 'b':
                stmt.BindBlob(param, v.blob.data(), v.blob.size());
                break;
            // Kinds 'i' and 'n' both end here; an 'i' value has null false and is bound as a
            // number.
            default:
                if (v.null)
                    stmt.BindNull(param);
                else
                    stmt.Bind(param, v.integer);
            }
        }
    }
    stmt.Run();
}

// Streams the table in batches, so at most 200 rows are in memory: 450 rows go out as 200, 200 and
// 50. The result counts the rows read, which the caller compares with both stores.
std::int64_t CopyTable(SqlConnection& from, SqlConnection& to, const Table& t) {
    std::string select = "SELECT ";
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        select += (c ? ", " : "") + std::string(t.columns[c].first);
    select += std::string(" FROM ") + t.name;
    auto stmt = from.Prepare(Keep(select));
    std::vector<std::vector<Value>> rows;
    std::int64_t copied = 0;
    while (stmt.Step()) {
        std::vector<Value> row(t.columns.size());
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const int col = static_cast<int>(c);
            switch (t.columns[c].second) {
            case 't':
                row[c].text = stmt.Text(col);
                break;
            case 'b':
                row[c].blob = stmt.Blob(col);
                break;
            case 'n':
                row[c].null = stmt.IsNull(col);
                [[fallthrough]];
            default:
                row[c].integer = stmt.Int(col);
            }
        }
        rows.push_back(std::move(row));
        ++copied;
        if (rows.size() == RowsPerInsert) {
            Insert(to, t, rows);
            rows.clear();
        }
    }
    // Sends the remainder; after an exact multiple of the batch size this is empty and does
    // nothing.
    Insert(to, t, rows);
    return copied;
}

// Copies the published files (plain names only, no links followed); their count.
int CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to, AdminIO& io) {
    FileStore source(from), target(to);
    int copied = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so a link to a regular file passes it and needs the
        // separate is_symlink test.
        if (!entry.is_regular_file() || entry.is_symlink() || !FileStore::IsPlainName(name))
            continue;
        auto file = source.Get(name);
        if (!file)
            continue;
        target.Publish(name, *file->content);
        // Reading the copy back and comparing markers proves the content arrived; a difference
        // throws and ends the command with an error.
        auto back = target.Get(name);
        if (!back || back->marker != file->marker)
            throw std::runtime_error("files/" + name + " did not copy whole");
        ++copied;
    }
    io.out << "files\t" << copied << "\n";
    return copied;
}

} // namespace

int MigrateStore(SqlConnection& from, const std::filesystem::path& filesFrom,
                 const std::vector<std::string>& args, const std::filesystem::path& dataDir, AdminIO& io) {
    std::string toSetting, filesTo;
    // Options come in pairs. An unknown one clears toSetting and ends the loop, so it meets the
    // same usage message as a missing --to; an odd number of words is refused there too.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--to")
            toSetting = args[i + 1];
        else if (args[i] == "--files-to")
            filesTo = args[i + 1];
        else
            toSetting.clear(), i = args.size();
    }
    if (toSetting.empty() || args.size() % 2 != 0) {
        io.err << "admin migrate: expected --to STORE [--files-to DIR]\n";
        return Error;
    }
    auto to = Store::Connect(toSetting, dataDir);
    // The source counts and rows must come from one state, or a server writing meanwhile would
    // make them differ.
    ReadTransaction snapshot(from);
    WriteTransaction tx(*to);
    // All tables are tested before the first row is copied, so existing data is not mixed with
    // migrated data.
    for (const Table& t : Tables()) {
        if (const std::int64_t n = Count(*to, t); n != 0) {
            io.err << "admin migrate: the target's " << t.name << " holds " << n
                   << " rows; migrate only into an empty store\n";
            return Negative;
        }
    }
    to->BeginBulk();
    for (const Table& t : Tables()) {
        // The source count, the rows read and the target count must agree; returning here leaves
        // tx uncommitted.
        const std::int64_t source = Count(from, t);
        const std::int64_t copied = CopyTable(from, *to, t);
        const std::int64_t target = Count(*to, t);
        if (source != copied || target != copied) {
            io.err << "admin migrate: " << t.name << ": " << source << " rows in the source, " << copied
                   << " copied, " << target << " in the target; nothing was committed\n";
            return Error;
        }
        io.out << t.name << "\t" << copied << "\n";
        // Inserting explicit numbers does not advance a PostgreSQL sequence. With false as its
        // last argument, setval makes the given value the next one handed out: a highest number of
        // 41 gives 42, and an empty table gives 1.
        if (t.identity != nullptr && to->Kind() == Dialect::Postgres) {
            // New rows continue after the copied numbers (an id is never used twice).
            const std::string sql = std::string("SELECT setval(pg_get_serial_sequence('") + t.name + "', '" +
                                    t.identity + "'), COALESCE(MAX(" + t.identity +
                                    "), 0) + 1, false) FROM " + t.name;
            to->Exec(sql.c_str());
        }
    }
    to->EndBulk();
    tx.Commit();
    // Runs after the commit, so a failure here leaves the migrated rows in place.
    if (!filesTo.empty())
        CopyFiles(filesFrom, filesTo, io);
    // A store address can contain a password, so the redacted form is printed.
    io.out << "migrated to " << RedactedAddress(toSetting) << "\n";
    return Ok;
}

} // namespace server
