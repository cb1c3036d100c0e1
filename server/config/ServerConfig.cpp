/*
 * Builds the server's settings from defaults, a JSON file and command-line flags, then fills in
 * what depends on the disk. One table of Setting entries drives the file, the flags and the help
 * text; a name missing from it is refused, apart from the data folder and --config, which FromArgs
 * handles itself. FromArgs comes first and guarantees a data folder; Resolve then creates that
 * folder, finds or makes the key and sets the fallbacks for the pass phrase and the game binary.
 * Bad settings and failed file reads or writes are raised as ConfigError.
 */
#include "server/config/ServerConfig.h"

#include "BuildConfig.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace server {

namespace {

// One row of the settings table. apply checks the JSON value and stores it in its field, or throws
// ConfigError.
struct Setting {
    std::string name; // as in the config file
    std::function<void(ServerConfig&, const nlohmann::json&)> apply;
    std::string help;
};

// Accepts a JSON integer or a text holding one, because flags arrive as text: 64 and "64" give the
// same result. A fraction such as 64.0 or a boolean is refused. Both bounds are allowed values.
int ToInt(const std::string& name, const nlohmann::json& v, int min, int max) {
    long long n = 0;
    if (v.is_number_integer()) {
        n = v.get<long long>();
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // from_chars stops at the first character that does not fit, so the end is checked as
        // well: "12ab" parses as 12 but is refused. An empty text fails with an error code.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size())
            throw ConfigError("setting " + name + ": not an integer: " + s);
    } else {
        throw ConfigError("setting " + name + ": expected an integer");
    }
    // The check is made on the long long, before the cast, so a number too large for int is
    // reported and not cut down.
    if (n < min || n > max)
        throw ConfigError("setting " + name + ": " + std::to_string(n) + " is outside " +
                          std::to_string(min) + ".." + std::to_string(max));
    return static_cast<int>(n);
}

std::string ToText(const std::string& name, const nlohmann::json& v) {
    if (!v.is_string())
        throw ConfigError("setting " + name + ": expected a text");
    return v.get<std::string>();
}

// The key is used twice, as the table name and in the error message of ToText, so the two cannot
// differ.
#define TEXT_SETTING(key, field, helpText)                                                                   \
    Setting {                                                                                                \
        key, [](ServerConfig& c, const nlohmann::json& v) { c.field = ToText(key, v); }, helpText            \
    }
#define INT_SETTING(key, field, lo, hi, helpText)                                                            \
    Setting {                                                                                                \
        key, [](ServerConfig& c, const nlohmann::json& v) { c.field = ToInt(key, v, lo, hi); }, helpText     \
    }

// Built on the first call and constant afterwards, so pointers into it stay valid. The order of
// the rows is the order of the help text. Names use underscores, as in the config file; FromArgs
// turns the dashes of a flag into them.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        TEXT_SETTING("listen", listen, "ADDR:PORT to listen on (port 0: any free port)"),
        TEXT_SETTING("project", project, "project name expected in every path"),
        TEXT_SETTING("key", key, "value of the query key p (default: made once in DIR/api.key)"),
        TEXT_SETTING("cipher_pass", cipherPass, "storage cipher pass phrase (prefer cipher_pass_file)"),
        TEXT_SETTING("cipher_pass_file", cipherPassFile, "file holding the storage cipher pass phrase"),
        TEXT_SETTING("public_address", publicAddress, "address handed out by the refresh endpoint"),
        TEXT_SETTING("cert", cert, "PEM certificate (chain) to serve (default: DIR/tls/server.pem)"),
        TEXT_SETTING("cert_key", certKey, "PEM private key of cert (default: DIR/tls/server.key)"),
        INT_SETTING("threads", threads, 0, 256, "request threads (0: one per CPU, at least 4)"),
        INT_SETTING("write_threads", writeThreads, 1, 4096, "requests waiting for a commit at most"),
        INT_SETTING("commit_batch", commitBatch, 1, 4096, "requests one commit may hold at most"),
        INT_SETTING("journal_mb", journalMb, 1, 65536, "journal size (MiB) at which it starts over"),
        INT_SETTING("checkpoint_interval_ms", checkpointIntervalMs, 0, 60000,
                    "pause between background checkpoint passes"),
        INT_SETTING("max_connections", maxConnections, 1, 100000, "open connections at most"),
        INT_SETTING("per_ip_connections", perIpConnections, 1, 100000,
                    "open connections per address (an IPv6 /64 counts as one)"),
        INT_SETTING("connection_timeout_s", connectionTimeoutS, 1, 3600, "idle seconds before a close"),
        INT_SETTING("request_timeout_s", requestTimeoutS, 1, 3600,
                    "seconds for the TLS handshake and a whole request to arrive"),
        INT_SETTING("max_body_bytes", maxBodyBytes, 2, 16 << 20, "largest request body"),
        INT_SETTING("max_headers", maxHeaders, 1, 1000, "most request headers"),
        INT_SETTING("max_header_bytes", maxHeaderBytes, 16, 1 << 20, "longest header (name and value)"),
        INT_SETTING("max_url_bytes", maxUrlBytes, 16, 1 << 20, "longest request path"),
        INT_SETTING("invite_gold", inviteGold, 0, 1000000000, "gold credited to an inviter per invite"),
        INT_SETTING("invite_min_races", inviteMinRaces, 0, 1000000,
                    "races a redeemer must have reported before an invite credits"),
        INT_SETTING("new_accounts_per_address", newAccountsPerAddress, 1, 1000000,
                    "new accounts per address per window"),
        INT_SETTING("new_account_window_s", newAccountWindowS, 1, 86400 * 30, "the window of new accounts"),
        INT_SETTING("max_new_account_bytes", maxNewAccountBytes, 2, 16 << 20, "largest new-account document"),
        INT_SETTING("restore_attempts", restoreAttempts, 1, 1000000,
                    "restores per number and address per window"),
        INT_SETTING("invite_attempts", inviteAttempts, 1, 1000000,
                    "invites per number and address per window"),
        INT_SETTING("attempt_window_s", attemptWindowS, 1, 86400, "window of the attempt limits, seconds"),
        INT_SETTING("leaderboard_max", leaderboardMax, 1, 10000, "rows a leaderboard answer may hold"),
        INT_SETTING("max_profile_keys", maxProfileKeys, 1, 100000, "document keys one account may hold"),
        TEXT_SETTING("game_binary", gameBinary, "motocircuit binary used to check database documents"),
        TEXT_SETTING("access_log", accessLog, "access log: - (standard error), off, or a file"),
        TEXT_SETTING("store", store, "sqlite:PATH or postgresql://... (default: sqlite:DIR/motocircuit.db)"),
        INT_SETTING("store_connections", storeConnections, 1, 1024,
                    "PostgreSQL connections of this node at most"),
        TEXT_SETTING("redis", redis,
                     "redis://HOST:PORT of the shared ranking and attempt limits (empty: memory)"),
        TEXT_SETTING("trusted_proxies", trustedProxies,
                     "comma-separated front addresses whose X-Real-IP names the client"),
        TEXT_SETTING("files_dir", filesDir,
                     "folder of the published files (default: DIR/files; share it between nodes)"),
    };
    return settings;
}

