/*
 * Turns an HTTP request into a call on the game service or the house-ad service, and the Answer
 * back into an HttpResponse. Handle wraps Dispatch, which splits the path, checks its shape, the
 * project and the key in that order, then picks an endpoint by name and argument count. Store and
 * ranking exceptions rise through Dispatch to Handle, which logs them with a redacted path and
 * answers 503 when it has a reason for the client, or rethrows. The one state that requests change
 * here is the second of the last logged failure, which is atomic.
 */
#include "server/api/Api.h"

#include "server/config/ServerConfig.h"
#include "server/domain/GameService.h"
#include "server/domain/HouseAds.h"

#include "server/store/Sqlite.h"

#include <openssl/crypto.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <vector>

namespace server {

namespace {

// Cuts at each slash and keeps empty parts: "/api/p/ping" gives "", "api", "p", "ping", so an
// empty first part shows that the path began with a slash. A trailing slash adds an empty last
// part, and an empty path still gives one part. The parts are views, so the path must outlive
// them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

HttpResponse ToHttp(Answer answer) {
    HttpResponse r;
    r.status = answer.status;
    r.body = std::move(answer.body);
    r.contentType = std::move(answer.contentType);
    r.shared = std::move(answer.shared);
    return r;
}

HttpResponse Status(int status, const char* text) {
    HttpResponse r;
    r.status = status;
    r.body = text;
    return r;
}

} // namespace

// The service, the configuration and the house ads are borrowed and must outlive this object. With
// a null houseAds the house_ad endpoint answers 404.
Api::Api(GameService& service, const ServerConfig& config, HouseAdService* houseAds)
    : service_(service), config_(config), houseAds_(houseAds) {}

std::string Api::Redact(std::string_view path) {
    std::string out;
    const auto parts = Split(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        // "", "api", project, what, arguments...: the save code and account ids
        // (an id is the only credential of a profile) are never logged whole.
        const bool api = parts.size() > 4 && parts[1] == "api";
        const std::string_view what = api ? parts[3] : std::string_view();
        const bool secret = (what == "client_restore" && i == 5);
        const bool id = ((what == "client_id" || what == "later" || what == "later_done") && i == 4) ||
                        (what == "leader_board" && i == 6);
        if (secret)
            out += "***";
        else if (id)
            out += std::string(parts[i].substr(0, 4)) + "***";
        else
            out += parts[i];
    }
    // A line break in the path could start a forged log line, and a space could shift the fields
    // of this one.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f || c == ' ')
            c = '?';
    if (out.size() > 200)
        out = out.substr(0, 200) + "...";
    return out;
}

namespace {

// The 503 reason of a PostgreSQL failure (by SQLSTATE), or nullptr for a 500.
const char* PostgresReason(const std::string& state) {
    // Without an SQLSTATE there is nothing to judge here; Handle then goes by the SQLite code.
    if (state.empty())
        return nullptr;
    if (state == "53100")
        return "storage full";
    if (state == "25006")
        return "storage read-only";
    if (state == "58030")
        return "storage I/O error";
    // Serialization failure, deadlock, lock not available, too many connections and cancelled
    // statement: states that may pass, so the same request can succeed later.
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "53300" || state == "57014")
        return "storage busy";
    // rfind at position 0 is a prefix test. Class 08 holds connection failures, and 57P covers
    // shutdown states such as 57P01; 57014 was taken above.
    if (state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0)
        return "storage unavailable";
    return nullptr;
}

} // namespace

bool Api::IsBlocking(const HttpRequest& request) {
    return request.method == "PUT" || request.path.find("/later/") != std::string::npos;
}

// The sizes must be compared first, because CRYPTO_memcmp reads p->size() bytes from both sides.
// It takes the same time wherever the first difference lies, so the timing does not tell how much
// of a key matched. A request without a key fails.
bool Api::KeyMatches(const std::optional<std::string>& p) const {
    return p && p->size() == config_.key.size() &&
           CRYPTO_memcmp(p->data(), config_.key.data(), p->size()) == 0;
}

HttpResponse Api::Handle(const HttpRequest& request) {
    try {
        return Dispatch(request);
    } catch (const RankingUnavailable& e) {
        LogStoreError(request, e.what());
        return Status(503, "ranking unavailable");
    } catch (const SqlError& e) {
        const char* reason = PostgresReason(e.sqlState);
        // SQLite's extended codes keep the primary code in the low byte: 778 (SQLITE_IOERR_WRITE)
        // & 0xff is 10, SQLITE_IOERR. An error with an SQLSTATE switches on -1, which matches no
        // case, so the reason found by PostgresReason stays.
        switch (e.sqlState.empty() ? e.code & 0xff : -1) {
        case SQLITE_FULL:
            reason = "storage full";
            break;
        case SQLITE_READONLY:
            reason = "storage read-only";
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            reason = std::strstr(e.what(), "No space left") != nullptr ? "storage full" : "storage I/O error";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            reason = "storage busy";
            break;
        default:
            break;
        }
        LogStoreError(request, e.what());
        // Not a known storage condition, so the original exception goes on to the caller of
        // Handle, already logged.
        if (reason == nullptr)
            throw;
        return Status(503, reason);
    }
}

