/*
 * Builds short-lived certificates with OpenSSL and serves them from a libmicrohttpd TLS daemon on
 * loopback, so client code can be tried against real handshakes. Certificates and keys leave here
 * as PEM text, which the server hands to the daemon. Each connection runs on its own daemon
 * thread: the handler gathers a request, records it, runs the script on it and sends, delays or
 * withholds the answer. Those threads share the script, the request list and the stop flag with
 * the test thread under one mutex. Setup failures are thrown as std::runtime_error.
 */
#include "TestTls.h"

#include "engine/net/HttpClient.h"

#include <microhttpd.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace nettest {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("test TLS: " + what);
}

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        Fail("key generation failed");
    return key;
}

// Writes the key unencrypted, since no cipher or passphrase is passed.
std::string KeyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // The data pointer refers to the BIO's own buffer, so the text must be copied before BIO_free.
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string CertPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

// The value uses OpenSSL's configuration syntax, such as "critical,CA:TRUE". The context carries
// the subject certificate because "hash" is computed from its public key, so MakeCert sets the key
// before adding extensions.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        Fail("bad extension " + value);
    // X509_add_ext stores a duplicate at the end of the list, so the local extension is still ours
    // to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by `issuerKey` (itself when issuer is null).
X509* MakeCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCA,
               const std::string& altNames) {
    static long serial = 1000;
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    // The counter is shared by all issuers, so one authority never repeats a serial number; the
    // first certificate gets 1001.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    // Validity starts an hour in the past, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    // This is the certificate's own name object, so adding the entry edits the certificate
    // directly. It must be filled before a self-signed certificate copies it as issuer.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (isCA) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        if (!altNames.empty())
            AddExtension(cert, signer, NID_subject_alt_name, altNames);
    }
    // The signature covers all the fields above, so signing comes last. The caller owns the
    // returned certificate.
    if (!X509_sign(cert, issuerKey, EVP_sha256()))
        Fail("signing failed");
    return cert;
}

std::string AltNames(const std::vector<std::string>& dns, const std::vector<std::string>& ips) {
    std::string out;
    for (const auto& d : dns)
        out += (out.empty() ? "" : ",") + std::string("DNS:") + d;
    for (const auto& ip : ips)
        out += (out.empty() ? "" : ",") + std::string("IP:") + ip;
    return out;
}

} // namespace

// With no issuer and its own key as signer, the authority's certificate is self-signed. Both
// objects stay owned until the destructor because Issue signs with them.
TestCA::TestCA(const std::string& commonName) {
    EVP_PKEY* key = NewKey();
    X509* cert = MakeCert(key, commonName, nullptr, key, true, "");
    m_key = key;
    m_cert = cert;
    m_certPem = CertPem(cert);
}

