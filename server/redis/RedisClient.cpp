/*
 * Sends commands to Redis and copies the replies into RedisValue. Eval builds an argument list for
 * Command, which picks the node for the tag and calls Send again for as long as the answer is a
 * redirection. Send borrows an idle connection of that node or opens one, and gives it back after
 * a complete exchange. The client's mutex_ guards the node map, the tag map and the redirection
 * count, while each node's own mutex guards its idle list. Neither is held during network traffic,
 * and mutex_ must be free when Send is called because NodeAt locks it.
 */
#include "server/redis/RedisClient.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

namespace server {

namespace {

// Makes a deep copy, so the caller can free the hiredis reply straight afterwards.
RedisValue Convert(const redisReply* reply) {
    RedisValue v;
    switch (reply->type) {
    case REDIS_REPLY_INTEGER:
        v.type = RedisValue::Type::Integer;
        v.integer = reply->integer;
        break;
    case REDIS_REPLY_STRING:
        v.type = RedisValue::Type::String;
        // Copied by length, since a Redis string may contain zero bytes.
        v.text.assign(reply->str, reply->len);
        break;
    case REDIS_REPLY_STATUS:
        v.type = RedisValue::Type::Status;
        v.text.assign(reply->str, reply->len);
        break;
    case REDIS_REPLY_ERROR:
        v.type = RedisValue::Type::Error;
        v.text.assign(reply->str, reply->len);
        break;
    // Elements may be arrays themselves, hence the recursion. An error inside an array stays an
    // item: Command checks only the outermost type.
    case REDIS_REPLY_ARRAY:
        v.type = RedisValue::Type::Array;
        for (std::size_t i = 0; i < reply->elements; ++i)
            v.items.push_back(Convert(reply->element[i]));
        break;
    // A nil reply, and any type not listed above, keeps the default Type::Nil.
    default:
        break;
    }
    return v;
}

// "host:port" of a redis://host:port address.
std::string HostPort(const std::string& address) {
    std::string rest = address;
    if (rest.rfind("redis://", 0) == 0)
        rest = rest.substr(8);
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.find(':') == std::string::npos)
        rest += ":6379";
    return rest;
}

} // namespace

// One server's address and its unused connections. A connection in use is not in idle and belongs
// to the Send call that took it.
struct RedisClient::Node {
    std::string host;
    int port = 0;
    std::mutex mutex;
    std::vector<redisContext*> idle;
    ~Node() {
        for (redisContext* c : idle)
            redisFree(c);
    }
};

RedisClient::RedisClient(const std::string& address, int timeoutMs)
    : seed_(HostPort(address)), timeoutMs_(timeoutMs) {
    const auto colon = seed_.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw RedisError("redis: expected redis://HOST:PORT");
}

RedisClient::~RedisClient() = default;

std::uint64_t RedisClient::Redirects() const {
    std::lock_guard lock(mutex_);
    return redirects_;
}

// The returned reference stays valid after the unlock: nodes are held by unique_ptr and are not
// erased while the client lives.
RedisClient::Node& RedisClient::NodeAt(const std::string& hostPort) {
    std::lock_guard lock(mutex_);
    auto& node = nodes_[hostPort];
    if (!node) {
        node = std::make_unique<Node>();
        const auto colon = hostPort.rfind(':');
        node->host = hostPort.substr(0, colon);
        node->port = std::stoi(hostPort.substr(colon + 1));
    }
    return *node;
}

RedisValue RedisClient::Send(const std::string& hostPort, const std::vector<std::string>& args, bool asking) {
    Node& node = NodeAt(hostPort);
    redisContext* c = nullptr;
    {
        std::lock_guard lock(node.mutex);
        if (!node.idle.empty()) {
            c = node.idle.back();
            node.idle.pop_back();
        }
    }
    // Splits milliseconds into seconds and microseconds: 2500 gives 2 and 500000.
    const timeval timeout{timeoutMs_ / 1000, (timeoutMs_ % 1000) * 1000};
    if (c == nullptr) {
        c = redisConnectWithTimeout(node.host.c_str(), node.port, timeout);
        // hiredis reports a failed connect through err in a context that still has to be freed.
        // Null means it could not allocate one.
        if (c == nullptr || c->err != 0) {
            const std::string why = c != nullptr ? c->errstr : "out of memory";
            if (c != nullptr)
                redisFree(c);
            throw RedisError("redis " + hostPort + ": " + why);
        }
        // The time-out given at connect covers only connecting. This one limits later reads and
        // writes.
        redisSetTimeout(c, timeout);
    }
    // Only queued here. ASKING holds for just the next command on the same connection, so the two
    // must go out together.
    if (asking)
        redisAppendCommand(c, "ASKING");
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
    RedisValue value;
    bool broken = false;
    // After ASKING there are two replies, and the second overwrites the first in value. Leaving
    // one unread would hand it to the next user of this connection.
    for (int i = 0; i < (asking ? 2 : 1); ++i) {
        void* raw = nullptr;
        if (redisGetReply(c, &raw) != REDIS_OK || raw == nullptr) {
            broken = true;
            break;
        }
        value = Convert(static_cast<redisReply*>(raw));
        freeReplyObject(raw);
    }
    if (broken) {
        // errstr lives inside the context, so it is copied before the free.
        const std::string why = c->errstr;
        redisFree(c);
        throw RedisError("redis " + hostPort + ": " + why);
    }
    std::lock_guard lock(node.mutex);
    // Error replies come this way too: the exchange was complete, so the connection can be used
    // again.
    node.idle.push_back(c);
    return value;
}

RedisValue RedisClient::Command(const std::string& tag, const std::vector<std::string>& args) {
    std::string target;
    {
        std::lock_guard lock(mutex_);
        auto it = nodeOfTag_.find(tag);
        target = it != nodeOfTag_.end() ? it->second : seed_;
    }
    bool asking = false;
    // At most eight sends, so nodes that keep pointing at each other can't hold the caller
    // forever.
    for (int hop = 0; hop < 8; ++hop) {
        RedisValue v = Send(target, args, asking);
        // The ASK exception covers one send. A further redirection must ask for it anew.
        asking = false;
        if (v.type != RedisValue::Type::Error)
            return v;
        // "MOVED 3999 127.0.0.1:6381" / "ASK 3999 127.0.0.1:6381"
        const bool moved = v.text.rfind("MOVED ", 0) == 0, ask = v.text.rfind("ASK ", 0) == 0;
        if (!moved && !ask)
            throw RedisError("redis: " + v.text);
        target = v.text.substr(v.text.rfind(' ') + 1);
        std::lock_guard lock(mutex_);
        ++redirects_;
        // MOVED is remembered for later calls with this tag. ASK is not, because the slot still
        // belongs to the old node while its keys move.
        if (moved)
            nodeOfTag_[tag] = target;
        else
            asking = true;
    }
    throw RedisError("redis: too many redirections for " + tag);
}

RedisValue RedisClient::Eval(const std::string& tag, const char* script, const std::vector<std::string>& keys,
                             const std::vector<std::string>& argv) {
    // The key count tells Redis where the keys end and the script's other arguments begin.
    std::vector<std::string> args = {"EVAL", script, std::to_string(keys.size())};
    args.insert(args.end(), keys.begin(), keys.end());
    args.insert(args.end(), argv.begin(), argv.end());
    return Command(tag, args);
}

} // namespace server
