// A curve of keyframes evaluated with cubic Hermite interpolation, as scenes
// use for throttle responses, camera moves and menu animations. Times and
// values are in whatever unit the caller uses; tangents are slopes (value
// units per time unit).
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key from the left
    float outTangent = 0.0f; // slope leaving the key to the right
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value `value` from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float value);

    // Inserts the key in time order and returns its index. A key at the time of an existing
    // one replaces it, so that times stay strictly increasing.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

    // No keys: 0. One key: its value. Before the first key or after the last: that key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys; // sorted by time
};

} // namespace engine
