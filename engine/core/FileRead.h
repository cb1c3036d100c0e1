// Whole-file reads of the game's own files (cached downloads, device copies).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The bytes of `file`; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

} // namespace engine
