#include "server/store/Store.h"

#include <chrono>

namespace server {

namespace {

// Account numbers are sequential (they become invite codes); ids are random.
// The save code is kept only as a salted hash. Profile keys are one row each,
// kept together per account (an update rewrites few pages) and ordered by
// when they were first stored. The ranking is served from memory
// (Leaderboard), so the store keeps no index on it: every profile update
// would pay two more page writes for an index no request reads.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    no        INTEGER PRIMARY KEY AUTOINCREMENT,
    id        TEXT NOT NULL UNIQUE,
    code_salt BLOB NOT NULL,
    code_hash BLOB NOT NULL,
    locked    INTEGER NOT NULL DEFAULT 0,
    lb_name   TEXT NOT NULL DEFAULT '',
    lb_trophy INTEGER NOT NULL DEFAULT 0,
    lb_xp     INTEGER NOT NULL DEFAULT 0,
    created   INTEGER NOT NULL,
    updated   INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS profile (
    no    INTEGER NOT NULL REFERENCES accounts (no),
    key   TEXT NOT NULL,
    seq   INTEGER NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (no, key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS later (
    no            INTEGER PRIMARY KEY REFERENCES accounts (no),
    later_set     TEXT NOT NULL DEFAULT '',
    later_add     TEXT NOT NULL DEFAULT '',
    later_support TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS invites (
    seq         INTEGER PRIMARY KEY,
    inviter_no  INTEGER NOT NULL REFERENCES accounts (no),
    redeemer_no INTEGER UNIQUE REFERENCES accounts (no),
    gold        INTEGER NOT NULL,
    at          INTEGER NOT NULL
);
)sql";

} // namespace

void Store::EnsureSchema(SqliteConnection& conn) {
    conn.Exec(Schema);
}

Store::Store(std::string path, int maxBatch) : path_(std::move(path)), maxBatch_(maxBatch) {
    writer_ = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::ReadWrite);
    EnsureSchema(*writer_);
    writer_->Exec("PRAGMA wal_autocheckpoint=0");
    writer_->Exec("PRAGMA cache_size=-65536");
    writer_->Exec("PRAGMA journal_size_limit=67108864");
    dataVersion_ = writer_->DataVersion();
    thread_ = std::thread([this] { WriterLoop(); });
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

void Store::CheckpointLoop() {
    SqliteConnection conn(path_, SqliteConnection::Mode::ReadWrite);
    conn.Exec("PRAGMA journal_size_limit=67108864");
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            if (stopCv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopping_; }))
                break;
        }
        try {
            // Passive: copies what it can without holding up the writer.
            auto stmt = conn.Prepare("PRAGMA wal_checkpoint(PASSIVE)");
            std::int64_t logFrames = 0;
            if (stmt.Step())
                logFrames = stmt.Int(1);
            stmt.Run();
            // The writer's own checkpoints let the journal start over; should
            // they keep failing, a journal of 1 GiB is reset here (this waits for the writer).
            if (logFrames > 262144) {
                auto restart = conn.Prepare("PRAGMA wal_checkpoint(RESTART)");
                restart.Run();
            }
        } catch (...) {
        }
    }
    try {
        conn.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (...) {
    }
}

Store::~Store() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueCv_.notify_all();
    stopCv_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (checkpointer_.joinable())
        checkpointer_.join();
}

void Store::Write(Job job, AfterCommit after) {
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

void Store::Read(const std::function<void(SqliteConnection&)>& job) {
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
        Store& store;
        std::unique_ptr<SqliteConnection>& conn;
        ~Return() {
            std::lock_guard lock(store.readersMutex_);
            store.readers_.push_back(std::move(conn));
        }
    } giveBack{*this, conn};
    job(*conn);
}

void Store::SetOnExternalChange(std::function<void(SqliteConnection&)> callback) {
    std::lock_guard lock(externalMutex_);
    onExternalChange_ = std::move(callback);
}

void Store::WriterLoop() {
    auto lastCheck = std::chrono::steady_clock::now();
    bool idle = false;
    for (;;) {
        std::vector<std::unique_ptr<Pending>> batch;
        {
            std::unique_lock lock(queueMutex_);
            const bool woken = queueCv_.wait_for(lock, std::chrono::milliseconds(100),
                                                 [this] { return stopping_ || !queue_.empty(); });
            idle = !woken;
            while (!queue_.empty() && static_cast<int>(batch.size()) < maxBatch_) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            if (batch.empty() && stopping_)
                return;
        }
        if (!batch.empty()) {
            RunBatch(batch);
            ++commitsSinceCheckpoint_;
        }
        // A checkpoint running beside the writer never quite catches up while
        // commits keep coming, so the journal could not start over. When the
        // writer is idle (or the journal has grown large) it finishes the job
        // itself: the checkpointer has copied nearly everything already.
        if ((idle && commitsSinceCheckpoint_ > 0) || commitsSinceCheckpoint_ > 20000) {
            commitsSinceCheckpoint_ = 0;
            try {
                writer_->Exec("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (...) {
            }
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
                std::lock_guard lock(externalMutex_);
                if (onExternalChange_)
                    onExternalChange_(*writer_);
            }
        } catch (...) {
        }
    }
}

void Store::RunBatch(std::vector<std::unique_ptr<Pending>>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
        WriteTransaction tx(*writer_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            writer_->Exec("SAVEPOINT job");
            try {
                batch[i]->job(*writer_);
                writer_->Exec("RELEASE job");
            } catch (...) {
                errors[i] = std::current_exception();
                writer_->Exec("ROLLBACK TO job");
                writer_->Exec("RELEASE job");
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