void Api::LogStoreError(const HttpRequest& request, const char* what) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // exchange stores the new second and returns the old one in a single step, so of several
    // threads failing within one second the first one prints and the others find their own second
    // there. The steady clock keeps this working when the wall clock is set.
    if (lastStoreErrorLog_.exchange(second) != second)
        std::fprintf(stderr, "motocircuit-server: %s %s failed: %s\n", request.method.c_str(),
                     Redact(request.path).c_str(), what);
}

HttpResponse Api::Dispatch(const HttpRequest& request) {
    const auto parts = Split(request.path);
    const bool get = request.method == "GET";
    const bool put = request.method == "PUT";

    // /games/{project}.php
    if (parts.size() == 3 && parts[0].empty() && parts[1] == "games") {
        if (parts[2] != config_.project + ".php")
            return Status(404, "not found");
        if (!get)
            return Status(405, "method not allowed");
        return ToHttp(service_.AddressRefresh());
    }
    // For the front: /health answers while the process serves; /ready only
    // while the store and the ranking answer too (no key: they tell nothing).
    if (parts.size() == 2 && parts[0].empty() && (parts[1] == "health" || parts[1] == "ready")) {
        if (!get)
            return Status(405, "method not allowed");
        return ToHttp(parts[1] == "health" ? service_.Health() : service_.Ready());
    }
    // From here on parts[3] exists, which the endpoint name and the argument count below rely on.
    if (parts.size() < 4 || !parts[0].empty() || parts[1] != "api")
        return Status(404, "not found");
    if (parts[2] != config_.project)
        return Status(404, "unknown project");
    // Checked before the endpoint is looked at, so a caller without the key gets 403 for known and
    // unknown endpoints alike.
    if (!KeyMatches(request.query("p")))
        return Status(403, "wrong key");

    const std::string_view what = parts[3];
    // Parts after the endpoint name: "/api/p/client_id/abc" has five parts, so args is 1 and
    // arg(0) is "abc". Call arg only after checking args, since it does no range check.
    const std::size_t args = parts.size() - 4;
    auto arg = [&](std::size_t i) { return parts[4 + i]; };
    // Returns the 405 to send, or nothing when the method fits and the endpoint may go on.
    auto only = [&](bool allowed) -> std::optional<HttpResponse> {
        if (!allowed)
            return Status(405, "method not allowed");
        return std::nullopt;
    };

    if (what == "ping" && args == 0) {
        if (auto bad = only(get))
            return *bad;
        return ToHttp(service_.Ping());
    }
    if (what == "files" && args == 1) {
        if (auto bad = only(get))
            return *bad;
        const auto time = request.query("time");
        return ToHttp(service_.File(arg(0), time && *time == "1"));
    }
    if (what == "client" && args == 0) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(service_.NewClient(request.body, AddressGroup(request.remote)));
    }
    if (what == "client_id" && args == 1) {
        if (put)
            return ToHttp(service_.UpdateClient(std::string(arg(0)), request.body));
        if (get)
            return ToHttp(service_.GetClient(std::string(arg(0))));
        return Status(405, "method not allowed");
    }
    if (what == "client_restore" && args == 2) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(service_.Restore(arg(0), arg(1), AddressGroup(request.remote)));
    }
    if (what == "later" && args == 1) {
        if (auto bad = only(get))
            return *bad;
        return ToHttp(service_.Later(std::string(arg(0))));
    }
    if (what == "later_done" && args == 2) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(service_.LaterDone(std::string(arg(0)), arg(1)));
    }
    if (what == "client_inv" && args == 2) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(service_.Invite(arg(0), request.query("id"), AddressGroup(request.remote)));
    }
    if (what == "game_over" && args == 0) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(service_.GameOver(request.body));
    }
    if (what == "leader_board" && args == 3) {
        if (auto bad = only(get))
            return *bad;
        return ToHttp(service_.LeaderBoard(arg(0), arg(1), std::string(arg(2))));
    }
    if (what == "house_ad" && args == 2 && houseAds_) {
        if (auto bad = only(put))
            return *bad;
        return ToHttp(houseAds_->Event(arg(0), arg(1), request.remote));
    }
    // A known name with the wrong number of arguments ends here too.
    return Status(404, "not found");
}

} // namespace server
