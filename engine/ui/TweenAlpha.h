// Tweens the alpha of the object's UIWidget.
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenAlpha : public ComponentT<TweenAlpha, UITweener> {
public:
    float from = 1.0f, to = 1.0f;

protected:
    void Apply(float f) override;
};

} // namespace engine
