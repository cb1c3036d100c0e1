// A picture from a sprite atlas (engine/sprites), by name, stretched over the widget's
// rectangle and tinted by its colour.
//  - Simple: the whole frame over the rectangle.
//  - Sliced: 9-slice with the frame's borders kept at their pixel size (times
//    borderScale) and the middle stretched.
//  - Filled: only the part fillAmount (0..1) shows, growing along fillDirection
//    (Horizontal from the left, Vertical from the bottom, Radial360 clockwise from the top;
//    invertFill reverses it).
// Rotation and mirroring come from the object's transform (negative scale mirrors); `flip`
// mirrors the picture inside an unmirrored rectangle. An unknown name draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/UIWidget.h"

namespace engine {

class SpriteAtlas;

enum class UISpriteType { Simple, Sliced, Filled };
enum class UIFillDirection { Horizontal, Vertical, Radial360 };
enum class UIFlip { None, Horizontal, Vertical, Both };

class UISprite : public ComponentT<UISprite, UIWidget> {
public:
    std::string spriteName;
    UISpriteType type = UISpriteType::Simple;
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    float fillAmount = 1.0f; // 0..1
    bool invertFill = false;
    UIFlip flip = UIFlip::None;
    float borderScale = 1.0f;
    // nullptr: SpriteAtlas::Default(), the game's atlas.
    std::shared_ptr<SpriteAtlas> atlas;

    // The atlas in use (atlas or the default one).
    const SpriteAtlas* usedAtlas() const;

    void Fill(UIDrawList& list) const override;
};

} // namespace engine
