// The server's store, on one of two engines, chosen by the `store` setting:
// `sqlite:PATH` (one file, one server process writing it: SqliteStore) or a
// `postgresql://` address (any number of server processes: PgStore).
//
// Both give the same guarantees: Write() runs its job inside a transaction
// and returns only after the commit that holds it is durable, so an answer
// is never sent for data that is not on disk; an exception from the job
// undoes its own changes only and is rethrown to the caller.
#pragma once

#include "server/store/Sql.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace server {

class Store {
public:
    using Job = std::function<void(SqlConnection&)>;
    // Runs after the commit that made the job's changes durable.
    using AfterCommit = std::function<void()>;
    // Another process changed the store: one account (its number), or
    // anything (nullopt).
    using ExternalChange = std::function<void(SqlConnection&, std::optional<std::int64_t>)>;

    struct Options {
        int maxBatch = 128;                      // SQLite: requests one commit may hold at most
        std::int64_t journalBytes = 256LL << 20; // SQLite: journal size at which it starts over
        int checkpointIntervalMs = 0;            // SQLite: least pause between two checkpoint passes
        int connections = 32;                    // PostgreSQL: most connections of this process
        bool announce = true;                    // PostgreSQL: announce account changes to other nodes
    };

    virtual ~Store() = default;

    // Runs `job` inside a write transaction and waits for the commit. On
    // PostgreSQL a job that loses a race with another node's transaction is
    // run again from its start, so a job sets its results, never appends to them.
    virtual void Write(Job job, AfterCommit after = nullptr) = 0;
    // Runs `job` on a connection for reads (hold a ReadTransaction for a
    // consistent snapshot of several statements).
    virtual void Read(const std::function<void(SqlConnection&)>& job) = 0;
    // Called, about once a second at most, when another process has committed.
    virtual void SetOnExternalChange(ExternalChange callback) = 0;

    virtual Dialect Kind() const = 0;
    // For logs: the engine and where, never a password.
    virtual std::string Describe() const = 0;

    // The store a `store` setting names; empty: `sqlite:DATA/motocircuit.db`.
    static std::unique_ptr<Store> Open(const std::string& setting, const std::filesystem::path& dataDir,
                                       Options options);
    // One connection to the same store, schema migrated (admin commands).
    static std::unique_ptr<SqlConnection> Connect(const std::string& setting,
                                                  const std::filesystem::path& dataDir);
    // The SQLite path of a setting (empty for PostgreSQL).
    static std::string SqlitePath(const std::string& setting, const std::filesystem::path& dataDir);
};

// A postgresql:// address without its password, for logs.
std::string RedactedAddress(const std::string& address);

} // namespace server
