/*
 * Serves HTTPS through libmicrohttpd and decides which connections and requests reach the handler.
 * A new connection passes OnAcceptPolicy, which reserves a place for its address group, then
 * OnConnection, which registers it with a deadline that the reaper thread enforces. The library
 * calls OnAccess repeatedly for one request: with the headers, with pieces of the body, and with
 * no data once the body is complete. The handler then runs on the network thread or, for blocking
 * requests, in the pool while the connection is suspended. OnCompleted frees the request's state
 * and starts the next deadline.
 */
#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <strings.h>

namespace server {

AccessLog::AccessLog(const std::string& target) {
    if (target == "off")
        return;
    if (target == "-" || target.empty()) {
        // Borrowed, so own_ is not set and the destructor leaves stderr open.
        file_ = stderr;
        return;
    }
    // Append mode keeps the lines of earlier runs.
    file_ = std::fopen(target.c_str(), "a");
    if (file_ == nullptr)
        throw std::runtime_error("cannot open access log " + target);
    own_ = true;
}

AccessLog::~AccessLog() {
    if (own_ && file_ != nullptr)
        std::fclose(file_);
}

// The views need not end in a zero byte, so each is printed with its length. A null file_ means
// logging is off.
void AccessLog::Write(std::string_view remote, std::string_view method, std::string_view path, int status,
                      double ms) {
    if (file_ == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Fills a local struct; plain gmtime shares one static buffer between threads.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard lock(mutex_);
    std::fprintf(file_, "%s %.*s %.*s %.*s %d %.2fms\n", stamp, static_cast<int>(remote.size()),
                 remote.data(), static_cast<int>(method.size()), method.data(), static_cast<int>(path.size()),
                 path.data(), status, ms);
    // Flushed line by line, so an entry can be read at once even when the file is fully buffered.
    std::fflush(file_);
}

// Gives the key under which connections are counted together. IPv4 addresses, and text that is no
// address such as "?", come back unchanged; IPv6 addresses are cut to their first 64 bits, so two
// that differ only in the second half share one count.
std::string AddressGroup(std::string_view address) {
    std::string text(address);
    in6_addr a6{};
    if (inet_pton(AF_INET6, text.c_str(), &a6) != 1)
        return text;
    // An IPv4 client seen through an IPv6 socket gets the same key as one seen through an IPv4
    // socket. The IPv4 address is in the last four of the 16 bytes.
    if (IN6_IS_ADDR_V4MAPPED(&a6)) {
        char buffer[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &a6.s6_addr[12], buffer, sizeof buffer);
        return buffer;
    }
    std::memset(&a6.s6_addr[8], 0, 8);
    char buffer[INET6_ADDRSTRLEN] = "";
    inet_ntop(AF_INET6, &a6, buffer, sizeof buffer);
    return std::string(buffer) + "/64";
}

// State of one request. The first OnAccess call creates it, the library hands it back through
// conCls on each later call, and OnCompleted deletes it.
struct HttpServer::Context {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::string body;
    bool responded = false;
    bool tooLarge = false;   // announced above the limit: read, dropped, answered 413
    std::size_t dropped = 0; // bytes of such a body read so far
    // Set by the blocking pool before it resumes the connection.
    std::mutex mutex;
    // Filled by a pool thread and moved out by the OnAccess call that follows the resume.
    std::optional<HttpResponse> ready;
    bool suspended = false;
};

// State of one connection, which may carry several requests. OnConnection creates and deletes it;
// the reaper reaches it through guarded_, so the fields that change later are used under
// guardMutex_.
struct HttpServer::Guarded {
    int fd = -1;
    std::string group;
    std::string address;
    bool requested = false; // a request's headers arrived (so the TLS handshake succeeded)
    // False while a request is being answered, and after the reaper has cut the connection, so
    // that it is cut only once.
    bool armed = true;
    std::chrono::steady_clock::time_point deadline;
};

namespace {

// How much of an over-limit body is read (and dropped) so that its 413 reaches the client.
std::size_t DiscardLimit(std::size_t maxBody) {
    // Four times the body limit, but at least 1 MiB: a limit of 100 KiB gives 1 MiB, a limit of 1
    // MiB gives 4 MiB.
    return std::max<std::size_t>(maxBody * 4, 1u << 20);
}

// Totals gathered by CountHeader in one pass over the headers. The longest size is name plus
// value, without the colon and line end: a 4-byte name with a 10-byte value counts as 14.
struct HeaderCheck {
    int count = 0;
    std::size_t longest = 0;
    int contentLengths = 0;
    bool conflictingLengths = false; // two Content-Length headers that differ: framing is ambiguous
    std::string contentLength;
};

MHD_Result CountHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* check = static_cast<HeaderCheck*>(cls);
    ++check->count;
    if (key != nullptr && strcasecmp(key, "Content-Length") == 0) {
        const std::string v = value ? value : "";
        // The first length is only recorded; later ones must match it as text. Two headers saying
        // 5 pass, while 5 and 05 conflict.
        if (check->contentLengths++ > 0 && v != check->contentLength)
            check->conflictingLengths = true;
        check->contentLength = v;
    }
    const std::size_t size = std::strlen(key) + (value ? std::strlen(value) : 0);
    if (size > check->longest)
        check->longest = size;
    // MHD_YES asks the library to go on to the next header.
    return MHD_YES;
}

// Repeated arguments are kept, each as its own pair, and one without a value gets an empty string.
MHD_Result CollectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<std::vector<std::pair<std::string, std::string>>*>(cls)->emplace_back(key ? key : "",
                                                                                      value ? value : "");
    return MHD_YES;
}

// Gives "?" when the peer is unknown or not an IP address, so callers get printable text in every
// case.
std::string RemoteAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr)
        return "?";
    char buffer[INET6_ADDRSTRLEN] = "?";
    const sockaddr* addr = info->client_addr;
    if (addr->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, buffer, sizeof buffer);
    else if (addr->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, buffer, sizeof buffer);
    return buffer;
}

