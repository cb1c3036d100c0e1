/*
 * Puts the scene's look back to the same values as the initialisers in the header, so a default
 * has to be changed in both places.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.6f, 0.66f, 0.72f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skyZenithColor = {0.16f, 0.38f, 0.78f, 1.0f};
    skyHorizonColor = {0.62f, 0.76f, 0.92f, 1.0f};
    skyGroundColor = {0.30f, 0.30f, 0.28f, 1.0f};
}

} // namespace engine
