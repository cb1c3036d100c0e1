#include "server/store/SqliteStore.h"

#include "server/store/Schema.h"

#include <algorithm>
#include <chrono>

namespace server {

SqliteStore::SqliteStore(std::string path) : SqliteStore(std::move(path), Options{}) {}

SqliteStore::SqliteStore(std::string path, Options options) : path_(std::move(path)), options_(options) {
    writer_ = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::ReadWrite);
    Migrate(*writer_);
    writer_->Exec("PRAGMA cache_size=-65536");
    std::int64_t pageSize = 4096;
    {
        auto stmt = writer_->Prepare("PRAGMA page_size");
        if (stmt.Step())
            pageSize = stmt.Int(0);
    }
    // A journal frame is a page and its 24-byte header.
    journalFrames_ = std::max<std::int64_t>(64, options_.journalBytes / (pageSize + 24));
    // The file is cut back at a restart only when it has grown to twice the
    // usual size (a restart held up by long readers); otherwise it is reused.
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(2 * options_.journalBytes);
    writer_->Exec(limit.c_str());
    // Checkpoints are ours (below), never run inside a commit; the hook
    // replaces the automatic checkpoint and tells us the journal's length.
    writer_->Exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(writer_->Handle(), &SqliteStore::OnWalCommit, this);
    dataVersion_ = writer_->DataVersion();
    thread_ = std::thread([this] { WriterLoop(); });
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueCv_.notify_all();
    if (thread_.joinable())
        thread_.join();
    {
        std::lock_guard lock(checkpointWakeMutex_);
        checkpointStopping_ = true;
    }
    checkpointCv_.notify_all();
    if (checkpointer_.joinable())
        checkpointer_.join();
    // Closing the writer, the last connection, copies the rest and removes the journal.
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteStore*>(self)->walFrames_.store(frames, std::memory_order_relaxed);
    return SQLITE_OK;
}

void SqliteStore::CheckpointLoop() {
    std::unique_ptr<SqliteConnection> conn;
    sqlite3_file* dbFile = nullptr;
    try {
        conn = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::ReadWrite);
        if (sqlite3_file_control(conn->Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &dbFile) != SQLITE_OK)
            dbFile = nullptr;
    } catch (...) {
        return; // the writer still finishes checkpoints on its own
    }
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(checkpointWakeMutex_);
            checkpointCv_.wait(lock, [&] { return checkpointStopping_ || commits_ != seen; });
            if (checkpointStopping_)
                return;
            seen = commits_;
        }
        if (finishWanted_.load(std::memory_order_relaxed))
            continue; // the writer's turn: it finishes the copy after its next commit
        int logFrames = 0, copied = 0, rc = SQLITE_OK;
        {
            std::lock_guard pass(checkpointMutex_);
            // Passive: copies what is committed without holding up the writer.
            rc = sqlite3_wal_checkpoint_v2(conn->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                           &copied);
        }
        // SQLite syncs the database file only after a pass that copied
        // everything. Syncing after every pass here, off the writer's way,
        // keeps the writer's finishing pass short and spreads the writes out.
        if (rc == SQLITE_OK && copied < logFrames && dbFile != nullptr && dbFile->pMethods != nullptr)
            dbFile->pMethods->xSync(dbFile, SQLITE_SYNC_NORMAL);
        passes_.fetch_add(1, std::memory_order_release);
        if (options_.checkpointIntervalMs <= 0)
            continue; // the next pass waits for the next commit
        std::unique_lock lock(checkpointWakeMutex_);
        if (checkpointCv_.wait_for(lock, std::chrono::milliseconds(options_.checkpointIntervalMs),
                                   [&] { return checkpointStopping_; }))
            return;
    }
}

void SqliteStore::FinishCheckpoint(bool wait) {
    // A background pass under way: try again after the next commit rather
    // than keep the waiting requests waiting for it, unless the journal is
    // already far past its size (the background passes fell behind, as on a
    // loaded machine): then wait for the pass, so the journal stays bounded.
    std::unique_lock pass(checkpointMutex_, std::defer_lock);
    if (wait)
        pass.lock();
    else
        pass.try_lock();
    if (!pass.owns_lock()) {
        finishWanted_.store(true, std::memory_order_relaxed);
        return;
    }
    finishWanted_.store(false, std::memory_order_relaxed);
    int logFrames = 0, copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(writer_->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    finished_ = rc == SQLITE_OK && copied == logFrames;
}

void SqliteStore::Write(Job job, AfterCommit after) {
    auto pending = std::make_unique<Pending>();
    pending->job = std::move(job);
    pending->after = std::move(after);
    std::future<void> done = pending->done.get_future();
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_)
            throw std::runtime_error("store is shutting down");
        queue_.push_back(std::move(pending));
    }
    queueCv_.notify_one();
    done.get();
}

