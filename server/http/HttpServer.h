// The HTTPS front: a libmicrohttpd daemon with TLS (GnuTLS), a pool of
// request threads on epoll, and the limits that keep a hostile client cheap:
// connections in all and per address, idle time-out, URL length, header
// count and length, body size. Requests that pass are handed, with their
// whole body, to one handler; every request gets one access-log line.
// Requests that wait for the disk (writes) run on a separate pool while
// their connection is suspended, so the network threads never block and
// many writes can share one commit.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;
struct sockaddr;

namespace server {

struct HttpRequest {
    std::string method; // "GET", "PUT"
    std::string path;   // decoded path, without the query
    std::string remote; // client address
    std::string body;
    std::vector<std::pair<std::string, std::string>> arguments; // the query, decoded

    // The first query argument `name`, if given.
    std::optional<std::string> query(std::string_view name) const {
        for (const auto& [key, value] : arguments)
            if (key == name)
                return value;
        return std::nullopt;
    }
};

// The unit the per-address limits count: an IPv4 address as it is, an IPv6
// address by its /64 (one subscriber's whole network), as "PREFIX::/64".
std::string AddressGroup(std::string_view address);

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::shared_ptr<const std::string> shared; // sent instead of body when set
};

// One line per request: time, address, method, path (as the redactor gave
// it), status, milliseconds. Thread-safe.
class AccessLog {
public:
    // "-" standard error, "off" nothing, else a file appended to.
    explicit AccessLog(const std::string& target);
    ~AccessLog();
    void Write(std::string_view remote, std::string_view method, std::string_view path, int status,
               double ms);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool own_ = false;
};

class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;
        int threads = 4;
        int maxConnections = 1024;
        int perIpConnections = 128; // per address group (an IPv6 /64 counts as one)
        int connectionTimeoutS = 30;
        // The TLS handshake and a whole request (headers and body) must arrive within this
        // many seconds of the connection's start or of the previous answer's end.
        int requestTimeoutS = 15;
        std::size_t maxBodyBytes = 64 * 1024;
        int maxHeaders = 64;
        std::size_t maxHeaderBytes = 8192;
        std::size_t maxUrlBytes = 2048;
        int blockingThreads = 64; // threads for requests that wait for a commit
        // Fronts (exact addresses) whose connections pass the per-address limit and whose
        // X-Real-IP header names the client of a request.
        std::vector<std::string> trustedProxies;
        std::string certPem, keyPem;
    };
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // True for requests whose handler may wait (they run on the blocking pool).
    using IsBlocking = std::function<bool(const HttpRequest&)>;
    // Turns a request path into its loggable form (no secrets, no control characters).
    using Redactor = std::function<std::string(std::string_view path)>;

    HttpServer(Options options, Handler handler, Redactor redactor, AccessLog& log,
               IsBlocking isBlocking = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Start(); // throws std::runtime_error when the daemon cannot start
    // Connections closed for missing their deadline so far.
    std::uint64_t Reaped() const { return reaped_.load(); }
    void Stop();
    int Port() const { return port_; }

    // The daemon's callbacks (true: carry on, false: close the connection).
    bool OnAccess(MHD_Connection* connection, const char* url, const char* method, const char* uploadData,
                  std::size_t* uploadDataSize, void** conCls);
    void OnCompleted(MHD_Connection* connection, void** conCls);
    bool OnAcceptPolicy(const ::sockaddr* addr);
    bool Trusted(const std::string& address) const;
    // A line on standard error with the time, at most a few a second (the rest counted).
    void LogFailure(const std::string& line);
    void OnConnection(MHD_Connection* connection, void** socketContext, bool started);

private:
    struct Context;
    struct Guarded; // one open connection: its socket, address group and deadline
    bool Respond(MHD_Connection* connection, Context& ctx, const HttpResponse& response);
    void PoolLoop();
    void ReaperLoop();
    // Arms (now + request time-out) or disarms the connection's deadline.
    void SetDeadline(MHD_Connection* connection, bool armed);

    Options options_;
    Handler handler_;
    Redactor redactor_;
    AccessLog& log_;
    IsBlocking isBlocking_;
    MHD_Daemon* daemon_ = nullptr;
    std::mutex poolMutex_;
    std::condition_variable poolCv_, idleCv_;
    std::deque<std::function<void()>> tasks_;
    int busy_ = 0;
    bool poolStopping_ = false;
    bool draining_ = false; // Stop() has begun: no more parked requests
    std::vector<std::thread> pool_;
    int port_ = 0;

    // Open connections, per address group and with their deadlines, watched by a reaper
    // thread that shuts down the socket of one past its deadline (the daemon then closes it).
    std::mutex guardMutex_;
    std::condition_variable reaperCv_;
    bool reaperStopping_ = false;
    std::unordered_map<std::string, int> perGroup_;
    std::unordered_map<std::string, std::deque<std::chrono::steady_clock::time_point>> reserved_;
    std::unordered_set<Guarded*> guarded_;
    std::thread reaper_;
    std::atomic<std::uint64_t> reaped_{0};
    std::mutex logMutex_;
    std::time_t logSecond_ = 0;
    int logLines_ = 0;
    int logSuppressed_ = 0;
};

} // namespace server