// Returns null for an unknown name; callers must check that before using apply. The pointer
// belongs to the static table.
const Setting* FindSetting(const std::string& name) {
    for (const auto& s : Settings())
        if (s.name == name)
            return &s;
    return nullptr;
}

// Reads in binary, so line ends stay as they are; callers that expect one line use TrimLine. An
// empty file gives an empty text, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ConfigError("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives 32 hex digits for 16 random bytes, high half first: 0xa7 becomes "a7". It throws when the
// generator fails, so a predictable key is not handed out.
std::string RandomKey() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1)
        throw ConfigError("the random generator failed");
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : raw) {
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

// Drops line ends at the end of the text and nothing else: "abc\r\n" becomes "abc", while a
// trailing space stays part of a key or pass phrase.
std::string TrimLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

} // namespace

// Flags are collected first and applied last, so they win over the file wherever --config stands
// on the command line. When a flag is repeated, the later value wins. The result still lacks what
// Resolve fills in.
ServerConfig ServerConfig::FromArgs(const std::vector<std::string>& args) {
    ServerConfig config;
    std::string configFile;
    std::vector<std::pair<std::string, std::string>> flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0)
            throw ConfigError("unexpected argument: " + arg);
        std::string name = arg.substr(2);
        std::string value;
        // Splits at the first '=', so a value may hold more of them. Without one, the next
        // argument is the value, even if it begins with dashes.
        const auto eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else {
            if (i + 1 >= args.size())
                throw ConfigError("missing value after " + arg);
            value = args[++i];
        }
        // Done after the split, so dashes in the value survive: "--access-log=my-log" gives
        // access_log and "my-log".
        for (char& c : name)
            if (c == '-')
                c = '_';
        if (name == "config")
            configFile = value;
        else if (name == "data")
            config.dataDir = value;
        else if (FindSetting(name) == nullptr)
            throw ConfigError("unknown setting: " + arg);
        else
            flags.emplace_back(name, value);
    }
    if (!configFile.empty()) {
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(ReadFile(configFile));
        } catch (const nlohmann::json::exception& e) {
            throw ConfigError("config " + configFile + ": " + e.what());
        }
        if (!json.is_object())
            throw ConfigError("config " + configFile + ": not a JSON object");
        for (const auto& [name, value] : json.items()) {
            if (name == "data") {
                // dataDir is filled at this point only if --data was given, and the flag must win.
                if (config.dataDir.empty())
                    config.dataDir = ToText(name, value);
                continue;
            }
            const Setting* s = FindSetting(name);
            if (s == nullptr)
                throw ConfigError("config " + configFile + ": unknown setting " + name);
            s->apply(config, value);
        }
    }
    // The names were checked when the flags were collected, so FindSetting cannot return null
    // here.
    for (const auto& [name, value] : flags)
        FindSetting(name)->apply(config, nlohmann::json(value));
    if (config.dataDir.empty())
        throw ConfigError("--data DIR is required");
    // Called for their exceptions alone, so a malformed listen address stops the start here and
    // not later, when it is used.
    config.ListenHost();
    config.ListenPort();
    return config;
}