TestCA::~TestCA() {
    X509_free(static_cast<X509*>(m_cert));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

// The new key belongs to the server certificate, while the authority's key only signs. The first
// DNS name becomes the common name, or "server" when there is none.
TlsIdentity TestCA::Issue(const std::vector<std::string>& dnsNames,
                          const std::vector<std::string>& ipAddresses) const {
    EVP_PKEY* key = NewKey();
    X509* cert = MakeCert(key, dnsNames.empty() ? "server" : dnsNames.front(), static_cast<X509*>(m_cert),
                          static_cast<EVP_PKEY*>(m_key), false, AltNames(dnsNames, ipAddresses));
    TlsIdentity identity{CertPem(cert), KeyPem(key)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return identity;
}

void TestCA::WriteCertFile(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    out << m_certPem;
    // A failed open also leaves the stream in a failed state, so this one test covers it as well.
    if (!out)
        Fail("cannot write " + file.string());
}

// Carries the same names as IssueLoopback, so a client that refuses it does so over the missing
// trust, not the host name.
TlsIdentity SelfSignedLoopback() {
    EVP_PKEY* key = NewKey();
    X509* cert = MakeCert(key, "localhost", nullptr, key, false, AltNames({"localhost"}, {"127.0.0.1"}));
    TlsIdentity identity{CertPem(cert), KeyPem(key)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return identity;
}

namespace {

// A query argument without "=" arrives with a null value and is stored as empty. A repeated name
// keeps its last value, and MHD_YES continues the iteration.
MHD_Result CollectValue(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* map = static_cast<std::map<std::string, std::string>*>(cls);
    std::string name = key ? key : "";
    (*map)[name] = value ? value : "";
    return MHD_YES;
}

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* map = static_cast<std::map<std::string, std::string>*>(cls);
    std::string name = key ? key : "";
    // HTTP header names ignore case, so "Content-Type" is stored as "content-type". The unsigned
    // char parameter keeps bytes above 127 within the range tolower accepts.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    (*map)[name] = value ? value : "";
    return MHD_YES;
}

// The daemon calls this several times per request: first with a null state, then for each piece of
// body, and finally with an upload size of zero. The answer is made only in that last call.
MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char* uploadData, size_t* uploadSize, void** state) {
    auto* server = static_cast<ScriptedTlsServer*>(cls);
    if (!*state) {
        auto* request = new ReceivedRequest;
        request->method = method;
        request->path = url;
        *state = request;
        return MHD_YES;
    }
    auto* request = static_cast<ReceivedRequest*>(*state);
    // Setting the size to zero tells the daemon that the whole piece was consumed.
    if (*uploadSize) {
        request->body.append(uploadData, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectValue, &request->arguments);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &request->headers);
    // Recording precedes any waiting, so a test can see a request counted while its answer is
    // still held back.
    const ScriptedAnswer answer = server->Record(*request);
    if (answer.silent) {
        // Blocks this connection's thread until the server stops; MHD_NO then closes the
        // connection without a response.
        server->WaitFor(0, true);
        return MHD_NO;
    }
    if (answer.delaySeconds > 0)
        server->WaitFor(answer.delaySeconds, false);
    // The answer is a local that dies on return, possibly before the body is sent, so the daemon
    // needs its own copy.
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // Drops only our reference; a queued response is kept alive by the connection.
    MHD_destroy_response(response);
    return queued;
}

// Runs when a request ends, whether answered or aborted, and frees what the first Handle call
// allocated.
void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<ReceivedRequest*>(*state);
    *state = nullptr;
}

} // namespace

ScriptedTlsServer::ScriptedTlsServer(const TlsIdentity& identity, Script script)
    : m_identity(identity), m_script(std::move(script)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system choose a free port, which is read back from the daemon below.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_TLS, 0, nullptr, nullptr,
        &Handle, this, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_HTTPS_MEM_KEY, m_identity.keyPem.c_str(),
        MHD_OPTION_HTTPS_MEM_CERT, m_identity.certPem.c_str(), MHD_OPTION_NOTIFY_COMPLETED, &Completed,
        nullptr, MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_END);
    if (!daemon)
        Fail("the server did not start");
    m_daemon = daemon;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_port = info ? info->port : 0;
    if (!m_port)
        Fail("no port");
}

ScriptedTlsServer::~ScriptedTlsServer() {
    {
        // The flag is set under the mutex so that a waiter between its check and its sleep cannot
        // miss the wake-up. This must precede MHD_stop_daemon, which joins the connection threads
        // and would otherwise hang on a silent answer.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    MHD_stop_daemon(static_cast<MHD_Daemon*>(m_daemon));
}

std::vector<ReceivedRequest> ScriptedTlsServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t ScriptedTlsServer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void ScriptedTlsServer::SetScript(Script script) {
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

ScriptedAnswer ScriptedTlsServer::Record(const ReceivedRequest& request) {
    Script script;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // The script is copied and run outside the lock, so it may call requests() or SetScript()
        // without deadlock, and a slow one does not hold up other connections. An empty script
        // answers 200 with no body.
        script = m_script;
    }
    return script ? script(request) : ScriptedAnswer{};
}

// Waiting releases the mutex, so other connections can still record requests. A stop ends either
// kind of wait early.
void ScriptedTlsServer::WaitFor(double seconds, bool forever) {
    std::unique_lock lock(m_mutex);
    if (forever)
        m_wake.wait(lock, [this] { return m_stopping; });
    else
        m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stopping; });
}

// Binding to port 0 reserves a free port and getsockname reveals it; the socket never listens and
// is closed before returning.
std::uint16_t ClosedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    // Port 0 would make a "closed port" test connect somewhere else entirely.
    if (!bound)
        Fail("no loopback port to close");
    return ntohs(address.sin_port);
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of zero and without polling. A last Poll and Wait may run slightly past the deadline.
bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done, double maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        client.Poll();
        // Tested again so that a result delivered by this Poll returns without another wait.
        if (!done())
            client.Wait(10);
    }
    return true;
}

} // namespace nettest
