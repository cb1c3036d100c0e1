/*
 * Compares the squares' bounding spheres with the fog's end around the main camera each frame,
 * sets their renderers to match and counts in m_off those left off.
 */
#include "game/visuals/SceneryCuller.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void SceneryCuller::Cull(const glm::vec3& cameraPos) {
    m_off = 0;
    for (const Square& s : Squares) {
        if (!s.renderer)
            continue;
        // Measured to the sphere's near side: with the centre 1050 m away, radius 80 and fog end
        // 1000, 970 is inside, so the square stays on.
        const bool on = FogEnd <= 0.0f || glm::distance(cameraPos, s.centre) - s.radius < FogEnd;
        if (s.renderer->enabled() != on)
            s.renderer->SetEnabled(on);
        m_off += on ? 0 : 1;
    }
}

void SceneryCuller::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (cam && &cam->world() == &world()) {
        Cull(cam->transform().position());
        return;
    }
    if (m_off > 0) // no camera to judge by: everything on
        for (const Square& s : Squares)
            if (s.renderer && !s.renderer->enabled())
                s.renderer->SetEnabled(true);
    m_off = 0;
}

void SceneryCuller::RemapReferences(const engine::CloneMap& map) {
    for (Square& s : Squares)
        map.Remap(s.renderer);
}
