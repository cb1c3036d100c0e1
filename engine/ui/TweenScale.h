// Tweens the object's local scale.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UITweener.h"

namespace engine {

class TweenScale : public ComponentT<TweenScale, UITweener> {
public:
    glm::vec3 from{1.0f}, to{1.0f};

protected:
    void Apply(float f) override;
};

} // namespace engine
