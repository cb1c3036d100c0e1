// Whole-file writes that survive a crash: after a kill or power loss at any
// moment the target holds either its previous content or the new content,
// never a mix.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Writes `bytes` to "<file>.tmp" in the same folder, syncs it to disk, renames it over `file`
// and syncs the folder. Creates the folder when missing. New files get mode 0600 (these are
// the player's own data). Throws std::runtime_error naming the file on any failure, after
// removing the temporary file.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The temporary name used by WriteFileAtomically: "<file>.tmp".
std::filesystem::path AtomicTempPath(const std::filesystem::path& file);

} // namespace engine
