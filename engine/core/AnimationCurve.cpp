#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys)
        AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1)
        return AnimationCurve{{t0, v1, 0.0f, 0.0f}};
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (it != m_keys.end() && it->time == key.time)
        *it = key;
    else
        it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty())
        return 0.0f;
    // Written so that a NaN time lands here too rather than past the last key.
    if (!(time > m_keys.front().time))
        return m_keys.front().value;
    if (time >= m_keys.back().time)
        return m_keys.back().value;

    // First key after `time`; both neighbours exist because of the clamps above.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per time unit, so they scale with the length of the segment.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine
