#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    const float es = std::max(extremumSlip, 1e-6f);
    const float as = std::max(asymptoteSlip, es);
    float value;
    if (s <= es) {
        // Parabola through the origin with its vertex at the extremum.
        const float t = s / es;
        value = extremumValue * t * (2.0f - t);
    } else if (s < as) {
        const float u = (s - es) / (as - es);
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        value = asymptoteValue;
    }
    value *= stiffness;
    return slip < 0.0f ? -value : value;
}

float WheelFrictionCurve::Peak() const {
    // Both pieces are monotonic between their end points, so the peak is at one of them.
    return std::max(0.0f, std::max(extremumValue, asymptoteValue) * stiffness);
}

} // namespace engine
