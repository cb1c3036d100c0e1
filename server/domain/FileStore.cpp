/*
 * Serves files from one folder out of memory and replaces them on disk. Get opens the file on each
 * call and compares its size, modification time and inode with the cached entry, so unchanged
 * content is not read again. Publish leaves the cache alone: the renamed file brings its own inode
 * and time, and the next Get reads it. The mutex guards the cache and is not held while a file is
 * read or hashed.
 */
#include "server/domain/FileStore.h"

#include "server/domain/Secrets.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace server {

FileStore::FileStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
}

bool FileStore::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string FileStore::Marker(std::string_view content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(content.data(), content.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha-256 failed");
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    // The first 16 bytes give 32 hex digits, high half first: a byte of 0x3f becomes "3f".
    for (unsigned int i = 0; i < 16 && i < size; ++i) {
        hex += Digits[digest[i] >> 4];
        hex += Digits[digest[i] & 15];
    }
    return hex;
}

std::optional<FileStore::File> FileStore::Get(std::string_view name) {
    if (!IsPlainName(name))
        return std::nullopt;
    const std::string path = (folder_ / std::string(name)).string();
    // O_NOFOLLOW makes the open fail when the name is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Checked on the open descriptor, so type and size belong to the file that will be read, even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > MaxFileBytes)
        return std::nullopt;
    const std::uint64_t mtimeNs = static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull +
                                  static_cast<std::uint64_t>(st.st_mtim.tv_nsec);
    const std::string key(name);
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end() && it->second.size == static_cast<std::uint64_t>(st.st_size) &&
            it->second.mtimeNs == mtimeNs && it->second.inode == st.st_ino)
            return it->second.file;
    }
    auto content = std::make_shared<std::string>(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    // read may return fewer bytes than asked for. Reaching the end early means the file shrank
    // after fstat, and a partial copy is neither served nor cached.
    while (done < content->size()) {
        const ssize_t n = ::read(fd, content->data() + done, content->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    File file{content, Marker(*content)};
    // Two requests that miss together both read the file, and the later one overwrites the entry.
    std::lock_guard lock(mutex_);
    cache_[key] =
        Cached{static_cast<std::uint64_t>(st.st_size), mtimeNs, static_cast<std::uint64_t>(st.st_ino), file};
    return file;
}

void FileStore::Publish(std::string_view name, std::string_view content) {
    if (!IsPlainName(name))
        throw std::invalid_argument("not a plain file name: " + std::string(name));
    const auto target = folder_ / std::string(name);
    // The leading "." keeps Get from serving the unfinished file, and being in the same folder
    // lets rename replace the target in one step.
    const auto temp = folder_ / (".publish-" + RandomHex(8));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + temp.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string error = std::strerror(errno);
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot publish " + target.string() + ": " + error);
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a
    // failure here is ignored.
    const int dirFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace server
