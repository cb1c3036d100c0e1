// Test support: real PostgreSQL and Redis servers on loopback ports, each in
// a temporary folder, stopped and removed when the object goes. PostgreSQL
// refuses to run as root, so as root its files belong to the `postgres`
// account (or `nobody`) and its programs run as that user (setpriv).
// Construction never throws: Ok() says whether the engine came up, and
// Why() why not, for a GTest skip message.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace servertest {

// A free TCP port on 127.0.0.1 (taken and released).
int FreePort();

class PostgresEngine {
public:
    PostgresEngine();
    ~PostgresEngine();
    PostgresEngine(const PostgresEngine&) = delete;
    PostgresEngine& operator=(const PostgresEngine&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }
    // A new empty database; its postgresql:// address.
    std::string NewDatabase();

private:
    std::filesystem::path dir_;
    std::string user_, bin_;
    int port_ = 0;
    int databases_ = 0;
    bool ok_ = false, started_ = false;
    std::string why_;
};

class RedisEngine {
public:
    // One server, or `masters` > 1: a cluster of that many masters (no replicas).
    explicit RedisEngine(int masters = 1);
    ~RedisEngine();
    RedisEngine(const RedisEngine&) = delete;
    RedisEngine& operator=(const RedisEngine&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }
    // redis://127.0.0.1:PORT of the (first) server.
    std::string Address() const;
    // Stops server `i` and starts it again empty on the same port (nothing is saved).
    bool RestartEmpty(int i = 0);
    // Runs redis-cli against server `i`; its output.
    std::string Cli(const std::vector<std::string>& args, int i = 0) const;

private:
    bool StartOne(int i);
    std::filesystem::path dir_;
    std::vector<int> ports_, pids_;
    bool cluster_ = false;
    bool ok_ = false;
    std::string why_;
};

// The engines of this test process, started on first use (each test binary
// process starts them once).
PostgresEngine& SharedPostgres();
RedisEngine& SharedRedis();

// The `store` setting for a parameter "sqlite" (empty: the default) or "postgresql".
std::string StoreFor(const std::string& engine);

} // namespace servertest
