// The settings of `motocircuit-server serve`: read from a JSON config file
// (one flat object), each one also a command-line flag ("--name-with-dashes
// VALUE"; flags win over the file). Unknown settings are refused, so a typo
// cannot silently leave a default in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes `content` to `path` so that readers see the old file or the whole
// new one, never a part: a temporary file in the same folder, synced, then
// renamed over `path`. Throws ConfigError naming the path and the reason
// (a full disk, a read-only file system); nothing is left behind then.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& content, unsigned mode = 0600);

struct ServerConfig {
    std::filesystem::path dataDir;         // --data: the store, tls/, files/
    std::string listen = "127.0.0.1:8443"; // ADDR:PORT; port 0 picks a free one
    std::string project = "motocircuit";   // the project name in every path
    std::string key;                       // the query key "p"; empty: made once in DIR/api.key
    std::string cipherPass;                // storage cipher pass phrase (default: the build's)
    std::string cipherPassFile;            // read the pass phrase from this file instead
    std::string publicAddress;             // the address the refresh endpoint hands out; empty: listen
    std::string cert;                      // PEM server certificate (chain); empty: DIR/tls/
    std::string certKey;                   // PEM private key of `cert`
    int threads = 0;                       // request threads; 0: one per CPU (at least 4)
    int writeThreads = 64;                 // requests waiting for a commit at most (they share commits)
    int commitBatch = 128;                 // requests one commit may hold at most
    int journalMb = 256;                   // journal size (MiB) at which it starts over from its beginning
    int checkpointIntervalMs = 0;          // least pause between two background checkpoint passes
    int maxConnections = 16384;            // the server raises its open-file limit to fit
    int perIpConnections = 128;            // per address, an IPv6 /64 counting as one
    int connectionTimeoutS = 30;
    int requestTimeoutS = 15; // the TLS handshake and a whole request, headers and body
    int maxBodyBytes = 64 * 1024;
    int maxHeaders = 64;
    int maxHeaderBytes = 8192; // one header's name plus value
    int maxUrlBytes = 2048;
    int inviteGold = 100;           // credited to the inviter for each redeemed invite
    int inviteMinRaces = 1;         // race reports a redeemer needs before an invite credits
    int newAccountsPerAddress = 60; // new accounts per address (IPv6 /64) per window, kept in the store
    int newAccountWindowS = 600;
    int maxNewAccountBytes = 16384; // a new player's whole document is about 1-2 KiB
    int restoreAttempts = 10;       // per account number and per address, per window
    int inviteAttempts = 10;
    int attemptWindowS = 600;
    int leaderboardMax = 100;    // rows a leaderboard answer may hold
    int maxProfileKeys = 256;    // document keys one account may hold
    std::string gameBinary;      // `motocircuit` for checking database documents; empty: next to this binary
    std::string accessLog = "-"; // "-" standard error, "off", or a file path
    std::string store;           // "sqlite:PATH" or "postgresql://..."; empty: sqlite:DIR/motocircuit.db
    int storeConnections = 32;   // PostgreSQL connections of this process at most
    std::string redis;           // "redis://HOST:PORT" (a cluster: any of its nodes); empty: in memory
    std::string filesDir;        // published files; empty: DIR/files
    std::string trustedProxies;  // comma-separated addresses of fronts whose X-Real-IP is believed

    // trustedProxies as canonical addresses; throws ConfigError for one that is not an address.
    std::vector<std::string> TrustedProxyList() const;

    // Where the counts of the published database are kept: the data folder, or beside
    // shared files (a hidden folder there, which is never served) so every node reads them.
    std::filesystem::path CountsDir() const { return filesDir.empty() ? dataDir : FilesDir() / ".counts"; }
    // The folder of the published files.
    std::filesystem::path FilesDir() const {
        return filesDir.empty() ? dataDir / "files" : std::filesystem::path(filesDir);
    }

    // Applies a JSON config file, then the flags of `args` (which must hold
    // only settings and --config/--data). Throws ConfigError.
    static ServerConfig FromArgs(const std::vector<std::string>& args);

    // Fills what depends on the data folder and the binary: the key file,
    // the pass phrase, the public address, the game binary's path.
    void Resolve(const std::filesystem::path& selfExe);

    // "--name VALUE" lines for the usage text.
    static std::string FlagsHelp();

    std::string ListenHost() const;
    int ListenPort() const;
};

} // namespace server