// Deletes only this holder of the shared pointer; the string lives on while others hold it.
void FreeShared(void* cls) {
    delete static_cast<std::shared_ptr<const std::string>*>(cls);
}

// The library passes back the server pointer given to it in Start. MHD_NO makes it close the
// connection.
MHD_Result AccessCallback(void* cls, MHD_Connection* connection, const char* url, const char* method,
                          const char*, const char* uploadData, std::size_t* uploadDataSize, void** conCls) {
    return static_cast<HttpServer*>(cls)->OnAccess(connection, url, method, uploadData, uploadDataSize,
                                                   conCls)
               ? MHD_YES
               : MHD_NO;
}

// The termination code is ignored: the request's state is freed whether it was answered or broken
// off.
void CompletedCallback(void* cls, MHD_Connection* connection, void** conCls, MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(cls)->OnCompleted(connection, conCls);
}

MHD_Result AcceptCallback(void* cls, const sockaddr* addr, socklen_t) {
    return static_cast<HttpServer*>(cls)->OnAcceptPolicy(addr) ? MHD_YES : MHD_NO;
}

// Messages longer than 511 characters are cut by the buffer.
void LibraryLog(void* cls, const char* format, va_list args) {
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Control characters are replaced so that one message stays one line in the log.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    static_cast<HttpServer*>(cls)->LogFailure("http: " + line);
}

void ConnectionCallback(void* cls, MHD_Connection* connection, void** socketContext,
                        MHD_ConnectionNotificationCode code) {
    static_cast<HttpServer*>(cls)->OnConnection(connection, socketContext,
                                                code == MHD_CONNECTION_NOTIFY_STARTED);
}

// Must give the same text as RemoteAddress for the same peer, as a place reserved under this
// address is taken up under that one.
std::string AddressOf(const sockaddr* addr) {
    char buffer[INET6_ADDRSTRLEN] = "?";
    if (addr == nullptr)
        return buffer;
    if (addr->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, buffer, sizeof buffer);
    else if (addr->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, buffer, sizeof buffer);
    return buffer;
}