// Splits at the last colon, because an IPv6 address holds colons itself. The brackets around such
// an address are taken off: "[::1]:8443" gives "::1". An empty host is refused.
std::string ServerConfig::ListenHost() const {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw ConfigError("listen: expected ADDR:PORT, got " + listen);
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return host;
}

// A missing colon is passed on as an empty text, which ToInt refuses. Port 0 is allowed.
int ServerConfig::ListenPort() const {
    const auto colon = listen.rfind(':');
    return ToInt("listen",
                 nlohmann::json(colon == std::string::npos ? std::string() : listen.substr(colon + 1)), 0,
                 65535);
}

// The order carries the guarantee: write all bytes, sync them, close, then rename. Renaming before
// the sync could leave an empty or partial file under the final name after a power loss. The
// temporary file lies beside the target because rename cannot cross file systems.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& content, unsigned mode) {
    const std::string temp = path.string() + ".tmp";
    // Saves errno first, since unlink may change it. It throws, so nothing after a call to fail
    // runs.
    auto fail = [&](const char* step) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw ConfigError("cannot write " + path.string() + " (" + step + "): " + std::strerror(error));
    };
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file, so the mode applies, which it would not for an existing one,
    // and a link placed under this name is not followed. The unlink above clears a leftover of an
    // interrupted run, which would otherwise make this fail.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        fail("create");
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take fewer bytes than asked; the loop goes on from done. A result of 0 sets
        // no errno, so it is reported as a full disk and the loop cannot spin.
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            errno = error;
            fail("write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        // close may overwrite errno, and fail reads it for the message, so it is put back.
        const int error = errno;
        ::close(fd);
        errno = error;
        fail("sync");
    }
    if (::close(fd) != 0)
        fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("rename");
    // The rename is an entry in the folder, so the folder is synced as well to make it last. This
    // is best effort: the new file is already in place, and a failure here is not reported.
    const std::string dir = path.parent_path().empty() ? "." : path.parent_path().string();
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Needs the dataDir that FromArgs ensures, and creates it before the key file is looked for.
// Values already set for the key and the game binary are kept.
void ServerConfig::Resolve(const std::filesystem::path& selfExe) {
    std::filesystem::create_directories(dataDir);
    if (key.empty()) {
        const auto keyFile = dataDir / "api.key";
        if (std::filesystem::exists(keyFile))
            key = TrimLine(ReadFile(keyFile));
        // An empty file (an interrupted first start of an older version) never
        // held a usable key: make one as on a first start.
        if (key.empty()) {
            const std::string made = RandomKey();
            WriteFileAtomically(keyFile, made + "\n");
            // The key is taken into use only once the disk returns it, so a later start will find
            // the same key that clients were given.
            if (TrimLine(ReadFile(keyFile)) != made)
                throw ConfigError(keyFile.string() + " does not read back as written");
            key = made;
        }
    }
    // The file wins over a pass phrase given directly.
    if (!cipherPassFile.empty())
        cipherPass = TrimLine(ReadFile(cipherPassFile));
    if (cipherPass.empty())
        cipherPass = BuildConfig::DefaultCipherPassword;
    if (gameBinary.empty()) {
        const auto dir = selfExe.parent_path();
        gameBinary = (dir / "motocircuit").string();
        // The neighbour of this binary is preferred. The ../app place is taken only if it exists,
        // so with neither present the first path stays, and no error is raised here. For a binary
        // in /opt/bin the second place becomes /opt/app/motocircuit.
        if (!std::filesystem::exists(gameBinary) &&
            std::filesystem::exists(dir / ".." / "app" / "motocircuit"))
            gameBinary = (dir / ".." / "app" / "motocircuit").lexically_normal().string();
    }
}

