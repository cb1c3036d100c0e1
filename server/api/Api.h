// The request router: maps the game's paths to the service, checks the
// project name in the path and the key "p" of every request, and gives the
// access log a path with no secret in it.
//
//   GET  /games/{project}.php                         address refresh
//   GET  /api/{project}/ping                          server time
//   GET  /api/{project}/files/{name}[&time=1]         a file, or its version marker
//   PUT  /api/{project}/client                        new account
//   PUT  /api/{project}/client_id/{id}                store document keys
//   GET  /api/{project}/client_id/{id}                the record with "_id"
//   PUT  /api/{project}/client_restore/{no}/{code}    restore by save code
//   GET  /api/{project}/later/{id}                    pending changes (handed over once)
//   PUT  /api/{project}/client_inv/{no}/{gold}[&id=]  redeem an invite
//   PUT  /api/{project}/game_over                     race result for the ranking
//   GET  /api/{project}/leader_board/{board}/{count}/{id}
//   PUT  /api/{project}/house_ad/{id}/{event}         a house ad's impression, completion or click
#pragma once

#include "server/http/HttpServer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class GameService;
class HouseAdService;
struct ServerConfig;

class Api {
public:
    Api(GameService& service, const ServerConfig& config, HouseAdService* houseAds = nullptr);

    // A write the store cannot make (full disk, read-only, I/O error) is answered 503
    // with a short reason, and the reason is logged (at most one line a second).
    HttpResponse Handle(const HttpRequest& request);

    // Requests that may wait for a commit (every PUT, and "later", which hands changes over).
    static bool IsBlocking(const HttpRequest& request);

    // The path as it may be logged: the save code of a restore replaced by
    // "***", control and non-ASCII characters by "?", at most 200 characters.
    static std::string Redact(std::string_view path);

private:
    HttpResponse Dispatch(const HttpRequest& request);
    void LogStoreError(const HttpRequest& request, const char* what);
    bool KeyMatches(const std::optional<std::string>& p) const;

    GameService& service_;
    const ServerConfig& config_;
    HouseAdService* houseAds_;
    std::atomic<std::int64_t> lastStoreErrorLog_{-1}; // the second of the last store failure logged
};

} // namespace server
