// The SQLite store: one file (WAL, synchronous=FULL).
//
// Writes: one writer thread takes the requests waiting at that moment, runs
// them in one transaction (each in its own savepoint, so a refused request
// undoes only its own changes) and commits once: a burst of requests costs
// one journal sync. Write() returns only after that commit, so an answer is
// never sent for data that is not on disk.
//
// Checkpoints (copying committed pages from the journal into the database
// file) run on a thread of their own, which also syncs the pages it copied,
// so no commit waits for them. A pass starts as soon as a commit is done,
// while the writer runs its next batch: its writes and syncs then mostly
// fall between two commit syncs instead of queueing in front of one.
// Once the journal holds `journalBytes`, the writer finishes the copy
// between two transactions, right after a background pass (so little is
// left), and the journal starts over from its beginning: the journal file
// keeps its size and commits overwrite it in place, which keeps the sync
// of a commit short (no file growth, no file-system journal commit).
//
// Reads use a pool of read-only connections.
#pragma once

#include "server/store/Sqlite.h"
#include "server/store/Store.h"

#include <atomic>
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

class SqliteStore final : public Store {
public:
    // Opens or creates the store file and its schema; starts the writer and the checkpointer.
    explicit SqliteStore(std::string path);
    SqliteStore(std::string path, Options options);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Runs `job` inside a write transaction and waits for the commit. An
    // exception from the job undoes its own changes only and is rethrown here.
    // `after` (optional) runs once the commit is durable.
    void Write(Job job, AfterCommit after = nullptr) override;

    // Runs `job` on a read-only connection (a consistent snapshot per statement
    // group; hold a ReadTransaction for several statements).
    void Read(const std::function<void(SqlConnection&)>& job) override;

    // Called on the writer thread, checked about once a second, when
    // another connection (another process, such as an admin command) has
    // committed since the last call.
    void SetOnExternalChange(ExternalChange callback) override;

    Dialect Kind() const override { return Dialect::Sqlite; }
    std::string Describe() const override { return "sqlite:" + path_; }
    const std::string& Path() const { return path_; }

private:
    struct Pending {
        Job job;
        AfterCommit after;
        std::promise<void> done;
    };

    void WriterLoop();
    void CheckpointLoop();
    void RunBatch(std::vector<std::unique_ptr<Pending>>& batch);
    // On the writer, between transactions: copies what the checkpointer has
    // not, so that the next transaction starts the journal over.
    void FinishCheckpoint(bool wait = false);
    static int OnWalCommit(void* self, sqlite3*, const char*, int frames);

    std::string path_;
    Options options_;
    std::unique_ptr<SqliteConnection> writer_;

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<std::unique_ptr<Pending>> queue_;
    bool stopping_ = false;

    // Frames in the journal after the writer's last commit (its commit hook).
    std::atomic<std::int64_t> walFrames_{0};
    std::int64_t journalFrames_ = 0;       // journalBytes in frames
    bool finished_ = false;                // writer only: nothing left to copy since the last commit
    bool journalFull_ = false;             // writer only: the journal has reached journalFrames_
    std::uint64_t passesAtFull_ = 0;       // writer only: background passes done when it did
    std::atomic<std::uint64_t> passes_{0}; // background passes done
    // Set by the writer when it found a background pass under way where it
    // wanted to finish the copy: the checkpointer then skips its next pass,
    // or passes that start right after each commit would keep the writer
    // out and the journal would never start over.
    std::atomic<bool> finishWanted_{false};
    // One checkpoint pass at a time. The writer never waits for a
    // background pass under way: it tries again after its next commit.
    std::mutex checkpointMutex_;
    std::mutex checkpointWakeMutex_;
    std::condition_variable checkpointCv_;
    std::uint64_t commits_ = 0; // guarded by checkpointWakeMutex_
    bool checkpointStopping_ = false;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;

    std::mutex externalMutex_;
    ExternalChange onExternalChange_;
    std::int64_t dataVersion_ = 0;

    std::thread thread_;
    std::thread checkpointer_;
};

} // namespace server
