// Scene-wide look: ambient light, fog and the sky's gradient colours. Colours are
// RGBA 0..1 (linear, no gamma handling). Reset() brings back the defaults (tests,
// scene changes).
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline glm::vec4 fogColor{0.6f, 0.66f, 0.72f, 1.0f};
    static inline float fogDensity = 0.01f;      // per metre (exponential modes)
    static inline float fogStartDistance = 0.0f; // metres (linear mode)
    static inline float fogEndDistance = 300.0f; // metres (linear mode)

    // The background of cameras that clear to the sky.
    static inline glm::vec4 skyZenithColor{0.16f, 0.38f, 0.78f, 1.0f};
    static inline glm::vec4 skyHorizonColor{0.62f, 0.76f, 0.92f, 1.0f};
    static inline glm::vec4 skyGroundColor{0.30f, 0.30f, 0.28f, 1.0f};

    static void Reset();
};

} // namespace engine