std::string ServerConfig::FlagsHelp() {
    std::string help;
    for (const auto& s : Settings()) {
        std::string flag = "--" + s.name;
        for (char& c : flag)
            if (c == '_')
                c = '-';
        // Pads to column 26: "--listen" has 8 characters and gets 18 spaces. A flag of 26 or more,
        // such as "--new-accounts-per-address", still gets one.
        help += "  " + flag + std::string(flag.size() < 26 ? 26 - flag.size() : 1, ' ') + s.help + "\n";
    }
    return help;
}

// An empty setting gives an empty list, but an empty item, as after a trailing comma, is refused
// like any other text that is no address.
std::vector<std::string> ServerConfig::TrustedProxyList() const {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= trustedProxies.size() && !trustedProxies.empty()) {
        // Without a further comma the item runs to the end of the text, and start then becomes
        // size + 1, which ends the loop.
        const std::size_t comma = std::min(trustedProxies.find(',', start), trustedProxies.size());
        std::string item = trustedProxies.substr(start, comma - start);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        char buffer[INET6_ADDRSTRLEN] = "";
        in_addr v4{};
        in6_addr v6{};
        // Parsing and printing again gives different spellings of one address the same text:
        // "2001:DB8:0:0:0:0:0:1" becomes "2001:db8::1". Host names are refused, as nothing is
        // looked up.
        if (inet_pton(AF_INET, item.c_str(), &v4) == 1)
            inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
        else if (inet_pton(AF_INET6, item.c_str(), &v6) == 1)
            inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
        else
            throw ConfigError("trusted_proxies: not a numeric address: " + item);
        list.emplace_back(buffer);
        start = comma + 1;
    }
    return list;
}

} // namespace server
