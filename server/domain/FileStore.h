// The files folder served under "files/{name}": the game database, the
// dictionaries, the events file and its pictures. Only plain names are
// served (no folders, no hidden files, no links), so no request can reach
// outside the folder. Each file's version marker is a hash of its content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class FileStore {
public:
    static constexpr std::size_t MaxNameLength = 128;
    static constexpr std::uintmax_t MaxFileBytes = 32u << 20;

    explicit FileStore(std::filesystem::path folder);

    // Letters, digits, ".", "_" and "-", 1 to 128 characters, not starting with ".".
    static bool IsPlainName(std::string_view name);

    struct File {
        std::shared_ptr<const std::string> content;
        std::string marker; // 32 hex digits of the content's SHA-256
    };
    // The file, or nothing when the name is not plain or no such regular file exists.
    std::optional<File> Get(std::string_view name);

    // Stores `content` under `name` atomically (temporary file, sync, rename).
    // Throws std::invalid_argument for a name that is not plain.
    void Publish(std::string_view name, std::string_view content);

    static std::string Marker(std::string_view content);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    struct Cached {
        std::uint64_t size = 0, mtimeNs = 0, inode = 0;
        File file;
    };
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::unordered_map<std::string, Cached> cache_;
};

} // namespace server