std::string GroupOf(const sockaddr* addr) {
    return AddressGroup(AddressOf(addr));
}

// The address a trusted front put in X-Real-IP, in its canonical form; empty when it is none.
std::string ForwardedAddress(MHD_Connection* connection) {
    // Any client can send this header, so the caller must first have checked that the peer is a
    // trusted proxy.
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Real-IP");
    if (value == nullptr)
        return {};
    char buffer[INET6_ADDRSTRLEN] = "";
    in6_addr v6{};
    in_addr v4{};
    // Parsing and printing again leaves one spelling per address. Text that parses as neither kind
    // leaves the buffer empty, and the caller then keeps the socket's address.
    if (inet_pton(AF_INET, value, &v4) == 1)
        inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
    else if (inet_pton(AF_INET6, value, &v6) == 1)
        inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
    return buffer;
}

} // namespace

HttpServer::HttpServer(Options options, Handler handler, Redactor redactor, AccessLog& log,
                       IsBlocking isBlocking)
    : options_(std::move(options)), handler_(std::move(handler)), redactor_(std::move(redactor)), log_(log),
      isBlocking_(std::move(isBlocking)) {}

HttpServer::~HttpServer() {
    Stop();
}

// Throws when the host is not numeric or the daemon does not start. The reaper and pool threads
// are started only after that, so a failed start leaves none of them to join.
void HttpServer::Start() {
    sockaddr_storage addr{};
    bool v6 = false;
    // Both pointers view the same storage, which is large enough for either kind of address; the
    // family set below says which one is in use.
    auto* a4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&addr);
    if (inet_pton(AF_INET, options_.host.c_str(), &a4->sin_addr) == 1) {
        a4->sin_family = AF_INET;
        a4->sin_port = htons(static_cast<uint16_t>(options_.port));
    } else if (inet_pton(AF_INET6, options_.host.c_str(), &a6->sin6_addr) == 1) {
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(static_cast<uint16_t>(options_.port));
        v6 = true;
    } else {
        throw std::runtime_error("listen address is not a numeric IPv4 or IPv6 address: " + options_.host);
    }
    // Suspend and resume must be allowed here, or OnAccess could not park a request for the pool.
    unsigned int flags =
        MHD_USE_TLS | MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME;
    if (v6)
        flags |= MHD_USE_IPv6;
    // Headers and the URL must fit the per-connection memory; the body is
    // collected by us and bounded separately.
    const std::size_t memory =
        std::max<std::size_t>(64 * 1024, options_.maxUrlBytes + options_.maxHeaderBytes * 4);
    {
        std::lock_guard lock(guardMutex_);
        reaperStopping_ = false;
    }
    // The options are variadic, so the compiler does not convert them: each value must have
    // exactly the type the library reads, hence the casts and the 4096u. MHD_OPTION_END closes the
    // list.
    daemon_ = MHD_start_daemon(
        flags, 0, &AcceptCallback, this, &AccessCallback, this, MHD_OPTION_SOCK_ADDR,
        reinterpret_cast<sockaddr*>(&addr), MHD_OPTION_HTTPS_MEM_KEY, options_.keyPem.c_str(),
        MHD_OPTION_HTTPS_MEM_CERT, options_.certPem.c_str(), MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned int>(options_.threads), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned int>(options_.maxConnections), MHD_OPTION_NOTIFY_CONNECTION, &ConnectionCallback,
        this, MHD_OPTION_EXTERNAL_LOGGER, &LibraryLog, this, MHD_OPTION_LISTEN_BACKLOG_SIZE, 4096u,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(options_.connectionTimeoutS),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_COMPLETED, &CompletedCallback, this,
        MHD_OPTION_LISTENING_ADDRESS_REUSE, 1u, MHD_OPTION_END);
    if (daemon_ == nullptr)
        throw std::runtime_error("cannot start the HTTPS daemon on " + options_.host + ":" +
                                 std::to_string(options_.port));
    // Asks for the port really bound, which differs from the option when port 0 lets the system
    // choose.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : options_.port;
    // With a time-out of 0 no reaper runs, so the deadlines are still recorded but nothing acts on
    // them.
    if (options_.requestTimeoutS > 0)
        reaper_ = std::thread([this] { ReaperLoop(); });
    if (isBlocking_) {
        poolStopping_ = false;
        draining_ = false;
        // At least one thread, even when the option is 0 or negative, or queued requests would
        // wait for ever.
        for (int i = 0; i < std::max(1, options_.blockingThreads); ++i)
            pool_.emplace_back([this] { PoolLoop(); });
    }
}

