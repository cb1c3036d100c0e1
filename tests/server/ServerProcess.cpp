#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace servertest {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mc-server-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

ServerProcess::ServerProcess(std::vector<std::string> extra, std::filesystem::path dataDir)
    : dir_(std::move(dataDir)), extra_(std::move(extra)) {
    if (dir_.empty()) {
        dir_ = MakeTempDir();
        ownDir_ = true;
    }
    Start();
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0)
        Kill(SIGTERM);
    if (ownDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

void ServerProcess::Start() {
    std::filesystem::remove(dir_ / "listen.txt");
    std::vector<std::string> args = {
        MC_SERVER_BINARY, "serve", "--data", dir_.string(),  "--listen",
        "127.0.0.1:0",    "--key", Key,      "--access-log", (dir_ / "access.log").string()};
    args.insert(args.end(), extra_.begin(), extra_.end());
    const std::string errFile = (dir_ / "server.err").string();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (FILE* f = std::fopen(errFile.c_str(), "a")) {
            ::dup2(fileno(f), STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    // Wait (bounded) for the server to say where it listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(dir_ / "listen.txt");
        std::string line;
        if (in && std::getline(in, line) && !line.empty()) {
            address_ = line;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the server exited at start; see " + errFile);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the server did not start in time");
}

void ServerProcess::Kill(int signal) {
    if (pid_ <= 0)
        return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A clean stop exits 0; sanitizer reports and leaks make it fail.
    if (signal == SIGTERM && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::ifstream err(dir_ / "server.err");
        const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        ADD_FAILURE() << "the server did not stop cleanly (status " << status << "):\n" << text;
    }
}

std::pair<int, std::string> ServerProcess::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {MC_SERVER_BINARY, "admin", "--data", dir_.string()};
    // The store and the shared folders of the server go to its admin commands too.
    for (std::size_t i = 0; i + 1 < extra_.size(); ++i)
        if (extra_[i] == "--store" || extra_[i] == "--redis" || extra_[i] == "--files-dir")
            all.insert(all.end(), {extra_[i], extra_[i + 1]});
    all.insert(all.end(), args.begin(), args.end());
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    const int pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

} // namespace

Client::Client(const ServerProcess& server) : server_(server), curl_(curl_easy_init()) {}

Client::~Client() {
    curl_easy_cleanup(curl_);
}

std::string Client::ApiPath(const std::string& path, const std::string& query, bool withKey) const {
    std::string url = std::string("/api/") + Project + "/" + path + "?";
    if (withKey)
        url += std::string("p=") + Key;
    if (!query.empty())
        url += "&" + query;
    return url;
}

Reply Client::Get(const std::string& path, const std::string& query) {
    return Raw("GET", ApiPath(path, query));
}

Reply Client::Put(const std::string& path, const std::string& body, const std::string& query) {
    return Raw("PUT", ApiPath(path, query), body, {"Content-Type: application/json"});
}

Reply Client::Raw(const std::string& method, const std::string& rawPath, const std::string& body,
                  const std::vector<std::string>& headers) {
    Reply reply;
    const std::string url = "https://" + server_.Address() + rawPath;
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl_, CURLOPT_CAINFO, (server_.Dir() / "tls" / "ca.pem").c_str());
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply.body);
    curl_slist* list = nullptr;
    for (const auto& h : headers)
        list = curl_slist_append(list, h.c_str());
    bool expect = false;
    for (const auto& h : headers)
        expect = expect || h.rfind("Expect:", 0) == 0;
    if (!expect)
        list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, list);
    if (method == "GET") {
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    const CURLcode rc = curl_easy_perform(curl_);
    if (rc == CURLE_OK)
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply.status);
    else
        reply.body = curl_easy_strerror(rc);
    curl_slist_free_all(list);
    return reply;
}

std::string JsonField(const std::string& json, const std::string& key) {
    const auto j = nlohmann::json::parse(json);
    const auto& v = j.at(key);
    return v.is_string() ? v.get<std::string>() : v.dump();
}

} // namespace servertest
