// The server's store: one SQLite file (WAL, synchronous=FULL). All writes go
// through one writer thread that runs the waiting jobs in one transaction
// (each in its own savepoint) and commits once, so a burst of requests costs
// one sync; Write() returns only after the commit, so an answer is never sent
// for data that is not on disk. Reads use a pool of read-only connections.
// Checkpoints (copying the journal back into the database file) run on
// their own thread, so no commit waits for one.
#pragma once

#include "server/store/Sqlite.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class Store {
public:
    using Job = std::function<void(SqliteConnection&)>;
    // Runs on the writer thread after the commit that made the job's changes durable.
    using AfterCommit = std::function<void()>;

    // Opens or creates the store file and its schema; starts the writer.
    explicit Store(std::string path, int maxBatch = 128);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs `job` inside a write transaction and waits for the commit. An
    // exception from the job undoes its own changes only and is rethrown here.
    // `after` (optional) runs once the commit is durable.
    void Write(Job job, AfterCommit after = nullptr);

    // Runs `job` on a read-only connection (a consistent snapshot per statement
    // group; wrap in BEGIN/COMMIT for several statements).
    void Read(const std::function<void(SqliteConnection&)>& job);

    // Called on the writer thread, checked about once a second, when
    // another connection (another process, such as an admin command) has
    // committed since the last call.
    void SetOnExternalChange(std::function<void(SqliteConnection&)> callback);

    const std::string& Path() const { return path_; }

    // Creates the tables and indexes when missing (also used by admin tools).
    static void EnsureSchema(SqliteConnection& conn);

private:
    struct Pending {
        Job job;
        AfterCommit after;
        std::promise<void> done;
    };

    void WriterLoop();
    void CheckpointLoop();
    void RunBatch(std::vector<std::unique_ptr<Pending>>& batch);

    std::string path_;
    int maxBatch_;
    std::unique_ptr<SqliteConnection> writer_;

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::condition_variable stopCv_; // wakes the checkpointer at shutdown
    std::deque<std::unique_ptr<Pending>> queue_;
    bool stopping_ = false;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;

    std::mutex externalMutex_;
    std::function<void(SqliteConnection&)> onExternalChange_;
    std::int64_t dataVersion_ = 0;
    long commitsSinceCheckpoint_ = 0;

    std::thread thread_;
    std::thread checkpointer_;
};

} // namespace server
