/*
 * Moves the object in a straight line, relative to its parent.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/scene/Transform.h"

namespace engine {

void TweenPosition::Apply(float f) {
    transform().SetLocalPosition(from + (to - from) * f);
}

} // namespace engine
