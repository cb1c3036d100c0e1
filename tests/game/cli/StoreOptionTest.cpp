// One binary in both regions: `play --store` picks the store record (and with it the region and
// the language) at run time.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Standard output of the game binary with `args` (standard error dropped) and its exit status.
std::pair<int, std::string> Play(const std::string& args) {
    const std::string command = std::string(MC_GAME_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    const int status = pipe ? ::pclose(pipe) : -1;
    return {status, out};
}

} // namespace

TEST(StoreOption, TheStoreChosenAtRunTimeDecidesTheRegionsLanguage) {
    const test_support::TempFolder tmp;
    const struct {
        const char* store;
        const char* rider; // the default player's name in the store's language
    } cases[] = {{"CafeBazaar", "موتورسوار"}, {"Myket", "موتورسوار"}, {"GooglePlay", "Rider"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        const auto [status, out] = Play("--data-dir " + (tmp / std::to_string(++n)).string() +
                                        " play --headless --seconds 4 --store " + c.store);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(std::string("player:   ") + c.rider), std::string::npos) << out;
    }
    for (const char* bad : {"--store Nowhere", "--store AppleStore", "--store"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Play("--data-dir " + (tmp / "bad").string() + " play --headless " + bad).first, 0);
    }
}
