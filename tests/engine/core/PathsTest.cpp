/*
 * Checks how the persistent data folder is chosen: by an explicit override, else from environment
 * variables, else under the home folder. ScopedEnv puts one variable into a known state and
 * restores it on scope exit, so the cases do not leak into each other. The override is static
 * state in Paths, so the test that sets it also clears it.
 */
#include "engine/core/Paths.h"

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace engine {
namespace {

// Sets or unsets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may stop
        // being valid once the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PathsTest, DefaultFollowsTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* expected;
    };
    // An empty variable counts as unset, and a relative XDG_DATA_HOME is passed over:
    // "relative/xdg" gives the folder under HOME.
    const Case cases[] = {
        {"/srv/mc-data", "/xdg", "/srv/mc-data"},
        {"", "/xdg", "/xdg/motocircuit"},
        {nullptr, "/xdg", "/xdg/motocircuit"},
        {nullptr, "relative/xdg", "/home/rider/.local/share/motocircuit"},
        {nullptr, nullptr, "/home/rider/.local/share/motocircuit"},
    };
    ScopedEnv home("HOME", "/home/rider");
    for (const Case& c : cases) {
        ScopedEnv dataDir("MOTOCIRCUIT_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Paths::DefaultPersistentDataPath(), std::filesystem::path(c.expected))
            << (c.dataDir ? c.dataDir : "(unset)") << " / " << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PathsTest, OverrideWinsAndFoldersAreCreated) {
    test_support::TempFolder temp;
    ScopedEnv dataDir("MOTOCIRCUIT_DATA_DIR", (temp / "from-env").c_str());

    EXPECT_EQ(Paths::PersistentDataPath(), temp / "from-env");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "from-env"));

    Paths::SetPersistentDataPath(temp / "override" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "override" / "nested"));
    EXPECT_EQ(Paths::PersistentDataPath(), temp / "override" / "nested");
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), temp / "from-env");

    // An empty path removes the override, and the environment decides again.
    Paths::SetPersistentDataPath({});
    EXPECT_EQ(Paths::PersistentDataPath(), temp / "from-env");
}

} // namespace
} // namespace engine
