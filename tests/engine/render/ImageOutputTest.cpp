// Screenshots written and read back, image files decoded (and refused when broken),
// image effects changing the image and switched off at the lowest quality level.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <stb_image.h>
#include <stb_image_write.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The folder name is built from the process id, so two test programs running at once stay apart.
// Two instances in one process would share the folder, and the first to end would delete the
// other's files, so each test keeps one at a time.
class TempDir {
public:
    TempDir() : m_path(fs::temp_directory_path() / ("mc_render_" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read straight away. Binary mode keeps the bytes untranslated.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using ImageOutput = RenderFixture;

TEST_F(ImageOutput, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
    TempDir dir;
    // The red box sits at the camera's height and marks the centre, the green bar marks the top,
    // and the blue background shows below. An image written upside down would swap green and blue.
    AddBox({0, 1, 0}, {1, 0, 0, 1});
    GameObject& top = AddBox({0, 3.2f, 0}, {0, 1, 0, 1}); // near the top edge
    top.transform().SetLocalScale({8, 0.3f, 1});
    Draw();
    const std::string path = dir.File("shot.png");
    ASSERT_TRUE(window->Screenshot(path));

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, which is why the lambda
    // below can step by 4. Pixel (x, y) starts at byte (y * w + x) * 4.
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int x, int y) {
        return glm::ivec4(px[(y * w + x) * 4], px[(y * w + x) * 4 + 1], px[(y * w + x) * 4 + 2],
                          px[(y * w + x) * 4 + 3]);
    };
    EXPECT_TRUE(ColourNear(at(kWidth / 2, kHeight / 2), {1, 0, 0}, 0));
    EXPECT_TRUE(ColourNear(at(kWidth / 2, 12), {0, 1, 0}, 0)) << "the top bar is in the file's first rows";
    EXPECT_TRUE(ColourNear(at(kWidth / 2, kHeight - 3), {0, 0, 1}, 0));
    EXPECT_EQ(at(0, 0).a, 255);
    stbi_image_free(px);

    // Screenshot must report failure by its return value here, as the folders in this path were
    // never made.
    ScopedLogCapture log;
    EXPECT_FALSE(window->Screenshot(dir.File("no/such/dir/shot.png")));
}

TEST(TextureFiles, PngAndJpegDecodeAndBrokenFilesAreRefused) {
    TempDir dir;
    // Four RGBA pixels, row by row. The half-transparent green and the invisible (9, 9, 9, 0) must
    // come back unchanged, so colours may not be multiplied by alpha on the way: that would turn
    // them into 0, 128, 0 and 0, 0, 0.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0};
    const std::string png = dir.File("a.png");
    ASSERT_TRUE(WritePng(png, 2, 2, rgba));
    std::string error;
    auto t = Texture::Load(png, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->pixels(), rgba);
    EXPECT_EQ(t->GetPixel(1, 0), glm::u8vec4(0, 255, 0, 128)) << "row 0 is the top row";

    const std::string jpg = dir.File("b.jpg");
    // JPEG is lossy and has no alpha, so the image is one flat colour compared within 4 steps, and
    // alpha must be filled in as 255.
    std::vector<std::uint8_t> rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 200, rgb[i + 1] = 100, rgb[i + 2] = 50;
    ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 16, 16, 3, rgb.data(), 95));
    auto j = Texture::Load(jpg, &error);
    ASSERT_TRUE(j) << error;
    const glm::ivec4 p(j->GetPixel(8, 8));
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 100, 4);
    EXPECT_NEAR(p.b, 50, 4);
    EXPECT_EQ(p.a, 255);

    // Downloaded pictures arrive as bytes: the same through Decode.
    std::ifstream in(png, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The stream
    // buffer iterators copy every byte, where formatted reading would skip whitespace.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(Texture::Decode(bytes.data(), bytes.size(), &error)) << error;

    struct Broken {
        const char* name;
        std::string bytes;
    };
    // The 40 bytes kept of the PNG cover its signature and header chunk (8 + 25 = 33) and break
    // off inside the next chunk, so the size can be read but the pixels cannot.
    const Broken broken[] = {
        {"empty.png", ""},
        {"text.png", "this is not an image"},
        {"cut.png", bytes.substr(0, 40)},
        {"cut.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(20, '\0')},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        WriteBytes(dir.File(b.name), b.bytes);
        // Cleared for each file, so that a message left by the previous one can't satisfy the
        // check that this failure explained itself.
        error.clear();
        EXPECT_FALSE(Texture::Load(dir.File(b.name), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(Texture::Decode(b.bytes.data(), b.bytes.size(), &error));
    }
    EXPECT_FALSE(Texture::Load(dir.File("missing.png"), &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes, so 15 is one short. In the next check the empty
    // data does match 0 * 2 * 4, so it is the zero width itself that must be refused.
    EXPECT_THROW(Texture::FromRGBA(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture::FromRGBA(0, 2, {}), std::invalid_argument);
}

TEST_F(ImageOutput, ColourCorrectionTintsTheImageAndTheLowestQualitySkipsIt) {
    camera->backgroundColor = {1, 1, 1, 1};
    auto tint = std::make_shared<ColorCorrectionEffect>();
    tint->color = {1, 0.5f, 0, 1};
    camera->effects.push_back(tint);
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0.5f, 0}, 2));
    EXPECT_EQ(renderer->stats().imageEffects, 1);

    // The level is set through static calls and would carry over into later tests, so it is put
    // back right after each Draw. The effect stays in the camera's list; only the level decides
    // whether it runs.
    const int level = QualitySettings::level();
    QualitySettings::SetQualityLevel(0);
    Draw();
    QualitySettings::SetQualityLevel(level);
    EXPECT_TRUE(ColourNear(Centre(), {1, 1, 1}, 0));
    EXPECT_EQ(renderer->stats().imageEffects, 0);

    tint->minQualityLevel = 3; // e.g. only at the highest level
    // Level 2 is below the effect's minimum of 3, so the white background must come through
    // untinted.
    QualitySettings::SetQualityLevel(2);
    Draw();
    QualitySettings::SetQualityLevel(level);
    EXPECT_TRUE(ColourNear(Centre(), {1, 1, 1}, 0));
}

TEST_F(ImageOutput, BlurSoftensAHardEdge) {
    camera->backgroundColor = {0, 0, 0, 1};
    // The box is 10 wide and centred on x = 5, so it spans 0 to 10. The camera is at x = 0, which
    // puts the edge on the middle column, 80, with black to its left.
    GameObject& wall = AddBox({5, 1, 0}, {1, 1, 1, 1}, "Unlit", {10, 10, 0.1f}); // left edge at x = 0
    (void)wall;
    Draw();
    const int edge = kWidth / 2;
    EXPECT_EQ(Probe(edge - 2, kHeight / 2).r, 0);
    EXPECT_EQ(Probe(edge + 2, kHeight / 2).r, 255);

    auto blur = std::make_shared<BlurEffect>();
    blur->iterations = 2;
    blur->spread = 1.5f;
    camera->effects.push_back(blur);
    Draw();
    // The same two columns as before the blur, 78 and 82, must now have moved towards each other,
    // while column 110 is too far from the edge to change.
    const int dark = Probe(edge - 2, kHeight / 2).r, bright = Probe(edge + 2, kHeight / 2).r;
    EXPECT_GT(dark, 20) << "light spills over the edge";
    EXPECT_LT(bright, 235);
    EXPECT_TRUE(ColourNear(Probe(edge + 30, kHeight / 2), {1, 1, 1}, 1)) << "flat areas stay as they were";
}

TEST_F(ImageOutput, RadialBlurSmearsTheEdgesAndKeepsTheMiddle) {
    // A white wall on the right half: its edge through the middle stays hard, an edge far out
    // towards the side is smeared along the lines to the centre (horizontal there).
    camera->backgroundColor = {0, 0, 0, 1};
    AddBox({5, 1, 0}, {1, 1, 1, 1}, "Unlit", {10, 10, 0.1f}); // left edge at x = 0
    auto rush = std::make_shared<RadialBlurEffect>();
    rush->strength = 0.0f;
    camera->effects.push_back(rush);
    Draw();
    const int edge = kWidth / 2;
    EXPECT_EQ(Probe(edge - 2, kHeight / 2).r, 0) << "no strength: the image as it was";
    rush->strength = 0.3f;
    rush->clearRadius = 0.1f;
    // In pixels the centre is at column 120 and the edge at column 80, 40 of 160 columns away.
    // That is outside the clear radius, so white is dragged over the black side.
    rush->center = {0.75f, 0.5f}; // the edge lies a quarter of the width from the centre
    Draw();
    const int dark = Probe(edge - 3, kHeight / 2).r;
    EXPECT_GT(dark, 20) << "the far edge is smeared";
    EXPECT_TRUE(ColourNear(Probe(kWidth * 3 / 4, kHeight / 2), {1, 1, 1}, 1)) << "the clear middle";
    rush->center = {0.5f, 0.5f}; // the edge runs through the clear disc
    Draw();
    EXPECT_EQ(Probe(edge - 2, kHeight / 2).r, 0);
    EXPECT_EQ(Probe(edge + 2, kHeight / 2).r, 255);
}

TEST_F(ImageOutput, MotionBlurMixesInEarlierFrames) {
    auto blur = std::make_shared<MotionBlurEffect>();
    // Each frame keeps this share of the history and takes the rest from the new image. White
    // followed by black gives 0.5, then 0.25. The history is therefore the blended result: mixing
    // in just the previous plain frame would already give 0 on the third draw.
    blur->blurAmount = 0.5f;
    camera->effects.push_back(blur);
    camera->backgroundColor = {1, 1, 1, 1};
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 1, 1}, 1)) << "the first frame has no history";
    camera->backgroundColor = {0, 0, 0, 1};
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0.5f, 0.5f, 0.5f}, 2));
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0.25f, 0.25f, 0.25f}, 2));
    blur->blurAmount = 0.0f;
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0, 0, 0}, 1));
}

TEST_F(ImageOutput, LowerRenderResolutionStillFillsTheWindow) {
    AddBox({0, 1, 0}, {1, 0, 0, 1});
    QualityProfile half;
    // The scene is drawn at 80 by 60 and stretched to 160 by 120. Left unstretched in a corner,
    // the red box would not be at the window's centre.
    half.renderScale = 0.5f;
    renderer->OverrideQuality(&half);
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0, 0}, 0));
    EXPECT_TRUE(ColourNear(Probe(2, 2), {0, 0, 1}, 0));
    EXPECT_TRUE(ColourNear(Probe(kWidth - 2, kHeight - 2), {0, 0, 1}, 0));
}

} // namespace
} // namespace engine::test
