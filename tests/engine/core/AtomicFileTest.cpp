/*
 * Checks that WriteFileAtomically replaces a file as a whole by way of a temporary file and a
 * final rename, and that the temporary is gone after success and after failure.
 */
#include "engine/core/AtomicFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace engine {
namespace {

TEST(AtomicFileTest, ReplacesWholeContentAndLeavesNoTemporary) {
    test_support::TempFolder temp;
    const auto file = temp / "sub" / "data.bin";
    // Shorter contents follow longer ones, so leftover bytes would show. The last string needs its
    // explicit length, or it would end at the zero byte.
    const std::string contents[] = {std::string(100000, 'a'), "short", "", std::string("\0\xff", 2)};
    for (const std::string& content : contents) {
        WriteFileAtomically(file, content);
        EXPECT_EQ(test_support::ReadFile(file), content);
        EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(file)));
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The file may be read and written by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileTest, FailedRenameThrowsAndLeavesNoTemporary) {
    test_support::TempFolder temp;
    const auto file = temp / "data.bin";
    WriteFileAtomically(file, "old");
    // A folder in the way of the rename makes the last step fail.
    std::filesystem::remove(file);
    // A rename cannot put a file in place of a folder.
    std::filesystem::create_directories(file / "occupied");
    EXPECT_THROW(WriteFileAtomically(file, "new"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(file / "occupied"));
    EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(file)));
}

} // namespace
} // namespace engine
