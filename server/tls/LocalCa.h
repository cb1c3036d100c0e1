// A local certificate authority for servers run without a configured
// certificate: on first use it makes a CA and a server certificate for
// "localhost", 127.0.0.1 and ::1, signed by that CA, in DIR/tls/ (ca.pem,
// server.pem, server.key). Clients trust ca.pem. The CA's private key is
// not kept, so nothing else can ever be signed with it.
#pragma once

#include <filesystem>
#include <string>

namespace server {

struct TlsFiles {
    std::filesystem::path ca, cert, key;
};

class LocalCa {
public:
    // The files in `tlsDir`, made first when any of them is missing.
    static TlsFiles Ensure(const std::filesystem::path& tlsDir);
};

std::string ReadTextFile(const std::filesystem::path& path); // throws std::runtime_error

} // namespace server