void SqliteStore::Read(const std::function<void(SqlConnection&)>& job) {
    std::unique_ptr<SqliteConnection> conn;
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            conn = std::move(readers_.back());
            readers_.pop_back();
        }
    }
    if (!conn)
        conn = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::ReadOnly);
    struct Return {
        SqliteStore& store;
        std::unique_ptr<SqliteConnection>& conn;
        ~Return() {
            std::lock_guard lock(store.readersMutex_);
            store.readers_.push_back(std::move(conn));
        }
    } giveBack{*this, conn};
    job(*conn);
}

void SqliteStore::SetOnExternalChange(ExternalChange callback) {
    std::lock_guard lock(externalMutex_);
    onExternalChange_ = std::move(callback);
}

void SqliteStore::WriterLoop() {
    auto lastCheck = std::chrono::steady_clock::now();
    for (;;) {
        std::vector<std::unique_ptr<Pending>> batch;
        bool idle = false;
        {
            std::unique_lock lock(queueMutex_);
            idle = !queueCv_.wait_for(lock, std::chrono::milliseconds(100),
                                      [this] { return stopping_ || !queue_.empty(); });
            while (!queue_.empty() && static_cast<int>(batch.size()) < options_.maxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            if (batch.empty() && stopping_)
                return;
        }
        if (!batch.empty()) {
            RunBatch(batch);
            finished_ = false;
            {
                std::lock_guard lock(checkpointWakeMutex_);
                ++commits_;
            }
            checkpointCv_.notify_one();
            // The background passes never quite catch up while commits keep
            // coming, so the journal would only grow. Between two
            // transactions the writer copies what is left, best right after
            // a background pass (little is left then); the next transaction
            // writes the journal from its start.
            const std::int64_t frames = walFrames_.load(std::memory_order_relaxed);
            if (frames < journalFrames_) {
                journalFull_ = false;
            } else {
                const std::uint64_t passes = passes_.load(std::memory_order_acquire);
                if (!journalFull_) {
                    journalFull_ = true;
                    passesAtFull_ = passes;
                }
                if (passes != passesAtFull_ || frames >= 2 * journalFrames_ ||
                    finishWanted_.load(std::memory_order_relaxed))
                    FinishCheckpoint(frames >= 3 * journalFrames_);
            }
        } else if (idle && !finished_) {
            // Quiet: bring the database file up to date (also after other processes' commits).
            FinishCheckpoint();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastCheck < std::chrono::seconds(1))
            continue;
        lastCheck = now;
        // The version moves only for commits of other connections (admin commands).
        try {
            const std::int64_t version = writer_->DataVersion();
            if (version != dataVersion_) {
                dataVersion_ = version;
                finished_ = false;
                std::lock_guard lock(externalMutex_);
                if (onExternalChange_)
                    onExternalChange_(*writer_, std::nullopt);
            }
        } catch (...) {
        }
    }
}

void SqliteStore::RunBatch(std::vector<std::unique_ptr<Pending>>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
        WriteTransaction tx(*writer_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            writer_->Prepare("SAVEPOINT job").Run();
            try {
                batch[i]->job(*writer_);
                writer_->Prepare("RELEASE job").Run();
            } catch (...) {
                errors[i] = std::current_exception();
                // A full disk or an I/O error can make SQLite roll the whole transaction
                // back: then the batch is lost, and every job fails with this cause.
                if (sqlite3_get_autocommit(writer_->Handle()) != 0)
                    throw;
                writer_->Exec("ROLLBACK TO job");
                writer_->Prepare("RELEASE job").Run();
            }
        }
        tx.Commit();
    } catch (...) {
        // Nothing of the batch is durable: every job fails.
        const auto failure = std::current_exception();
        for (auto& pending : batch)
            pending->done.set_exception(failure);
        return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (errors[i]) {
            batch[i]->done.set_exception(errors[i]);
            continue;
        }
        if (batch[i]->after) {
            try {
                batch[i]->after();
            } catch (...) {
            }
        }
        batch[i]->done.set_value();
    }
}

} // namespace server