// Does nothing when the daemon is not running, so the destructor may follow an explicit call. The
// order is drain, reaper, daemon, pool: the pool threads must outlive the drain because they
// resume the parked connections.
void HttpServer::Stop() {
    if (daemon_ == nullptr)
        return;
    // Let suspended requests finish and resume first: the daemon must not stop under them.
    {
        std::unique_lock lock(poolMutex_);
        // Set before the wait, so OnAccess queues nothing new and the work left can only shrink.
        draining_ = true;
        // An empty queue is not enough: busy_ counts tasks already taken out of it but not
        // finished.
        idleCv_.wait_for(lock, std::chrono::seconds(30), [this] { return tasks_.empty() && busy_ == 0; });
    }
    {
        std::lock_guard lock(guardMutex_);
        reaperStopping_ = true;
    }
    reaperCv_.notify_all();
    // Not joinable when Start created no reaper.
    if (reaper_.joinable())
        reaper_.join();
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    {
        std::lock_guard lock(poolMutex_);
        poolStopping_ = true;
    }
    poolCv_.notify_all();
    for (auto& t : pool_)
        t.join();
    pool_.clear();
}

// Each pool thread takes tasks in arrival order and runs them without the lock, so a slow handler
// does not hold up the others.
void HttpServer::PoolLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(poolMutex_);
            poolCv_.wait(lock, [this] { return poolStopping_ || !tasks_.empty(); });
            // Reached with an empty queue only when stopping, so tasks queued before the stop are
            // still run.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // Raised under the same lock as the removal, so Stop cannot see an empty queue and a
            // zero count while this task is in hand.
            ++busy_;
        }
        task();
        {
            std::lock_guard lock(poolMutex_);
            --busy_;
        }
        idleCv_.notify_all();
    }
}

void HttpServer::OnCompleted(MHD_Connection* connection, void** conCls) {
    delete static_cast<Context*>(*conCls);
    *conCls = nullptr;
    // The answer is out: the next request on this connection has its own deadline.
    SetDeadline(connection, true);
}

// Compares the text exactly, so the configured proxies must be spelled as inet_ntop writes them.
bool HttpServer::Trusted(const std::string& address) const {
    return std::find(options_.trustedProxies.begin(), options_.trustedProxies.end(), address) !=
           options_.trustedProxies.end();
}

// Open connections and reservations count together. With a limit of 10, 8 open and 1 reserved lets
// one more in, while 8 open and 2 reserved refuses it.
bool HttpServer::OnAcceptPolicy(const sockaddr* addr) {
    // Network threads accept at the same time: a place is reserved here and taken
    // when the connection starts (a reservation whose connection never starts lapses).
    if (Trusted(AddressOf(addr)))
        return true; // a front carries many players' connections
    const std::string group = GroupOf(addr);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(guardMutex_);
    auto& reserved = reserved_[group];
    // Reservations are added in time order, so the stale ones are at the front and the loop can
    // stop at the first fresh one.
    while (!reserved.empty() && now - reserved.front() > std::chrono::seconds(5))
        reserved.pop_front();
    const auto it = perGroup_.find(group);
    const int open = it == perGroup_.end() ? 0 : it->second;
    if (open + static_cast<int>(reserved.size()) >= options_.perIpConnections) {
        // The look-up above created an entry for this group; an empty one is removed so that
        // refused groups do not pile up in the map.
        if (reserved.empty())
            reserved_.erase(group);
        return false;
    }
    reserved.push_back(now);
    return true;
}

