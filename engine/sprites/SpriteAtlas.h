// A sprite atlas rasterised from SVG files with librsvg: one RGBA image holding every sprite, each
// with its pixel rectangle and 9-slice borders.
//
// Pixels: 4 bytes R, G, B, A per pixel, rows top to bottom, straight (not premultiplied) alpha; the
// colour of fully transparent pixels next to a sprite is bled from its edge, so bilinear filtering
// shows no dark fringe. Sprites are 2 px apart.
//
// 9-slice borders come from the SVG's root element: data-border-left, data-border-right,
// data-border-top, data-border-bottom, in the SVG's own pixels (scaled with the atlas); absent = 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SpriteFrame {
    std::string name;
    int x, y, w, h;                                       // pixels in the atlas
    int borderLeft, borderRight, borderTop, borderBottom; // 9-slice, pixels (already scaled)
};

class SpriteAtlas {
public:
    // Rasterises every *.svg of `dir` with librsvg at `scale` (1 = the SVG's own size) into one RGBA atlas.
    // The sprite's name is the file name without ".svg". Throws std::runtime_error naming the bad file.
    static std::shared_ptr<SpriteAtlas> BuildFromSvgFolder(const std::string& dir, float scale = 1.0f);

    const SpriteFrame* Find(const std::string& name) const; // nullptr when absent
    std::vector<std::string> Names() const;

    const std::vector<uint8_t>& rgba() const;
    int width() const;
    int height() const;

    // The game's own atlas (content/ui/sprites under MC content dir), built once on first use.
    static std::shared_ptr<SpriteAtlas> Default();
    // Where Default() reads from: the folder set with SetDefaultFolder, else
    // $MOTOCIRCUIT_CONTENT_DIR/ui/sprites, else ../share/motocircuit/content/ui/sprites beside the
    // executable, else the first content/ui/sprites found from the executable's folder upwards
    // (a build tree inside the source tree), else ./content/ui/sprites. Empty when none exists.
    static std::string DefaultFolder();
    // Overrides the folder of Default() (before its first use); empty restores the search above.
    static void SetDefaultFolder(const std::string& dir);

private:
    std::vector<SpriteFrame> m_frames; // sorted by name
    std::vector<uint8_t> m_rgba;
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
