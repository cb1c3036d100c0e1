// The SQL layer the domain speaks, with two engines behind it: SQLite (one
// file) and PostgreSQL (libpq). Statements are literals of the program with
// numbered parameters (?1, ?2, ...); each engine prepares them once per
// connection. Values only ever reach SQL through bound parameters.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class Dialect { Sqlite, Postgres };

// A failure of the engine. `code` is SQLite's extended result code (0 for
// PostgreSQL), `sqlState` PostgreSQL's five-character SQLSTATE ("" for SQLite).
struct SqlError : std::runtime_error {
    SqlError(const std::string& what, int code, std::string sqlState = {})
        : std::runtime_error(what), code(code), sqlState(std::move(sqlState)) {}
    // A transaction that lost a race with another (serialization failure,
    // deadlock): running it again may succeed.
    bool Conflict() const { return sqlState == "40001" || sqlState == "40P01"; }
    int code;
    std::string sqlState;
};

// An engine's prepared statement, owned by its connection.
class StatementImpl {
public:
    virtual ~StatementImpl() = default;
    virtual void Bind(int index, std::int64_t value) = 0;
    virtual void Bind(int index, std::string_view text) = 0;
    virtual void BindBlob(int index, const void* data, std::size_t size) = 0;
    virtual void BindNull(int index) = 0;
    virtual bool Step() = 0;
    virtual std::int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual std::vector<unsigned char> Blob(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
    // Back to unbound and unstepped, for the next use.
    virtual void Reset() = 0;
};

// A prepared statement borrowed from its connection's cache; reset and
// unbound when the holder goes out of scope, so the next use starts clean.
class Statement {
public:
    explicit Statement(StatementImpl* impl) : impl_(impl) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : impl_(other.impl_) { other.impl_ = nullptr; }
    ~Statement() {
        if (impl_ != nullptr)
            impl_->Reset();
    }

    Statement& Bind(int index, std::int64_t value) {
        impl_->Bind(index, value);
        return *this;
    }
    Statement& Bind(int index, std::string_view text) {
        impl_->Bind(index, text);
        return *this;
    }
    Statement& BindBlob(int index, const void* data, std::size_t size) {
        impl_->BindBlob(index, data, size);
        return *this;
    }
    Statement& BindNull(int index) {
        impl_->BindNull(index);
        return *this;
    }

    // Steps once: true while a row is available, false when done.
    bool Step() { return impl_->Step(); }
    // Runs to completion (for statements without rows).
    void Run() {
        while (Step()) {
        }
    }

    std::int64_t Int(int column) const { return impl_->Int(column); }
    std::string Text(int column) const { return impl_->Text(column); }
    std::vector<unsigned char> Blob(int column) const { return impl_->Blob(column); }
    bool IsNull(int column) const { return impl_->IsNull(column); }

private:
    StatementImpl* impl_;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual Dialect Kind() const = 0;
    // Runs statements that take no parameters (schema, BEGIN/COMMIT).
    virtual void Exec(const char* sql) = 0;
    // The cached prepared statement of `sql` (a literal of the program).
    virtual Statement Prepare(const char* sql) = 0;
    // Rows changed by the last statement run.
    virtual std::int64_t Changes() const = 0;
    // A read-only snapshot, or a write transaction (SQLite: BEGIN IMMEDIATE, one
    // writer at a time; PostgreSQL: READ COMMITTED, where the write jobs lock the
    // account rows they read to change (Accounts::Find*ForWrite) and take
    // turns on the other counts they check; a deadlock fails with Conflict()).
    virtual void Begin(bool write) = 0;
    // Announces, on commit, that account `no`'s ranking fields or lock
    // changed, to the other processes on the same store that cache them
    // (PostgreSQL; one SQLite file has a single serving process).
    virtual void AccountChanged(std::int64_t /*no*/) {}
    // Many accounts at once (seeding, migrating): between these, one
    // announcement of "anything changed" replaces the per-account ones.
    virtual void BeginBulk() {}
    virtual void EndBulk() {}
};

// BEGIN ... COMMIT around reads, so that they see one consistent snapshot.
// Ended with COMMIT when the scope closes; a read-only COMMIT cannot lose data.
class ReadTransaction {
public:
    explicit ReadTransaction(SqlConnection& conn);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SqlConnection& conn_;
};

// A write transaction, rolled back when left without Commit().
class WriteTransaction {
public:
    explicit WriteTransaction(SqlConnection& conn);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit();

private:
    SqlConnection& conn_;
    bool open_ = true;
};

} // namespace server
