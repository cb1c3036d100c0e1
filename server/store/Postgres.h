// PostgreSQL behind the SQL layer, through libpq: one connection, statements
// prepared once per connection (server-side) and reused. The program's ?N
// parameters become $N; integers travel as decimal text, blobs as binary.
#pragma once

#include "server/store/Sql.h"

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

class PgConnection;

class PgStatement final : public StatementImpl {
public:
    PgStatement(PgConnection& conn, std::string name, int params);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    void Bind(int index, std::int64_t value) override;
    void Bind(int index, std::string_view text) override;
    void BindBlob(int index, const void* data, std::size_t size) override;
    void BindNull(int index) override;
    bool Step() override;
    std::int64_t Int(int column) const override;
    std::string Text(int column) const override;
    std::vector<unsigned char> Blob(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

private:
    void Slot(int index);
    PgConnection& conn_;
    std::string name_;
    std::vector<std::optional<std::string>> values_;
    std::vector<int> formats_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

class PgConnection final : public SqlConnection {
public:
    // `conninfo`: a libpq connection string or postgresql:// address.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    Dialect Kind() const override { return Dialect::Postgres; }
    void Exec(const char* sql) override;
    Statement Prepare(const char* sql) override;
    std::int64_t Changes() const override { return changes_; }
    void Begin(bool write) override;
    void AccountChanged(std::int64_t no) override;
    void BeginBulk() override { bulk_ = true; }
    void EndBulk() override;
    // The sender's mark on its notifications ("" sends none).
    void SetNotifyTag(std::string tag) { notifyTag_ = std::move(tag); }
    // Deferred: AccountChanged only collects the numbers (TakeChanged), for the store to
    // announce after the commit. PostgreSQL holds one lock over the whole commit of a
    // transaction that notifies, its WAL sync included, which would let only one such
    // commit through at a time.
    void SetDeferred(bool deferred) { deferred_ = deferred; }
    std::vector<std::int64_t> TakeChanged() { return std::move(changed_); }

    // False once the connection is broken (the pool then drops it).
    bool Ok() const { return PQstatus(conn_) == CONNECTION_OK; }
    PGconn* Handle() const { return conn_; }

    // Checks a result: throws SqlError (with its SQLSTATE) unless it is
    // `ok`; records the rows a command changed.
    void Check(PGresult* result, ExecStatusType ok, const char* what);

private:
    PGconn* conn_ = nullptr;
    std::int64_t changes_ = 0;
    std::string notifyTag_;
    bool bulk_ = false;
    bool deferred_ = false;
    std::vector<std::int64_t> changed_;
    std::unordered_map<const char*, std::unique_ptr<PgStatement>> cache_;
};

// The channel of account changes; a payload is "TAG NO".
inline constexpr const char* AccountChannel = "motocircuit_accounts";

// "?1" placeholders as PostgreSQL's "$1"; the count of distinct parameters.
std::string PgPlaceholders(const char* sql, int& params);

} // namespace server
