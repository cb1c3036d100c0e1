// Test support: the real motocircuit-server process on 127.0.0.1 with a
// fresh data folder, and a small HTTPS client (libcurl) that trusts the
// server's own CA from DIR/tls/ca.pem.
#pragma once

#include <curl/curl.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace servertest {

inline constexpr const char* Key = "test-key";
inline constexpr const char* Project = "motocircuit";

std::filesystem::path MakeTempDir();

class ServerProcess {
public:
    // Starts `serve --data DIR --listen 127.0.0.1:0 --key test-key` plus `extra`.
    explicit ServerProcess(std::vector<std::string> extra = {}, std::filesystem::path dataDir = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void Start();
    void Kill(int signal); // sends `signal` and reaps the process
    bool Running() const { return pid_ > 0; }

    const std::filesystem::path& Dir() const { return dir_; }
    const std::string& Address() const { return address_; } // 127.0.0.1:PORT

    // Runs `motocircuit-server admin --data DIR args...`; returns exit code and output.
    std::pair<int, std::string> Admin(const std::vector<std::string>& args) const;

private:
    std::filesystem::path dir_;
    std::vector<std::string> extra_;
    std::string address_;
    int pid_ = -1;
    bool ownDir_ = false;
};

struct Reply {
    long status = 0; // 0: no HTTP answer (connection failed or closed)
    std::string body;
};

class Client {
public:
    explicit Client(const ServerProcess& server);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // `path` is below /api/{project}/; the key p is added unless `withKey` is false.
    Reply Get(const std::string& path, const std::string& query = "");
    Reply Put(const std::string& path, const std::string& body, const std::string& query = "");
    // A request with any method, raw path (from the root, sent as is), body and headers.
    Reply Raw(const std::string& method, const std::string& rawPath, const std::string& body = "",
              const std::vector<std::string>& headers = {});

    std::string ApiPath(const std::string& path, const std::string& query = "", bool withKey = true) const;

private:
    const ServerProcess& server_;
    CURL* curl_;
};

// JSON helpers for answers.
std::string JsonField(const std::string& json, const std::string& key);

} // namespace servertest
