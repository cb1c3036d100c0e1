// A thin RAII layer over SQLite: one connection, statements prepared once per
// connection and reused. Values only ever reach SQL through bound parameters.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

struct SqliteError : std::runtime_error {
    SqliteError(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code;
};

class SqliteConnection;

// A prepared statement borrowed from its connection's cache; reset and
// unbound when the holder goes out of scope, so the next use starts clean.
class Statement {
public:
    Statement(sqlite3_stmt* stmt, SqliteConnection& conn) : stmt_(stmt), conn_(&conn) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(other.stmt_), conn_(other.conn_) { other.stmt_ = nullptr; }
    ~Statement();

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, const void* data, std::size_t size);
    Statement& BindNull(int index);

    // Steps once: true while a row is available, false when done.
    bool Step();
    // Runs to completion (for statements without rows).
    void Run();

    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const;
    std::vector<unsigned char> Blob(int column) const;
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* stmt_;
    SqliteConnection* conn_;
};

class SqliteConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (and for ReadWrite creates) the database at `path` with WAL
    // journaling, synchronous=FULL and a busy timeout in milliseconds.
    SqliteConnection(const std::string& path, Mode mode, int busyTimeoutMs = 5000);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that take no parameters (schema, pragmas, BEGIN/COMMIT).
    void Exec(const char* sql);
    // The cached prepared statement of `sql` (a literal of the program).
    Statement Prepare(const char* sql);

    std::int64_t LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }
    // Changes when another connection (of any process) has committed.
    std::int64_t DataVersion();

    [[noreturn]] void Throw(const std::string& what, int code) const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

// BEGIN ... COMMIT around reads, so that they see one consistent snapshot.
// Ended with COMMIT when the scope closes; a read-only COMMIT cannot lose data.
class ReadTransaction {
public:
    explicit ReadTransaction(SqliteConnection& conn);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqliteConnection& conn_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without Commit().
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteConnection& conn);
    ~WriteTransaction();
    void Commit();

private:
    SqliteConnection& conn_;
    bool open_ = true;
};

} // namespace server
