/*
 * Draws the texture as a single quad over the widget's cached rectangle, turning uvRect's origin
 * and size into the two corner coordinates AddQuad takes.
 */
#include "engine/ui/UITexture.h"

#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void UITexture::Fill(UIDrawList& list) const {
    if (!texture)
        return;
    const UIRect r = cached().ownRect;
    const UIImageSource src{UIImageSource::Kind::Texture, nullptr, texture.get()};
    list.AddQuad(src, {r.xMin, r.yMin}, {r.xMax, r.yMax}, {uvRect.x, uvRect.y},
                 {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, list.context().tint);
}

} // namespace engine
