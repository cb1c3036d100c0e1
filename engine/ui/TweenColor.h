// Tweens the colour of the object's UIWidget (RGBA 0..1).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenColor : public ComponentT<TweenColor, UITweener> {
public:
    glm::vec4 from{1.0f}, to{1.0f};

protected:
    void Apply(float f) override;
};

} // namespace engine