// Called once when a connection starts and once when it ends. The start turns a reservation into
// an open connection, and the end gives the place back.
void HttpServer::OnConnection(MHD_Connection* connection, void** socketContext, bool started) {
    if (started) {
        auto* guarded = new Guarded();
        if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
            guarded->fd = info->connect_fd;
        guarded->address = RemoteAddress(connection);
        guarded->group = AddressGroup(guarded->address);
        // Runs from the start of the connection, so the TLS handshake counts towards the time-out
        // as well.
        guarded->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.requestTimeoutS);
        std::lock_guard lock(guardMutex_);
        // Trusted proxies reserve nothing, so for them there may be no entry to take.
        if (auto it = reserved_.find(guarded->group); it != reserved_.end()) {
            if (!it->second.empty())
                it->second.pop_front();
            if (it->second.empty())
                reserved_.erase(it);
        }
        ++perGroup_[guarded->group];
        guarded_.insert(guarded);
        *socketContext = guarded;
        return;
    }
    auto* guarded = static_cast<Guarded*>(*socketContext);
    if (guarded == nullptr)
        return;
    bool requested = false;
    {
        // Before the daemon closes the socket: the reaper never touches a closed one.
        std::lock_guard lock(guardMutex_);
        requested = guarded->requested;
        guarded_.erase(guarded);
        // The count is lowered inside the condition; at zero the entry goes, so the map holds only
        // groups with open connections.
        if (auto it = perGroup_.find(guarded->group); it != perGroup_.end() && --it->second <= 0)
            perGroup_.erase(it);
    }
    if (!requested)
        LogFailure("connection from " + guarded->address +
                   " closed before a request (TLS failure, time-out or probe)");
    // Already out of guarded_, so the reaper can no longer reach it.
    delete guarded;
    *socketContext = nullptr;
}

// Restarts the connection's time-out and arms or disarms it. Called with false when a request is
// complete and with true after its answer, which also limits how long an idle connection may wait
// for its next request.
void HttpServer::SetDeadline(MHD_Connection* connection, bool armed) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info == nullptr || info->socket_context == nullptr)
        return;
    auto* guarded = static_cast<Guarded*>(info->socket_context);
    std::lock_guard lock(guardMutex_);
    guarded->requested = true;
    guarded->armed = armed;
    guarded->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.requestTimeoutS);
}

// If 12 lines come within one second, 5 are written and 7 counted; the first line of a later
// second is preceded by a note that 7 more were not shown.
void HttpServer::LogFailure(const std::string& line) {
    // At most a few lines a second: a flood of broken handshakes must not flood the log.
    constexpr int PerSecond = 5;
    const std::time_t now = std::time(nullptr);
    std::string suppressed;
    {
        // Covers only the counters; the printing below happens after it is released.
        std::lock_guard lock(logMutex_);
        if (now != logSecond_) {
            if (logSuppressed_ > 0)
                suppressed = std::to_string(logSuppressed_) + " more such lines not shown";
            logSecond_ = now;
            logLines_ = 0;
            logSuppressed_ = 0;
        }
        if (logLines_ >= PerSecond) {
            ++logSuppressed_;
            return;
        }
        ++logLines_;
    }
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    if (!suppressed.empty())
        std::fprintf(stderr, "%s motocircuit-server: %s\n", stamp, suppressed.c_str());
    std::fprintf(stderr, "%s motocircuit-server: %s\n", stamp, line.c_str());
}

