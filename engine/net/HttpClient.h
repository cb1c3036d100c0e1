// An HTTPS client on libcurl's multi interface, for the main thread: requests
// are started at once and make progress only inside Poll(), which never
// blocks, so the game calls it once a frame. Results come back as values
// through the request's callback, always from inside Poll().
//
// Security is not optional: only https URLs are accepted, the server's
// certificate chain and host name are always checked against the system's
// trust store, and a CA file setting adds one more trusted authority (a local
// or private server). Redirects are not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpRequestId = std::uint64_t; // 0 = none
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The outcome of one exchange.
struct HttpResult {
    // The HTTP status the server sent, or 0 when no response arrived (no connection,
    // refused, time-out, failed certificate check, or a cut-off transfer).
    long status = 0;
    std::string body;
    // Empty on success (a status below 400). Otherwise the transport's own error text, or
    // "HTTP error <status>" for an error status; the body is then still the server's.
    std::string error;

    bool transportError() const { return status == 0; }
    // A response arrived and its status is below 400.
    bool succeeded() const { return status > 0 && status < 400 && error.empty(); }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    struct Settings {
        // A PEM file of extra trusted authorities, added to the system's trust store;
        // empty: the system's store alone.
        std::string caFile;
        // Largest response body accepted, in bytes; a larger one fails the request.
        std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    };

    HttpClient();
    explicit HttpClient(Settings settings);
    ~HttpClient(); // cancels every pending request; no callback runs
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const Settings& settings() const { return m_settings; }
    // Applies to requests started afterwards.
    void SetCAFile(std::string path) { m_settings.caFile = std::move(path); }

    // timeoutSeconds: whole seconds for the whole exchange, connection included (> 0).
    // A URL that is not https fails in the next Poll() with status 0.
    HttpRequestId Get(const std::string& url, const HttpHeaders& headers, int timeoutSeconds,
                      Callback callback);
    HttpRequestId Put(const std::string& url, std::string body, const HttpHeaders& headers,
                      int timeoutSeconds, Callback callback);

    // Drops a pending request; its callback never runs. Unknown ids are ignored.
    void Cancel(HttpRequestId id);
    // Advances every transfer without blocking and runs the callbacks of those that ended
    // (in the order they ended). Callbacks may start or cancel requests. An exception
    // thrown by a callback is written to the engine log.
    void Poll();
    // Sleeps until a transfer has something to do or `milliseconds` passed (tests and
    // headless drivers that want to wait for the network; never called by the game loop).
    void Wait(int milliseconds);

    std::size_t pendingCount() const { return m_requests.size(); }
    bool pending(HttpRequestId id) const { return m_requests.count(id) != 0; }

private:
    struct Request;
    HttpRequestId Start(const std::string& method, const std::string& url, std::string body,
                        const HttpHeaders& headers, int timeoutSeconds, Callback callback);

    Settings m_settings;
    void* m_multi = nullptr; // CURLM*
    // Pending requests; one that failed before reaching the transport waits here too, to
    // be delivered by the next Poll().
    std::map<HttpRequestId, std::unique_ptr<Request>> m_requests;
    HttpRequestId m_nextId = 1;
};

} // namespace engine
