// The PostgreSQL store: any number of server processes (nodes) on one
// database. Each write runs in its own transaction on a pooled connection
// (READ COMMITTED; the jobs lock the account rows they change, so the
// writes of one account take turns across nodes while those of different
// accounts run side by side); PostgreSQL groups the commits of concurrent
// transactions into shared WAL flushes (synchronous_commit on: a commit
// returns once its WAL is on disk). A transaction that loses a race with
// another (a deadlock, a serialization failure) is rolled back and run
// again, a few times with a growing random pause.
//
// Changes made by other processes reach this one through LISTEN/NOTIFY:
// writes that change an account's ranking fields or its lock announce the
// account's number on commit (SqlConnection::AccountChanged), and a
// listening connection hands them to the ExternalChange callback. A node
// sends its announcements after the commit, in batches from a thread of its
// own (a node killed in between leaves those players' ranks on the other
// nodes stale until their next change, or a restart). Nodes
// whose ranking lives in Redis announce nothing (Options::announce false):
// they change Redis themselves, and PostgreSQL serialises the commits of
// notifying transactions on one lock. Admin commands always announce.
#pragma once

#include "server/store/Postgres.h"
#include "server/store/Store.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

class PgStore final : public Store {
public:
    PgStore(std::string address, Options options);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    void Write(Job job, AfterCommit after = nullptr) override;
    void Read(const std::function<void(SqlConnection&)>& job) override;
    void SetOnExternalChange(ExternalChange callback) override;
    Dialect Kind() const override { return Dialect::Postgres; }
    std::string Describe() const override;

    // Runs of a write job that lost a race and were run again (tests, logs).
    std::uint64_t Retries() const { return retries_.load(); }

private:
    std::unique_ptr<PgConnection> Take();
    void Give(std::unique_ptr<PgConnection> conn);
    void ListenLoop();
    void AnnounceLoop();

    std::string address_;
    Options options_;
    std::string nodeTag_; // this process's mark on its own notifications ("": none sent)

    std::mutex poolMutex_;
    std::condition_variable poolCv_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;

    std::atomic<std::uint64_t> retries_{0};

    std::mutex externalMutex_;
    ExternalChange onExternalChange_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;

    std::mutex announceMutex_;
    std::condition_variable announceCv_;
    std::vector<std::int64_t> toAnnounce_;
    std::thread announcer_;
};

} // namespace server