// Holds guardMutex_ except while waiting, so the set cannot change during a pass. Passes come
// about every half second, so a connection can outlive its deadline by roughly that much.
void HttpServer::ReaperLoop() {
    std::unique_lock lock(guardMutex_);
    while (!reaperStopping_) {
        reaperCv_.wait_for(lock, std::chrono::milliseconds(500));
        const auto now = std::chrono::steady_clock::now();
        for (Guarded* guarded : guarded_) {
            if (guarded->armed && now > guarded->deadline && guarded->fd >= 0) {
                // Only shut down, not closed: the library still owns the socket, notices the end
                // and calls OnConnection, which takes the entry out of the set.
                guarded->armed = false;
                ::shutdown(guarded->fd, SHUT_RDWR);
                reaped_.fetch_add(1);
            }
        }
    }
}

// Queues an answer and marks the request as answered. A false result makes the library close the
// connection.
bool HttpServer::Respond(MHD_Connection* connection, Context& ctx, const HttpResponse& response) {
    MHD_Response* r = nullptr;
    if (response.shared) {
        // A copy of the shared pointer on the heap keeps the text alive until the library has sent
        // it, so a large shared body is not copied.
        auto* holder = new std::shared_ptr<const std::string>(response.shared);
        r = MHD_create_response_from_buffer_with_free_callback_cls(
            (*holder)->size(), const_cast<char*>((*holder)->data()), &FreeShared, holder);
        if (r == nullptr)
            delete holder;
    } else {
        // The response belongs to the caller and may be gone before it is sent, so the library
        // must take its own copy.
        r = MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                            MHD_RESPMEM_MUST_COPY);
    }
    if (r == nullptr)
        return false;
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    const MHD_Result result = MHD_queue_response(connection, static_cast<unsigned int>(response.status), r);
    // Gives up only this function's reference; a queued response keeps its own until it is sent.
    MHD_destroy_response(r);
    ctx.responded = true;
    return result == MHD_YES;
}

