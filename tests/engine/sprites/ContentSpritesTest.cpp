// The game's own sprites (content/ui/sprites): the atlas builds, and holds every name the game
// and its dictionaries use. content/ui/sprites/names.txt is the list other content checks read.
#include "engine/sprites/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace engine;

namespace {

const std::string SpriteDir = std::string(MC_SOURCE_DIR) + "/content/ui/sprites";

std::vector<std::string> NameList() {
    std::ifstream in(SpriteDir + "/names.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

std::shared_ptr<SpriteAtlas> ContentAtlas() {
    static std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::BuildFromSvgFolder(SpriteDir);
    return atlas;
}

// The sprite names a dictionary gives as the values of spr_player and spr_opp.
std::vector<std::string> DictionarySprites(const std::string& file) {
    std::ifstream in(std::string(MC_SOURCE_DIR) + "/content/lang/" + file);
    std::string line;
    std::getline(in, line); // StTexts
    std::getline(in, line); // DyTexts
    std::vector<std::string> out;
    for (const auto& entry : nlohmann::json::parse(line)) {
        const std::string name = entry.at("Name").get<std::string>();
        if (name == "%spr_player%" || name == "%spr_opp%")
            out.push_back(entry.at("Value").get<std::string>());
    }
    return out;
}

} // namespace

TEST(ContentSprites, AtlasHoldsExactlyTheListedNames) {
    const auto names = NameList();
    ASSERT_GT(names.size(), 100u);
    const auto atlas = ContentAtlas();
    const auto built = atlas->Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(built.begin(), built.end()));
    for (const auto& name : names) {
        const SpriteFrame* f = atlas->Find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_GT(f->w, 0) << name;
        EXPECT_GT(f->h, 0) << name;
    }
    // Small enough for the texture size every OpenGL ES 3 device supports.
    EXPECT_LE(atlas->width(), 2048);
    EXPECT_LE(atlas->height(), 2048);
}

TEST(ContentSprites, EveryNameTheGameAsksForExists) {
    std::vector<std::string> wanted = {
        "Traffic Red",    "Traffic Yellow", "Traffic Green",  "Sign NoEntry",     "Sign Sharp Turn",
        "Sign Mild Turn", "icon Shop",      "icon Garage",    "icon Leaderboard", "icon Race",
        "icon Display",   "icon Control",   "icon Sound",     "icon Engine Oil",  "icon Tyre",
        "icon spinwheel", "icon Gold (0)",  "icon Bike (-1)", "Mission (-1)",
    };
    for (int n = 1; n <= 29; ++n)
        wanted.push_back("RPM (" + std::to_string(n) + ")");
    for (int n = 0; n <= 12; ++n) // SprNo of every bike of the built-in database
        wanted.push_back("icon Bike (" + std::to_string(n) + ")");
    for (int n = 1; n <= 8; ++n) // SceneNo of every mission
        wanted.push_back("Mission (" + std::to_string(n) + ")");
    for (int n = 0; n <= 4; ++n) // one per exchange offer
        wanted.push_back("icon Oil (" + std::to_string(n) + ")");
    for (const char* cls : {"C", "B", "A", "S", "SS"})
        for (const char* kind : {"Color", "BW"})
            wanted.push_back(std::string("Class ") + cls + " " + kind);
    for (const char* dic : {"Dicen.txt", "Dicfa.txt"}) {
        const auto sprites = DictionarySprites(dic);
        EXPECT_EQ(sprites.size(), 2u) << dic;
        wanted.insert(wanted.end(), sprites.begin(), sprites.end());
    }
    const auto atlas = ContentAtlas();
    for (const auto& name : wanted)
        EXPECT_NE(atlas->Find(name), nullptr) << name;
}

TEST(ContentSprites, SlicedFramesHaveAMiddle) {
    const auto atlas = ContentAtlas();
    int sliced = 0;
    for (const auto& name : atlas->Names()) {
        const SpriteFrame* f = atlas->Find(name);
        if (f->borderLeft + f->borderRight + f->borderTop + f->borderBottom == 0)
            continue;
        ++sliced;
        EXPECT_LT(f->borderLeft + f->borderRight, f->w) << name;
        EXPECT_LT(f->borderTop + f->borderBottom, f->h) << name;
    }
    EXPECT_GT(sliced, 10);
    for (const char* name : {"Panel", "Button Normal", "Button Hover", "Button Pressed", "Button Disabled"})
        EXPECT_GT(atlas->Find(name)->borderLeft, 0) << name;
}

TEST(ContentSprites, DefaultAtlasFindsTheContentFolder) {
    // The test runs from the build tree inside the source tree, as a developer's game does.
    EXPECT_FALSE(SpriteAtlas::DefaultFolder().empty());
    const auto atlas = SpriteAtlas::Default();
    EXPECT_EQ(atlas, SpriteAtlas::Default()); // built once
    EXPECT_NE(atlas->Find("Traffic Green"), nullptr);
}
