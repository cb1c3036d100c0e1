/*
 * Builds sprite atlases from SVG files written to temporary folders, and checks the pixels, frames
 * and errors that come back. Each atlas test writes its own folder, passes its path to
 * BuildFromSvgFolder, then looks up frames by file name without the extension. Frame positions are
 * not fixed in advance, so pixel checks start from the x and y of the frame found. The last test
 * drives ShelfPacker directly, with the caller growing it whenever a box does not fit.
 */
#include "engine/sprites/SpriteAtlas.h"
#include "engine/sprites/ShelfPacker.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// The viewBox equals the stated size, so at scale 1 one drawing unit is one pixel. `attrs` is
// appended straight after a closing quote and must therefore begin with a space.
std::string Svg(int w, int h, const std::string& body, const std::string& attrs = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"" +
           attrs + ">" + body + "</svg>";
}

// Rows are stored top to bottom with four bytes per pixel: in an atlas 64 wide, x 3, y 2 starts at
// byte (2 * 64 + 3) * 4 = 524. Nothing checks the range, and the pointer is good only while the
// atlas lives.
const uint8_t* Pixel(const SpriteAtlas& atlas, int x, int y) {
    return &atlas.rgba()[(static_cast<std::size_t>(y) * atlas.width() + x) * 4];
}

} // namespace

TEST(SpriteAtlas, PacksEverySvgWithItsSizeColourAndBorders) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "Red Block.svg",
                            Svg(10, 20, "<rect width=\"10\" height=\"20\" fill=\"#ff0000\"/>"));
    test_support::WriteFile(
        folder / "Half Blue.svg",
        Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#0000ff\" opacity=\"0.5\"/>"));
    test_support::WriteFile(folder / "Panel.svg",
                            Svg(48, 32, "<rect width=\"48\" height=\"32\" rx=\"8\" fill=\"#00ff00\"/>",
                                " data-border-left=\"12\" data-border-right=\"10\" data-border-top=\"8\""
                                " data-border-bottom=\"6\""));
    test_support::WriteFile(folder / "notes.txt", "not a sprite");

    auto atlas = SpriteAtlas::BuildFromSvgFolder(folder.Path().string());
    // The files were written in another order, so this also pins Names() to alphabetical order.
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"Half Blue", "Panel", "Red Block"}));
    EXPECT_EQ(atlas->Find("notes"), nullptr);
    EXPECT_EQ(atlas->Find("Absent"), nullptr);
    ASSERT_EQ(atlas->rgba().size(), static_cast<std::size_t>(atlas->width()) * atlas->height() * 4);

    const SpriteFrame* red = atlas->Find("Red Block");
    const SpriteFrame* blue = atlas->Find("Half Blue");
    const SpriteFrame* panel = atlas->Find("Panel");
    // Fatal on purpose: the lines below dereference all three pointers.
    ASSERT_TRUE(red && blue && panel);
    EXPECT_EQ(std::make_pair(red->w, red->h), std::make_pair(10, 20));
    EXPECT_EQ(std::make_pair(panel->w, panel->h), std::make_pair(48, 32));
    EXPECT_EQ(
        (std::vector<int>{panel->borderLeft, panel->borderRight, panel->borderTop, panel->borderBottom}),
        (std::vector<int>{12, 10, 8, 6}));
    EXPECT_EQ(red->borderLeft + red->borderRight + red->borderTop + red->borderBottom, 0);

    // Straight alpha: a half-transparent blue keeps its full colour and carries alpha 128.
    const uint8_t* b = Pixel(*atlas, blue->x + 8, blue->y + 8);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[2], 255);
    // Half of 255 is 127.5, so the tolerance of 1 lets the renderer round either way.
    EXPECT_NEAR(b[3], 128, 1);
    // The bottom row is sampled to show that the fill reaches the full height of 20.
    const uint8_t* r = Pixel(*atlas, red->x, red->y + red->h - 1);
    EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3]}), (std::vector<int>{255, 0, 0, 255}));
    // The transparent pixels around a sprite carry its edge colour, so filtering at the edge of
    // a stretched panel blends towards green, not towards black.
    for (const uint8_t* around :
         {Pixel(*atlas, panel->x - 1, panel->y + 16), Pixel(*atlas, panel->x + 24, panel->y - 2)}) {
        // Both samples lie beside the middle of an edge (row 16 of 32, column 24 of 48), clear of
        // the rounded corners of radius 8.
        EXPECT_EQ(around[3], 0);
        EXPECT_GT(around[1], 200);
    }

    // Frames lie inside the atlas and at least 2 px apart.
    const SpriteFrame* frames[] = {red, blue, panel};
    for (const SpriteFrame* a : frames) {
        EXPECT_GE(a->x, 0);
        EXPECT_LE(a->x + a->w, atlas->width());
        EXPECT_LE(a->y + a->h, atlas->height());
        for (const SpriteFrame* o : frames) {
            if (a == o)
                continue;
            // A gap along one axis is enough. A frame at x 2 and 10 wide ends at 12, so a
            // neighbour on its right must start at 14 or later.
            const bool apart = a->x + a->w + 2 <= o->x || o->x + o->w + 2 <= a->x ||
                               a->y + a->h + 2 <= o->y || o->y + o->h + 2 <= a->y;
            EXPECT_TRUE(apart) << a->name << " / " << o->name;
        }
    }

    // At scale 2 sizes and borders double.
    auto twice = SpriteAtlas::BuildFromSvgFolder(folder.Path().string(), 2.0f);
    const SpriteFrame* big = twice->Find("Panel");
    ASSERT_TRUE(big);
    EXPECT_EQ(std::make_pair(big->w, big->h), std::make_pair(96, 64));
    EXPECT_EQ(big->borderLeft, 24);
    EXPECT_EQ(big->borderBottom, 12);
}

