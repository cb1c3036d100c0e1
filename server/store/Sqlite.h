// SQLite behind the SQL layer: one connection, statements prepared once per
// connection and reused.
#pragma once

#include "server/store/Sql.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

struct SqliteError : SqlError {
    SqliteError(const std::string& what, int code) : SqlError(what, code) {}
};

class SqliteConnection;

class SqliteStatement final : public StatementImpl {
public:
    SqliteStatement(sqlite3_stmt* stmt, SqliteConnection& conn) : stmt_(stmt), conn_(&conn) {}
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(int index, std::int64_t value) override;
    void Bind(int index, std::string_view text) override;
    void BindBlob(int index, const void* data, std::size_t size) override;
    void BindNull(int index) override;
    bool Step() override;
    std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const override;
    std::vector<unsigned char> Blob(int column) const override;
    bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    void Reset() override;

private:
    sqlite3_stmt* stmt_;
    SqliteConnection* conn_;
};

class SqliteConnection final : public SqlConnection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens (and for ReadWrite creates) the database at `path` with WAL
    // journaling, synchronous=FULL and a busy timeout in milliseconds.
    SqliteConnection(const std::string& path, Mode mode, int busyTimeoutMs = 5000);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect Kind() const override { return Dialect::Sqlite; }
    void Exec(const char* sql) override;
    Statement Prepare(const char* sql) override;
    std::int64_t Changes() const override { return sqlite3_changes(db_); }
    void Begin(bool write) override { Exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }

    // Changes when another connection (of any process) has committed.
    std::int64_t DataVersion();

    [[noreturn]] void Throw(const std::string& what, int code) const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> cache_;
};

} // namespace server
