/*
 * Chooses the folder for persistent data and tries to create it. A folder given to
 * SetPersistentDataPath wins; otherwise each request works the default out again from the
 * environment, falling back to the home directory. A failed creation is only logged, and the path
 * is still returned.
 */
#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// An empty path means no override is set.
std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

// A variable that is set but empty counts as unset, so callers move on to their next choice.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    // Services and some sandboxes run without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

void EnsureFolder(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        Log::Error("Cannot create the data folder " + dir.string() + ": " + error.message());
}

} // namespace

std::filesystem::path Paths::PersistentDataPath() {
    std::filesystem::path dir = Override().empty() ? DefaultPersistentDataPath() : Override();
    EnsureFolder(dir);
    return dir;
}

void Paths::SetPersistentDataPath(const std::filesystem::path& dir) {
    // Passing an empty path removes the override and brings the default back.
    Override() = dir;
    if (!dir.empty())
        EnsureFolder(dir);
}

std::filesystem::path Paths::DefaultPersistentDataPath() {
    // Taken exactly as given, with no subfolder added, unlike the choices below.
    if (const char* dir = NonEmptyEnv("MOTOCIRCUIT_DATA_DIR"))
        return dir;
    // The base-directory convention says a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "motocircuit";
    return HomeDir() / ".local" / "share" / "motocircuit";
}

} // namespace engine
