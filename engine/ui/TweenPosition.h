// Tweens the object's local position (virtual pixels for widgets).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenPosition : public ComponentT<TweenPosition, UITweener> {
public:
    glm::vec3 from{0.0f}, to{0.0f};

protected:
    void Apply(float f) override;
};

} // namespace engine
