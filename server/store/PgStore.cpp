/*
 * Runs database jobs on a bounded pool of PostgreSQL connections and passes account changes
 * between server processes. Write() borrows a connection, runs the job in a transaction, repeats
 * it on a conflict, and queues the account numbers collected on that connection for the announcer
 * thread, which sends them with pg_notify. The listener thread receives notifications on a
 * connection of its own, drops those with this node's tag and hands the rest to the callback. The
 * pool, the queue and the callback each have their own mutex.
 */
#include "server/store/PgStore.h"

#include "server/store/Schema.h"

#include <poll.h>

#include <chrono>
#include <random>
#include <set>

namespace server {

namespace {

constexpr int MaxRuns = 30; // runs of one write job before its conflict is reported

std::string NodeTag() {
    std::random_device device;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string tag;
    for (int i = 0; i < 16; ++i)
        tag += Hex[device() % 16];
    return tag;
}

} // namespace

PgStore::PgStore(std::string address, Options options)
    : address_(std::move(address)), options_(options), nodeTag_(options.announce ? NodeTag() : "") {
    // With a limit of 0, Take() could not replace a broken first connection and would wait
    // forever.
    if (options_.connections < 1)
        options_.connections = 1;
    auto first = std::make_unique<PgConnection>(address_);
    // Runs before the connection has its tag, so AccountChanged() and EndBulk() send nothing
    // during migration.
    Migrate(*first);
    first->SetNotifyTag(nodeTag_);
    first->SetDeferred(true);
    open_ = 1;
    Give(std::move(first));
    listener_ = std::thread([this] { ListenLoop(); });
    if (!nodeTag_.empty())
        announcer_ = std::thread([this] { AnnounceLoop(); });
}

PgStore::~PgStore() {
    {
        // Set under the mutex, so that the announcer cannot test the flag, miss the notification
        // and then sleep.
        std::lock_guard lock(announceMutex_);
        stopping_ = true;
    }
    announceCv_.notify_all();
    if (announcer_.joinable())
        announcer_.join();
    if (listener_.joinable())
        listener_.join();
}

void PgStore::AnnounceLoop() {
    std::unique_ptr<PgConnection> conn;
    for (;;) {
        std::vector<std::int64_t> batch;
        {
            std::unique_lock lock(announceMutex_);
            announceCv_.wait(lock, [this] { return stopping_ || !toAnnounce_.empty(); });
            if (toAnnounce_.empty())
                return; // stopping, and everything is sent
            batch.swap(toAnnounce_);
        }
        // A payload holds at most 8000 bytes: numbers go in pieces well below that.
        std::vector<std::string> payloads;
        std::string payload;
        for (const std::int64_t no : batch) {
            // Tested before a number is added, so a piece ends at 7021 bytes at most: 7000, a
            // comma and 20 characters.
            if (payload.size() > 7000) {
                payloads.push_back(std::move(payload));
                payload.clear();
            }
            payload += (payload.empty() ? nodeTag_ + " " : ",") + std::to_string(no);
        }
        payloads.push_back(std::move(payload));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!conn)
                    conn = std::make_unique<PgConnection>(address_);
                for (const auto& p : payloads)
                    conn->Prepare("SELECT pg_notify('motocircuit_accounts', ?1)").Bind(1, p).Run();
                break;
            } catch (const SqlError&) {
                conn.reset(); // lost: the other nodes reload when their listener reconnects
            }
        }
    }
}

std::string PgStore::Describe() const {
    return RedactedAddress(address_);
}

std::unique_ptr<PgConnection> PgStore::Take() {
    std::unique_lock lock(poolMutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto conn = std::move(idle_.back());
            idle_.pop_back();
            return conn;
        }
        if (open_ < options_.connections) {
            // Reserves the slot before unlocking, so others can use the pool during the slow
            // connect without exceeding the limit; a failure hands the slot back and wakes a
            // waiter.
            ++open_;
            lock.unlock();
            try {
                auto conn = std::make_unique<PgConnection>(address_);
                conn->SetNotifyTag(nodeTag_);
                conn->SetDeferred(true);
                return conn;
            } catch (...) {
                lock.lock();
                --open_;
                poolCv_.notify_one();
                throw;
            }
        }
        poolCv_.wait(lock);
    }
}

void PgStore::Give(std::unique_ptr<PgConnection> conn) {
    std::lock_guard lock(poolMutex_);
    // A connection still inside a transaction is dropped too, or the next borrower would start
    // within it.
    if (conn && conn->Ok() && PQtransactionStatus(conn->Handle()) == PQTRANS_IDLE) {
        idle_.push_back(std::move(conn));
    } else {
        --open_; // broken: the next Take() connects anew
    }
    poolCv_.notify_one();
}

