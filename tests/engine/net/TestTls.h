// Test support for everything that talks HTTPS: a certificate authority made
// at test time, and a small TLS server on loopback that answers each request
// as a script says (a status and body, after a delay, or not at all).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

namespace nettest {

struct TlsIdentity {
    std::string certPem;
    std::string keyPem;
};

// A throw-away certificate authority (EC P-256, valid for a day).
class TestCA {
public:
    explicit TestCA(const std::string& commonName = "Moto Circuit Test CA");
    ~TestCA();
    TestCA(const TestCA&) = delete;
    TestCA& operator=(const TestCA&) = delete;

    const std::string& certPem() const { return m_certPem; }
    // A server certificate for these names and addresses, signed by this authority.
    TlsIdentity Issue(const std::vector<std::string>& dnsNames,
                      const std::vector<std::string>& ipAddresses) const;
    // The usual loopback server: "localhost" and 127.0.0.1.
    TlsIdentity IssueLoopback() const { return Issue({"localhost"}, {"127.0.0.1"}); }
    void WriteCertFile(const std::filesystem::path& file) const;

private:
    void* m_key = nullptr;  // EVP_PKEY*
    void* m_cert = nullptr; // X509*
    std::string m_certPem;
};

// A self-signed loopback certificate that no test authority vouches for.
TlsIdentity SelfSignedLoopback();

struct ReceivedRequest {
    std::string method;
    std::string path;                             // without the query
    std::map<std::string, std::string> arguments; // query arguments, decoded
    std::map<std::string, std::string> headers;   // names in lower case
    std::string body;
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    double delaySeconds = 0; // wait before answering
    bool silent = false;     // never answer (until the server stops)
};

class ScriptedTlsServer {
public:
    using Script = std::function<ScriptedAnswer(const ReceivedRequest&)>;

    // Listens on 127.0.0.1 on a free port. Throws std::runtime_error when it cannot start.
    ScriptedTlsServer(const TlsIdentity& identity, Script script);
    ~ScriptedTlsServer();
    ScriptedTlsServer(const ScriptedTlsServer&) = delete;
    ScriptedTlsServer& operator=(const ScriptedTlsServer&) = delete;

    std::uint16_t port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Every request received so far, in arrival order.
    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;
    void SetScript(Script script);

    // Used by the request handler.
    ScriptedAnswer Record(const ReceivedRequest& request);
    void WaitFor(double seconds, bool forever);

private:
    TlsIdentity m_identity;
    Script m_script;
    void* m_daemon = nullptr;
    std::uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<ReceivedRequest> m_requests;
};

// A loopback port with nothing listening on it.
std::uint16_t ClosedLoopbackPort();

// Polls `client` (and waits for network activity in between) until `done` is true or
// `maxSeconds` of real time have passed; returns done().
bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done, double maxSeconds);

} // namespace nettest
