// motocircuit cipher encrypt|decrypt --pass-file FILE: the storage cipher as
// a filter from standard input to standard output, for inspecting and fixing
// stored values. The pass phrase only comes from a file, so it never shows in
// a process list or a shell history, and it is never printed.
#include "game/cli/Command.h"

#include "common/Cipher.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <istream>
#include <iterator>
#include <ostream>

namespace {

constexpr const char* Usage =
    "usage: motocircuit cipher encrypt --pass-file FILE < plain > enciphered\n"
    "       motocircuit cipher decrypt --pass-file FILE < enciphered > plain\n"
    "encrypt reads all of standard input and prints its enciphered Base64 text and a newline;\n"
    "decrypt reads an enciphered text (trailing whitespace allowed) and prints the plain text exactly.\n"
    "The pass phrase is the content of FILE without one trailing newline.\n";

int BadUsage(CommandIO& io, const std::string& message) {
    io.err << "cipher: " << message << "\n" << Usage;
    return ExitCode::Error;
}

// Wipes the pass phrase when the command ends, whichever way.
struct Secret {
    std::string text;
    ~Secret() { OPENSSL_cleanse(text.data(), text.size()); }
};

// stdio rather than a stream: it reports a read error (a folder, a broken
// pipe) instead of an empty content. Works with pipes such as "<(...)".
bool ReadPassFile(const std::string& path, Secret& secret) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        secret.text.append(buffer, n);
    }
    OPENSSL_cleanse(buffer, sizeof(buffer));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return false;
    }
    if (secret.text.ends_with("\r\n")) {
        secret.text.resize(secret.text.size() - 2);
    } else if (secret.text.ends_with('\n')) {
        secret.text.pop_back();
    }
    return true;
}

} // namespace

int RunCipherCommand(const CommandArgs& args, CommandIO io) {
    std::string action;
    std::string passFile;
    bool havePassFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        }
        if (word == "--pass-file") {
            if (i + 1 >= args.size()) {
                return BadUsage(io, "--pass-file needs a file name");
            }
            passFile = args[++i];
            havePassFile = true;
        } else if ((word == "encrypt" || word == "decrypt") && action.empty()) {
            action = word;
        } else {
            // Not echoed: a misplaced word may be the pass phrase itself.
            return BadUsage(io, "unexpected argument #" + std::to_string(i + 1) +
                                    " (the pass phrase is only read from --pass-file)");
        }
    }
    if (action.empty()) {
        return BadUsage(io, "missing action (encrypt or decrypt)");
    }
    if (!havePassFile) {
        return BadUsage(io, "missing --pass-file FILE");
    }
    Secret pass;
    if (!ReadPassFile(passFile, pass)) {
        io.err << "cipher: cannot read the pass file \"" << passFile << "\"\n";
        return ExitCode::Error;
    }
    if (pass.text.empty()) {
        io.err << "cipher: the pass file \"" << passFile << "\" is empty\n";
        return ExitCode::Error;
    }

    std::string input((std::istreambuf_iterator<char>(io.in)), std::istreambuf_iterator<char>());
    if (action == "encrypt") {
        io.out << common::Cipher::Encrypt(input, pass.text) << "\n";
        return ExitCode::Ok;
    }
    const std::size_t end = input.find_last_not_of(" \t\r\n");
    input.resize(end == std::string::npos ? 0 : end + 1);
    try {
        io.out << common::Cipher::Decrypt(input, pass.text);
    } catch (const common::CipherError& e) {
        io.err << "cipher: input does not decipher with this pass phrase (" << e.what() << ")\n";
        return ExitCode::Error;
    }
    return ExitCode::Ok;
}