// Works as a small state machine over ctx. The checks run in this order: first call, already
// answered, resumed from the pool, body data, body complete. Returning true without queuing an
// answer lets the library carry on.
bool HttpServer::OnAccess(MHD_Connection* connection, const char* url, const char* method,
                          const char* uploadData, std::size_t* uploadDataSize, void** conCls) {
    auto* self = this;
    auto* ctx = static_cast<Context*>(*conCls);
    const std::string_view path(url ? url : "");
    // Logs and answers a refused request without calling the handler. It uses ctx, so it may be
    // called only once ctx is set.
    auto reject = [&](int status, const char* text) {
        HttpResponse response;
        response.status = status;
        response.body = text;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ctx->start).count();
        self->log_.Write(RemoteAddress(connection), method, self->redactor_(path), status, ms);
        return self->Respond(connection, *ctx, response);
    };
    if (ctx == nullptr) {
        ctx = new Context();
        *conCls = ctx;
        HeaderCheck check;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountHeader, &check);
        if (check.count > self->options_.maxHeaders || check.longest > self->options_.maxHeaderBytes)
            return reject(431, "request headers too large");
        if (check.conflictingLengths)
            return reject(400, "conflicting Content-Length");
        if (path.size() > self->options_.maxUrlBytes)
            return reject(414, "request path too long");
        if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "PUT") != 0)
            return reject(405, "method not allowed");
        // Absent for a chunked body, whose size is therefore checked again as the pieces arrive.
        if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length")) {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(length, &end, 10);
            // The whole value must be read as a number, so an empty value and one like 12x are
            // both refused.
            if (end == length || *end != '\0')
                return reject(400, "bad Content-Length");
            // A body somewhat too large is read and dropped, so the client sees the
            // answer rather than a reset; a much larger one is refused at once.
            if (n > DiscardLimit(self->options_.maxBodyBytes))
                return reject(413, "request body too large");
            // With a body limit of 1 MiB, an announced 3 MiB is read and dropped before the 413,
            // while 5 MiB has already been refused above.
            ctx->tooLarge = n > self->options_.maxBodyBytes;
        }
        return true;
    }
    if (ctx->responded) {
        // An early answer is queued; drop whatever body still arrives.
        *uploadDataSize = 0;
        // Setting the size to 0 tells the library that the data was consumed.
        return true;
    }
    if (ctx->suspended) {
        // Resumed by the blocking pool: its answer is ready (written before the resume).
        ctx->suspended = false;
        HttpResponse response;
        {
            std::lock_guard lock(ctx->mutex);
            response = std::move(*ctx->ready);
        }
        return Respond(connection, *ctx, response);
    }
    if (*uploadDataSize != 0) {
        if (ctx->tooLarge) {
            ctx->dropped += *uploadDataSize;
            *uploadDataSize = 0;
            // Ends the connection if more arrives than the discard limit allows.
            return ctx->dropped <= DiscardLimit(self->options_.maxBodyBytes);
        }
        if (ctx->body.size() + *uploadDataSize > self->options_.maxBodyBytes)
            return false; // a body larger than announced (or chunked): close the connection
        ctx->body.append(uploadData, *uploadDataSize);
        *uploadDataSize = 0;
        return true;
    }
    // No data on a later call means the body is complete, so the delayed 413 can now be sent.
    if (ctx->tooLarge)
        return reject(413, "request body too large");
    SetDeadline(connection, false); // received whole: no deadline while it is answered
    HttpRequest request;
    request.method = method;
    request.path = std::string(path);
    request.remote = RemoteAddress(connection);
    // Behind a trusted proxy the handler and the log see the forwarded client; without a usable
    // header they see the proxy itself.
    if (self->Trusted(request.remote)) {
        if (std::string client = ForwardedAddress(connection); !client.empty())
            request.remote = std::move(client);
    }
    request.body = std::move(ctx->body);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectArgument, &request.arguments);
    // Shared by both paths below, so a standard exception from the handler becomes a 500 in the
    // pool as well as on a network thread.
    auto run = [self](const HttpRequest& req) {
        try {
            return self->handler_(req);
        } catch (const std::exception&) {
            return HttpResponse{500, "internal error", "text/plain; charset=utf-8", nullptr};
        }
    };
    if (isBlocking_ && isBlocking_(request)) {
        // The request is copied into the task because this call returns before it runs. The
        // pointers to ctx and the connection stay valid, as a suspended connection is not
        // completed until it is resumed.
        auto task = [self, connection, ctx, run, request]() {
            HttpResponse response = run(request);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ctx->start)
                    .count();
            self->log_.Write(request.remote, request.method, self->redactor_(request.path), response.status,
                             ms);
            {
                std::lock_guard lock(ctx->mutex);
                ctx->ready = std::move(response);
            }
            // Comes last: once resumed, a network thread may send the answer and free ctx, so
            // nothing after this may touch either.
            MHD_resume_connection(connection);
        };
        std::unique_lock lock(poolMutex_);
        if (!draining_) {
            // Parked until the pool has the answer; the flag and the queue share
            // one lock, so no request is parked once Stop() has begun to drain.
            ctx->suspended = true;
            // Suspended before the task is queued, and under the lock, so no pool thread can
            // resume the connection first.
            MHD_suspend_connection(connection);
            tasks_.push_back(std::move(task));
            lock.unlock();
            poolCv_.notify_one();
            return true;
        }
        // Stop has begun to drain, so the request is answered at once with 503 instead of being
        // queued.
        lock.unlock();
        HttpResponse busy{503, "shutting down", "text/plain; charset=utf-8", nullptr};
        log_.Write(request.remote, request.method, redactor_(request.path), busy.status, 0.0);
        return Respond(connection, *ctx, busy);
    }
    // A request that does not block is answered directly on the network thread, with no
    // suspension.
    HttpResponse response = run(request);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ctx->start).count();
    self->log_.Write(request.remote, request.method, self->redactor_(path), response.status, ms);
    return self->Respond(connection, *ctx, response);
}

} // namespace server