// A run holds its connection until it ends, `after` included, so an `after` that uses the store
// needs a second connection from the pool. Errors other than a conflict reach the caller at once.
void PgStore::Write(Job job, AfterCommit after) {
    thread_local std::minstd_rand random(std::random_device{}());
    for (int run = 1;; ++run) {
        auto conn = Take();
        struct Return {
            PgStore& store;
            std::unique_ptr<PgConnection>& conn;
            ~Return() { store.Give(std::move(conn)); }
        } giveBack{*this, conn};
        try {
            // Discards numbers left by an earlier run that was rolled back; they must not be
            // announced.
            conn->TakeChanged();
            WriteTransaction tx(*conn);
            job(*conn);
            tx.Commit();
        } catch (const SqlError& e) {
            if (!e.Conflict() || run >= MaxRuns)
                throw;
            retries_.fetch_add(1, std::memory_order_relaxed);
            // The ceiling doubles from 2 at run 1 to 32 at run 5 and stays at 50 from run 6, so
            // the pauses last from 0.2 ms up to 10 ms.
            const int ceiling = std::min(50, 1 << std::min(run, 6));
            std::this_thread::sleep_for(
                std::chrono::microseconds(200 * std::uniform_int_distribution<int>(1, ceiling)(random)));
            continue;
        }
        if (auto changed = conn->TakeChanged(); !changed.empty()) {
            std::lock_guard lock(announceMutex_);
            toAnnounce_.insert(toAnnounce_.end(), changed.begin(), changed.end());
            announceCv_.notify_one();
        }
        if (after) {
            // The write is committed, so an exception here must not look like a failed write to
            // the caller.
            try {
                after();
            } catch (...) {
            }
        }
        return;
    }
}

void PgStore::Read(const std::function<void(SqlConnection&)>& job) {
    auto conn = Take();
    struct Return {
        PgStore& store;
        std::unique_ptr<PgConnection>& conn;
        ~Return() { store.Give(std::move(conn)); }
    } giveBack{*this, conn};
    job(*conn);
}

void PgStore::SetOnExternalChange(ExternalChange callback) {
    // ListenLoop() holds this mutex while calling back, so the old callback no longer runs once
    // this returns, and a callback must not call this itself.
    std::lock_guard lock(externalMutex_);
    onExternalChange_ = std::move(callback);
}

void PgStore::ListenLoop() {
    std::unique_ptr<PgConnection> listen;
    bool missed = false; // a lost listening connection may have missed changes
    while (!stopping_) {
        if (!listen) {
            try {
                listen = std::make_unique<PgConnection>(address_);
                // Listening starts before the reload that `missed` asks for, so a change made in
                // between still arrives as a notification.
                listen->Exec("LISTEN motocircuit_accounts");
            } catch (...) {
                listen.reset();
                missed = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                continue;
            }
        }
        pollfd fd{PQsocket(listen->Handle()), POLLIN, 0};
        ::poll(&fd, 1, 200);
        if (PQconsumeInput(listen->Handle()) == 0) {
            listen.reset();
            missed = true;
            continue;
        }
        std::set<std::int64_t> changed;
        while (PGnotify* note = PQnotifies(listen->Handle())) {
            const std::string payload = note->extra != nullptr ? note->extra : "";
            PQfreemem(note);
            const auto space = payload.find(' ');
            if (space == std::string::npos || (!nodeTag_.empty() && payload.compare(0, space, nodeTag_) == 0))
                continue; // our own: already applied after its commit
            if (payload.compare(space + 1, std::string::npos, "*") == 0) {
                missed = true; // many accounts: reload everything
                continue;
            }
            // For "ab12 7,9" the space is at 4: the first turn takes "7" and moves on to 7, the
            // second finds no comma and takes "9" up to the end.
            std::size_t at = space + 1;
            while (at < payload.size()) {
                const std::size_t comma = std::min(payload.find(',', at), payload.size());
                try {
                    changed.insert(std::stoll(payload.substr(at, comma - at)));
                } catch (...) {
                }
                at = comma + 1;
            }
        }
        if (changed.empty() && !missed)
            continue;
        std::lock_guard lock(externalMutex_);
        if (!onExternalChange_)
            continue;
        try {
            Read([&](SqlConnection& conn) {
                if (missed)
                    onExternalChange_(conn, std::nullopt);
                else
                    for (const std::int64_t no : changed)
                        onExternalChange_(conn, no);
            });
            // Stays set when the reload throws, so the next turn tries it again.
            missed = false;
        } catch (...) {
        }
    }
}

} // namespace server
