// What the game's requests do: one method per endpoint, each returning the
// answer to send. Writes run through the store's writer and return after
// their commit. Answers follow the game's formats: "none" for an unknown
// account, "locked" for a locked one, JSON objects and arrays otherwise.
#pragma once

#include "server/config/ServerConfig.h"
#include "server/domain/AttemptLimiter.h"
#include "server/domain/DatabaseCounts.h"
#include "server/domain/FileStore.h"
#include "server/domain/Ranking.h"
#include "server/domain/RedisLimiter.h"

#include <memory>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Store;
class RedisClient;

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::shared_ptr<const std::string> shared; // a file's bytes, sent without a copy
};

class GameService {
public:
    GameService(Store& store, FileStore& files, const ServerConfig& config);
    ~GameService();

    Answer Ping() const;
    Answer Health() const;
    // 200 "ready" while the store and the ranking answer, else 503 and what is wrong.
    Answer Ready();
    Answer File(std::string_view name, bool markerOnly);
    Answer AddressRefresh() const;

    // `address`: the client's address group; new accounts per group are limited.
    Answer NewClient(std::string_view body, const std::string& address = "");
    Answer UpdateClient(const std::string& id, std::string_view body);
    Answer GetClient(const std::string& id);
    Answer Restore(std::string_view noText, std::string_view code, const std::string& address);
    Answer Later(const std::string& id);
    // The game has applied and saved the changes `laterId`: forget them.
    Answer LaterDone(const std::string& id, std::string_view laterId);
    Answer Invite(std::string_view noText, std::optional<std::string> redeemerId, const std::string& address);
    Answer GameOver(std::string_view body);
    Answer LeaderBoard(std::string_view board, std::string_view count, const std::string& id);

    Ranking& Board() { return *board_; }

    // The address the refresh endpoint hands out (known once the port is bound).
    void SetPublicAddress(const std::string& address);

    // The store changed under us (an admin command): reload what is cached.
    // One account (its number), or anything (nullopt).
    void OnExternalChange(class SqlConnection& conn, std::optional<std::int64_t> no);

private:
    static Answer Text(int status, std::string body);
    static Answer Json(std::string body);
    // The count of the published database's bikes, when known.
    std::optional<std::int64_t> Bikes();
    // Counts an attempt in Redis when configured (its own memory when Redis is away).
    static bool Allow(AttemptLimiter& local, RedisLimiter* shared, const std::string& account,
                      const std::string& address);

    Store& store_;
    FileStore& files_;
    const ServerConfig& config_;
    PublishedDatabase database_;
    std::unique_ptr<RedisClient> redis_; // when the `redis` setting names one
    std::unique_ptr<Ranking> board_;
    AttemptLimiter restoreLimiter_;
    AttemptLimiter inviteLimiter_;
    std::unique_ptr<RedisLimiter> restoreShared_, inviteShared_;
    mutable std::mutex refreshMutex_;
    std::string refreshAnswer_;
};

} // namespace server
