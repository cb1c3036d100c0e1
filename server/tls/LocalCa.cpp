#include "server/tls/LocalCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace server {

namespace {

// The free function is a template argument, so the deleter carries no state of its own.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("certificate generation failed: ") + what);
}

Key NewKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Check(key != nullptr, "key");
    return key;
}

// `value` uses OpenSSL's configuration syntax, where a leading "critical," sets the critical flag.
// `issuer` supplies what an authority key identifier is taken from; for a self-signed certificate
// it is `cert` itself.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy (-1 appends it), so `ext` still has to be freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, long days) {
    Cert cert(X509_new());
    Check(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit (0xff becomes 0x7f) lets the serial fit 16 bytes as a positive DER
    // integer, with no extra leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour in the past lets a client whose clock is slightly slow accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    // The name belongs to `cert`: entries added here change the certificate directly, and it must
    // not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("motocircuit-server"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return cert;
}

std::string CertPem(X509* cert) {
    Bio bio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    char* data = nullptr;
    // `data` points into the buffer owned by `bio`, so the bytes are copied out before it is
    // destroyed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string KeyPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // The null cipher gives an unencrypted PEM, which can be loaded without a pass phrase.
    Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void WriteFile(const std::filesystem::path& path, const std::string& text, mode_t mode) {
    // The temporary file lies in the target's directory, so the rename stays on one file system
    // and replaces the target in one step.
    const auto temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ::chmod(temp.c_str(), mode);
        out << text;
        // Buffered text may fail only when it reaches the file; flushing first lets the test below
        // see that, before the rename.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + temp);
    }
    std::filesystem::rename(temp, path);
}

} // namespace

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TlsFiles LocalCa::Ensure(const std::filesystem::path& tlsDir) {
    TlsFiles files{tlsDir / "ca.pem", tlsDir / "server.pem", tlsDir / "server.key"};
    if (std::filesystem::exists(files.ca) && std::filesystem::exists(files.cert) &&
        std::filesystem::exists(files.key))
        return files;
    std::filesystem::create_directories(tlsDir);
    ::chmod(tlsDir.c_str(), 0700);

    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), "motocircuit-server local CA", 3650);
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign CA");

    Key serverKey = NewKey();
    Cert cert = NewCert(serverKey.get(), "localhost", 825);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca.get()));
    AddExtension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    AddExtension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    Check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "sign server certificate");

    // The key first and the CA last: a start interrupted half-way finds a
    // file missing and makes a fresh set.
    WriteFile(files.key, KeyPem(serverKey.get()), 0600);
    WriteFile(files.cert, CertPem(cert.get()), 0600);
    WriteFile(files.ca, CertPem(ca.get()), 0600);
    return files;
}

} // namespace server
