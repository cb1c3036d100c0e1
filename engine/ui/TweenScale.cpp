/*
 * Scales the axes independently, from `from` at 0 to `to` at 1.
 */
#include "engine/ui/TweenScale.h"

#include "engine/scene/Transform.h"

namespace engine {

void TweenScale::Apply(float f) {
    transform().SetLocalScale(from + (to - from) * f);
}

} // namespace engine