TEST(SpriteAtlas, BadSvgFilesThrowNamingTheFile) {
    struct Case {
        const char* file;
        std::string text;
    } cases[] = {
        {"Broken Xml.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect"},
        {"Plain Text.svg", "this is not xml at all"},
        {"Empty.svg", ""},
        {"No Size.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>"},
        {"Huge.svg", Svg(100000, 10, "")},
    };
    for (const auto& c : cases) {
        test_support::TempFolder folder;
        // A valid sprite sits beside the bad one, so the build must fail as a whole rather than
        // skip the bad file.
        test_support::WriteFile(folder / "Good.svg",
                                Svg(8, 8, "<rect width=\"8\" height=\"8\" fill=\"#fff\"/>"));
        test_support::WriteFile(folder / c.file, c.text);
        try {
            SpriteAtlas::BuildFromSvgFolder(folder.Path().string());
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const std::runtime_error& e) {
            // The message must hold the full file name, extension included.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
    // A missing folder is an error, whereas an empty one is not.
    EXPECT_THROW(SpriteAtlas::BuildFromSvgFolder("/nonexistent/sprites"), std::runtime_error);
}

TEST(SpriteAtlas, EmptyFolderGivesAnEmptyAtlas) {
    test_support::TempFolder folder;
    auto atlas = SpriteAtlas::BuildFromSvgFolder(folder.Path().string());
    EXPECT_TRUE(atlas->Names().empty());
    EXPECT_EQ(atlas->rgba().size(), static_cast<std::size_t>(atlas->width()) * atlas->height() * 4);
}

TEST(ShelfPacker, PlacesWithoutOverlapAndKeepsPlacesWhenGrown) {
    ShelfPacker packer(64, 64, 2);
    std::vector<std::pair<ShelfPacker::Position, std::pair<int, int>>> placed;
    // Heights go up and down, so boxes do not arrive sorted.
    const std::pair<int, int> sizes[] = {{20, 10}, {20, 12}, {30, 8}, {10, 10}, {14, 30}, {40, 6}};
    for (auto [w, h] : sizes) {
        auto pos = packer.Insert(w, h);
        // The same box is retried after each doubling. Positions already stored are not refreshed,
        // so the overlap check below also proves that growing moves nothing. A box that never
        // fitted would loop forever.
        while (!pos) {
            packer.Grow(packer.width() * 2, packer.height() * 2);
            pos = packer.Insert(w, h);
        }
        placed.push_back({*pos, {w, h}});
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [p, s] = placed[i];
        // The padding of 2 also applies along the left and top sides.
        EXPECT_GE(p.x, 2);
        EXPECT_GE(p.y, 2);
        EXPECT_LE(p.x + s.first, packer.width());
        EXPECT_LE(p.y + s.second, packer.height());
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const auto& [q, t] = placed[j];
            const bool apart = p.x + s.first + 2 <= q.x || q.x + t.first + 2 <= p.x ||
                               p.y + s.second + 2 <= q.y || q.y + t.second + 2 <= p.y;
            EXPECT_TRUE(apart) << i << " / " << j;
        }
    }
    // Lack of room comes back as an empty optional; Insert does not grow the packer itself.
    EXPECT_FALSE(packer.Insert(1000, 4).has_value());
}
