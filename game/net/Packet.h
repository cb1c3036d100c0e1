// One queued server request.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Offline: a failure is not shown to the player. Online: the request needs the server now,
// and its failure shows the no-connection panel.
enum class PacketType { Offline = 0, Online = 1 };

const char* PacketTypeName(PacketType type);

// Completion: the answer body, or nullopt after a failure.
using PacketCallback = std::function<void(const std::optional<std::string>& body)>;

struct Packet {
    std::string Kind; // "GET" or "PUT"
    PacketType PType = PacketType::Offline;
    std::string Url;                      // path under the project's api path ("client_id/abc")
    std::optional<std::string> ExtraInfo; // query text appended after "&"
    // The PUT body; when BodyAtSend is set the body is taken from it at the moment of sending.
    std::optional<nlohmann::ordered_json> JsonDic;
    std::function<nlohmann::ordered_json()> BodyAtSend;
    PacketCallback Callback;
    // A failed exchange leaves the request at the head to be sent again.
    bool Retry = false;
    // An answer the server gives on purpose with a status other than 200 (429: too many
    // attempts): returns true when it has told the player, and the request ends there, without
    // the no-connection panel and without calling Callback.
    std::function<bool(int code, const std::string& body)> OnRefused;
    // Set by the queue: tells this request's answers from those of requests already gone.
    std::uint64_t Serial = 0;

    Packet(std::string kind, PacketType ptype, std::string url, std::optional<std::string> extraInfo,
           std::optional<nlohmann::ordered_json> jsonDic, PacketCallback callback, bool retry)
        : Kind(std::move(kind)), PType(ptype), Url(std::move(url)), ExtraInfo(std::move(extraInfo)),
          JsonDic(std::move(jsonDic)), Callback(std::move(callback)), Retry(retry) {}
};
