#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step, int error) {
    throw std::runtime_error("Cannot write " + file.string() + " (" + step + "): " + std::strerror(error));
}

// Closes the descriptor on every path out, including exceptions.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int Release() { return std::exchange(fd, -1); }
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(file, "write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        Fail(file, "open folder", errno);
    // Without this the rename itself may be lost on power failure.
    if (::fsync(dir.fd) != 0)
        Fail(file, "sync folder", errno);
}

} // namespace

std::filesystem::path AtomicTempPath(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::filesystem::path temp = AtomicTempPath(file);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored); // a failure shows up at open below
    try {
        // O_TRUNC: a temporary left by an earlier crash is simply overwritten.
        Fd out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
        if (out.fd < 0)
            Fail(file, "open", errno);
        WriteAll(out.fd, bytes, file);
        // The data must be on disk before the rename makes it the file, or a power loss
        // could leave the new name pointing at an empty file.
        if (::fsync(out.fd) != 0)
            Fail(file, "sync", errno);
        if (::close(out.Release()) != 0)
            Fail(file, "close", errno);
        if (::rename(temp.c_str(), file.c_str()) != 0)
            Fail(file, "rename", errno);
    } catch (...) {
        std::filesystem::remove(temp, ignored);
        throw;
    }
    SyncFolder(folder, file);
}

} // namespace engine
