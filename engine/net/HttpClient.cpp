/*
 * Runs HTTPS exchanges through one curl multi handle per client. Get and Put both end in Start,
 * which builds a Request, adds its easy handle to the multi handle and files it in m_requests
 * under a new id. Poll drives the transfers, takes finished requests out of the map, turns each
 * outcome into an HttpResult and only then runs the callbacks. A request that fails inside Start
 * waits in the same map with its result ready. curl points into the memory of a Request, so the
 * Request must outlive its handle's stay in the multi handle.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace engine {

namespace {

// curl's global setup has to come before its other calls; call_once runs it a single time however
// many clients are created.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpsUrl(const std::string& url) {
    constexpr const char* scheme = "https://";
    if (url.size() <= std::strlen(scheme))
        return false;
    for (std::size_t i = 0; scheme[i]; ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

} // namespace

// The state of one exchange. curl holds raw pointers to this object, its error buffer and its
// upload text, so it lives on the heap, where its address stays the same while the owning pointer
// moves from m_requests to Poll's list.
struct HttpClient::Request {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string upload; // the PUT body; curl reads it in place
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback callback;
    // Set for a request that failed before it reached the transport.
    bool early = false;
    HttpResult earlyResult;

    // The easy handle goes first, because it still refers to the header list. By then it must be
    // out of the multi handle.
    ~Request() {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const std::size_t n = size * count;
        // Checked before appending, so body never grows past maxBody: with a limit of 10 and 8
        // bytes held, 2 more are taken but 3 abort the transfer. The flag lets Poll tell this
        // abort from other write errors.
        if (self->body.size() + n > self->maxBody) {
            self->tooLarge = true;
            return 0; // aborts the transfer with CURLE_WRITE_ERROR
        }
        self->body.append(data, n);
        return n;
    }
};

HttpClient::HttpClient() : HttpClient(Settings{}) {}

HttpClient::HttpClient(Settings settings) : m_settings(std::move(settings)) {
    GlobalInit();
    m_multi = curl_multi_init();
    if (!m_multi)
        throw std::runtime_error("HttpClient: curl_multi_init failed");
}

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(m_multi);
    // The order is the one curl asks for: take the easy handles out, clean them up (through
    // ~Request, in clear), then clean up the multi handle.
    for (auto& [id, request] : m_requests)
        if (request->easy)
            curl_multi_remove_handle(multi, request->easy);
    m_requests.clear();
    curl_multi_cleanup(multi);
}

HttpRequestId HttpClient::Get(const std::string& url, const HttpHeaders& headers, int timeoutSeconds,
                              Callback callback) {
    return Start("GET", url, {}, headers, timeoutSeconds, std::move(callback));
}

HttpRequestId HttpClient::Put(const std::string& url, std::string body, const HttpHeaders& headers,
                              int timeoutSeconds, Callback callback) {
    return Start("PUT", url, std::move(body), headers, timeoutSeconds, std::move(callback));
}

HttpRequestId HttpClient::Start(const std::string& method, const std::string& url, std::string body,
                                const HttpHeaders& headers, int timeoutSeconds, Callback callback) {
    const HttpRequestId id = m_nextId++;
    auto request = std::make_unique<Request>();
    request->callback = std::move(callback);
    request->maxBody = m_settings.maxBodyBytes;

    // Files the request as already failed. The caller still gets an id and learns of the failure
    // through the callback, not while Start is running.
    auto failEarly = [&](std::string error) {
        request->early = true;
        request->earlyResult.error = std::move(error);
        m_requests.emplace(id, std::move(request));
        return id;
    };
    if (!IsHttpsUrl(url))
        return failEarly("Only https URLs are allowed: " + url.substr(0, url.find(':')));

    CURL* easy = curl_easy_init();
    if (!easy)
        return failEarly("curl_easy_init failed");
    request->easy = easy;
    // curl takes a time-out of 0 as no limit, so zero and negative values become 1 second.
    const long timeout = timeoutSeconds > 0 ? timeoutSeconds : 1;

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // A 302 therefore arrives as an ordinary result, with its status and an empty error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The bundle replaces curl's default bundle; the system's certificate folder stays in
    // use, so the setting adds to the system's trust rather than replacing it.
    if (!m_settings.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_settings.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // This stops a body whose announced length is too large; Request::Write stops one whose length
    // was not known in advance.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.maxBodyBytes));
    // The handle carries the id, which Poll uses to find the request in m_requests.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));

    if (method == "PUT") {
        // curl does not copy POSTFIELDS, so the body must be in its final place before data() is
        // taken. The explicit size allows zero bytes in it, and the custom verb replaces the POST
        // that these options would otherwise send.
        request->upload = std::move(body);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->upload.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->upload.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    // No "Expect: 100-continue" round trip before a body.
    request->headers = curl_slist_append(request->headers, "Expect:");
    // curl_slist_append copies the text, so line may go out of scope. The list itself is not
    // copied by curl and stays with the request.
    for (const auto& [name, value] : headers) {
        const std::string line = name + ": " + value;
        request->headers = curl_slist_append(request->headers, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);

    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        // Resetting easy keeps ~Request from cleaning up the handle twice, and Cancel from
        // removing one that was never added.
        curl_easy_cleanup(easy);
        request->easy = nullptr;
        return failEarly("curl_multi_add_handle failed");
    }
    m_requests.emplace(id, std::move(request));
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    auto it = m_requests.find(id);
    if (it == m_requests.end())
        return;
    // An early failure has no handle to remove. Otherwise removal must precede the erase, which
    // destroys the request and its handle.
    if (it->second->easy)
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), it->second->easy);
    m_requests.erase(it);
}

void HttpClient::Poll() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::pair<std::unique_ptr<Request>, HttpResult>> done;

    // Early failures are collected ahead of finished transfers, so their callbacks run first.
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second->early) {
            HttpResult result = it->second->earlyResult;
            done.emplace_back(std::move(it->second), std::move(result));
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Removing the handle invalidates the message, so the handle and result code are copied
        // out beforehand.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        void* privateData = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
        const auto id = static_cast<HttpRequestId>(reinterpret_cast<std::uintptr_t>(privateData));
        curl_multi_remove_handle(multi, easy);
        auto it = m_requests.find(id);
        if (it == m_requests.end())
            continue;
        std::unique_ptr<Request> request = std::move(it->second);
        m_requests.erase(it);

        HttpResult result;
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
            result.body = std::move(request->body);
            if (result.status >= 400)
                result.error = "HTTP error " + std::to_string(result.status);
        } else {
            // A partly received body is not passed on. The size check comes first, because an
            // abort by Request::Write would otherwise be reported as a plain write error.
            result.status = 0;
            if (request->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                result.error =
                    "Response body larger than " + std::to_string(m_settings.maxBodyBytes) + " bytes";
            else if (request->errorBuffer[0])
                result.error = request->errorBuffer;
            else
                result.error = curl_easy_strerror(code);
        }
        done.emplace_back(std::move(request), std::move(result));
    }

    // By now neither m_requests nor curl's messages are being walked, so a callback may change the
    // map. A request started here makes its first progress in the next Poll().
    for (auto& [request, result] : done) {
        if (!request->callback)
            continue;
        // An exception from one callback must not keep the others from running.
        try {
            request->callback(result);
        } catch (const std::exception& e) {
            Log::Error(std::string("HttpClient: a request callback threw: ") + e.what());
        } catch (...) {
            Log::Error("HttpClient: a request callback threw");
        }
    }
}

void HttpClient::Wait(int milliseconds) {
    for (const auto& [id, request] : m_requests)
        if (request->early)
            return; // something to deliver already
    int fds = 0;
    // This only waits, returning early on network activity; Poll() has to follow to move data and
    // deliver results.
    curl_multi_poll(static_cast<CURLM*>(m_multi), nullptr, 0, milliseconds, &fds);
}

} // namespace engine
