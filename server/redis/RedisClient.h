// A small Redis client over hiredis, for one server or a Redis Cluster.
//
// Cluster: every command names the hash tag its keys share ("{mc:lb}"), so
// all keys of one command sit in one slot. The client starts at the address
// it was given and follows the cluster's redirections itself (hiredis 0.14
// has no cluster support): MOVED makes it remember the named node for that
// tag and send there from then on; ASK sends this one command, after
// ASKING, to the named node. A single server never redirects.
//
// Connections are pooled per node; a broken one is dropped and the call
// fails with RedisError (the next call connects anew).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct redisContext;

namespace server {

struct RedisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RedisValue {
    enum class Type { Nil, Integer, String, Status, Error, Array } type = Type::Nil;
    std::int64_t integer = 0;
    std::string text;
    std::vector<RedisValue> items;
};

class RedisClient {
public:
    // `address`: redis://HOST:PORT (a cluster: any of its masters).
    explicit RedisClient(const std::string& address, int timeoutMs = 2000);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // Runs one command whose keys all carry `tag`; an error reply throws RedisError.
    RedisValue Command(const std::string& tag, const std::vector<std::string>& args);
    // EVAL of `script` (a literal of the program) over `keys` (all carrying `tag`) and `argv`.
    RedisValue Eval(const std::string& tag, const char* script, const std::vector<std::string>& keys,
                    const std::vector<std::string>& argv);

    // Redirections followed so far (tests).
    std::uint64_t Redirects() const;

private:
    struct Node;
    struct Lease;
    Node& NodeAt(const std::string& hostPort);
    RedisValue Send(const std::string& hostPort, const std::vector<std::string>& args, bool asking);

    std::string seed_; // host:port
    int timeoutMs_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Node>> nodes_;
    std::map<std::string, std::string> nodeOfTag_;
    std::uint64_t redirects_ = 0;
};

} // namespace server
