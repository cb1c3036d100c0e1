/*
 * Builds a closed, square room with a round display stand at its centre and sets the lighting for
 * it. BuildGarageScenery is the entry point: it sets the render settings, fills one MeshBuilder
 * per mesh and hangs the results under a common root object. Room and Stand only append shapes to
 * the builder they are given; the builder's colour applies to what is added next, so a colour has
 * to be set before its shapes. The beams and the dust blend additively over the solid surfaces,
 * and the light is set up last.
 */
#include "game/visuals/GarageScenery.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/visuals/MeshBuilder.h"
#include "game/visuals/ProceduralTextures.h"

#include <cmath>

namespace {

// The floor loop in Room does not use this value: its 12 x 12 tiles of 2 m happen to span -12 to
// 12, so a new size needs new loop bounds and wall panel widths too.
constexpr float kRoom = 12.0f;  // half size of the floor, metres
constexpr float kHeight = 6.5f; // ceiling

void Room(MeshBuilder& b) {
    // Floor: dark tiles with light joints.
    for (int i = -6; i < 6; ++i)
        for (int j = -6; j < 6; ++j) {
            // Tile corners run from -12 to 10 m in steps of 2 m. Each tile is inset by 0.03 m on
            // every side, which leaves a 0.06 m gap between neighbours.
            const float x0 = static_cast<float>(i) * 2.0f, z0 = static_cast<float>(j) * 2.0f;
            // The lowest bit of i + j alternates the two greys like a chessboard, and this holds
            // for negative sums as well.
            const float k = ((i + j) & 1) ? 0.17f : 0.20f;
            b.color = glm::vec4(k, k, k * 1.08f, 1);
            b.Quad({x0 + 0.03f, 0, z0 + 0.03f}, {x0 + 1.97f, 0, z0 + 0.03f}, {x0 + 1.97f, 0, z0 + 1.97f},
                   {x0 + 0.03f, 0, z0 + 1.97f}, {0, 1, 0});
        }
    // One large lighter quad 1 cm below the tiles: it shows through the gaps and so forms the
    // joints.
    b.color = glm::vec4(0.32f, 0.33f, 0.36f, 1);
    b.Quad({-kRoom, -0.01f, -kRoom}, {kRoom, -0.01f, -kRoom}, {kRoom, -0.01f, kRoom}, {-kRoom, -0.01f, kRoom},
           {0, 1, 0});
    // Walls facing in, with a darker skirting band and vertical panels.
    const glm::vec3 corners[4] = {
        {-kRoom, 0, -kRoom}, {kRoom, 0, -kRoom}, {kRoom, 0, kRoom}, {-kRoom, 0, kRoom}};
    for (int w = 0; w < 4; ++w) {
        // The room is centred on the origin, so the middle of a wall, negated, points into the
        // room. For w = 0 the middle is (0, 0, -12) and inward is (0, 0, 1).
        const glm::vec3 inward = -glm::normalize((corners[w] + corners[(w + 1) % 4]) * 0.5f);
        const glm::vec3 along = glm::normalize(corners[(w + 1) % 4] - corners[w]);
        // A little past the corners and the ceiling, so that no seam shows a gap.
        const glm::vec3 a = corners[w] - along * 0.2f, c = corners[(w + 1) % 4] + along * 0.2f;
        for (int p = 0; p < 8; ++p) {
            // Eight panels of 3.05 m make 24.4 m, exactly the 24 m wall plus the 0.2 m added at
            // both ends. Change the overhang, the count or the width only together.
            const glm::vec3 p0 = a + along * (static_cast<float>(p) * 3.05f), p1 = p0 + along * 3.05f;
            b.color = (p & 1) ? glm::vec4(0.38f, 0.40f, 0.45f, 1) : glm::vec4(0.42f, 0.44f, 0.50f, 1);
            b.Quad(p0 + glm::vec3(0, 0.55f, 0), p1 + glm::vec3(0, 0.55f, 0),
                   p1 + glm::vec3(0, kHeight + 0.1f, 0), p0 + glm::vec3(0, kHeight + 0.1f, 0), inward);
        }
        b.color = glm::vec4(0.12f, 0.12f, 0.14f, 1);
        b.Quad(a - glm::vec3(0, 0.1f, 0), c - glm::vec3(0, 0.1f, 0), c + glm::vec3(0, 0.6f, 0),
               a + glm::vec3(0, 0.6f, 0), inward);
        b.color = glm::vec4(0.95f, 0.55f, 0.10f, 1); // a stripe at eye height round the room
        // Held 1 cm in front of the panels, since two surfaces in the same plane would flicker
        // against each other.
        b.Quad(a + glm::vec3(0, 1.6f, 0) + inward * 0.01f, c + glm::vec3(0, 1.6f, 0) + inward * 0.01f,
               c + glm::vec3(0, 1.8f, 0) + inward * 0.01f, a + glm::vec3(0, 1.8f, 0) + inward * 0.01f,
               inward);
    }
    b.color = glm::vec4(0.14f, 0.14f, 0.16f, 1); // ceiling
    b.Quad({-kRoom, kHeight, -kRoom}, {kRoom, kHeight, -kRoom}, {kRoom, kHeight, kRoom},
           {-kRoom, kHeight, kRoom}, {0, -1, 0});
    // Ceiling light panels (bright: they read as lamps) in two rows.
    b.color = glm::vec4(2.4f, 2.35f, 2.2f, 1);
    // Each lamp box spans y 6.36 to 6.44, so it hangs just clear of the ceiling at 6.5.
    for (float x : {-4.0f, 0.0f, 4.0f})
        for (float z : {-4.0f, 4.0f})
            b.Box(glm::vec3(x, kHeight - 0.1f, z), glm::vec3(2.4f, 0.08f, 0.5f));
    // Workshop props along the back wall: tool cabinets, a tyre stack, a workbench.
    for (int i = 0; i < 3; ++i) {
        b.color = glm::vec4(0.75f, 0.10f, 0.10f, 1);
        // The cabinets are 1.2 m wide at a pitch of 1.3 m, leaving 0.1 m between them. Their
        // fronts lie at z = 11.15, and the handle bars below are centred at 11.14 so that they
        // stick out slightly.
        b.Box(glm::vec3(-9.0f + static_cast<float>(i) * 1.3f, 0.55f, kRoom - 0.5f),
              glm::vec3(1.2f, 1.1f, 0.7f));
        b.color = glm::vec4(0.7f, 0.7f, 0.72f, 1);
        for (int d = 0; d < 4; ++d)
            b.Box(glm::vec3(-9.0f + static_cast<float>(i) * 1.3f, 0.2f + 0.24f * static_cast<float>(d),
                            kRoom - 0.86f),
                  glm::vec3(0.9f, 0.03f, 0.03f));
    }
    b.color = glm::vec4(0.07f, 0.07f, 0.08f, 1);
    for (int t = 0; t < 5; ++t)
        b.Torus(glm::vec3(8.5f, 0.16f + 0.3f * static_cast<float>(t), kRoom - 1.0f), 0.34f, 0.2f, 0.28f, 12);
    b.color = glm::vec4(0.45f, 0.32f, 0.20f, 1);
    b.Box(glm::vec3(4.5f, 0.9f, kRoom - 0.6f), glm::vec3(3.0f, 0.1f, 0.9f));
    b.color = glm::vec4(0.30f, 0.30f, 0.32f, 1);
    // The legs reach y = 0.9 while the bench top starts at 0.85, so they end inside it and no gap
    // can show.
    for (float x : {3.2f, 5.8f})
        b.Box(glm::vec3(x, 0.45f, kRoom - 0.6f), glm::vec3(0.1f, 0.9f, 0.8f));
}

void Stand(MeshBuilder& b) {
    b.color = glm::vec4(0.10f, 0.10f, 0.12f, 1);
    b.Cylinder(glm::vec3(0, 0.09f, 0), 1, 2.5f, 0.18f, 24);
    b.color = glm::vec4(0.55f, 0.57f, 0.62f, 1);
    // Spans y 0.15 to 0.25, sunk 0.03 m into the base, whose top is at 0.18. The upper face at
    // 0.25 is the height the display bike relies on.
    b.Cylinder(glm::vec3(0, 0.2f, 0), 1, 2.2f, 0.1f, 24);
    b.color = glm::vec4(0.2f, 1.6f, 2.4f, 1); // glowing ring round the turntable
    b.Cylinder(glm::vec3(0, 0.155f, 0), 1, 2.36f, 0.03f, 24);
}

} // namespace

// Nothing here looks for an earlier root, so call it once per world; a second call would add
// another set of objects.
void BuildGarageScenery(engine::World& world) {
    // These settings do not belong to `world`: they stay in force after the garage is gone until
    // other code sets them again.
    engine::RenderSettings::ambientLight = {0.45f, 0.46f, 0.52f, 1};
    engine::RenderSettings::fog = false;
    engine::RenderSettings::skyZenithColor = {0.10f, 0.10f, 0.12f, 1};
    engine::RenderSettings::skyHorizonColor = {0.16f, 0.16f, 0.19f, 1};
    engine::RenderSettings::skyGroundColor = {0.12f, 0.12f, 0.13f, 1};

    engine::GameObject& root = world.CreateObject("GarageScenery");
    // Room and stand can share one material because their colours are stored in the vertices.
    auto paint = engine::Material::Create("Lit", "Garage");
    MeshBuilder room;
    Room(room);
    world.CreateObject("Room", &root).AddComponent<engine::MeshRenderer>(room.Build("GarageRoom"), paint);
    MeshBuilder stand;
    Stand(stand);
    world.CreateObject("Stand", &root).AddComponent<engine::MeshRenderer>(stand.Build("GarageStand"), paint);

    // A banner on the back wall.
    MeshBuilder banner;
    // 6 x 3 m, the same 2:1 shape as the 128 x 64 picture, so it is not stretched. It sits 5 cm in
    // front of the wall and starts well above the stripe, which ends at 1.8 m.
    banner.Quad({-3.0f, 3.2f, kRoom - 0.05f}, {3.0f, 3.2f, kRoom - 0.05f}, {3.0f, 6.2f, kRoom - 0.05f},
                {-3.0f, 6.2f, kRoom - 0.05f}, {0, 0, -1});
    auto ad = engine::Material::Create("Unlit", "GarageBanner");
    ad->SetMainTexture(AdTexture(3));
    world.CreateObject("Banner", &root).AddComponent<engine::MeshRenderer>(banner.Build("Banner"), ad);

    // Beams of the spot lights over the stand: soft additive cones.
    MeshBuilder beams;
    beams.color = glm::vec4(0.10f, 0.10f, 0.09f, 1);
    // Each cone starts 5 cm above the stand's top and comes to its point at y = 6.4, just under
    // the ceiling. The two overlap between x = -0.6 and 0.6, where their light adds up; hence the
    // dim colour.
    for (float x : {-1.0f, 1.0f})
        beams.Cone(glm::vec3(x, 0.3f, 0.0f), 1.6f, kHeight - 0.4f, 10);
    auto glow = engine::Material::Create("Unlit", "SpotBeams");
    glow->state.blend = engine::BlendMode::Additive;
    // Without depth writes a beam cannot hide what is drawn behind it later, and with culling off
    // both its near and far sides add light. The transparent queue puts it after the solid room.
    glow->state.depthWrite = false;
    glow->state.cull = engine::CullMode::Off;
    glow->state.renderQueue = engine::RenderQueue::Transparent;
    world.CreateObject("SpotBeams", &root).AddComponent<engine::MeshRenderer>(beams.Build("SpotBeams"), glow);

    // Dust drifting slowly in the light.
    engine::GameObject& dustGo = world.CreateObject("Dust", &root);
    dustGo.transform().SetPosition({0, 2.5f, 0});
    auto& dust = dustGo.AddComponent<engine::ParticleSystem>();
    // At 12 a second and 6 to 10 s of life, about 96 motes are alive once the flow has settled,
    // which stays under the cap of 120.
    dust.emissionRate = 12.0f;
    dust.maxParticles = 120;
    dust.shapeRadius = 3.0f;
    dust.spreadAngle = 180.0f;
    dust.startSpeedMin = 0.02f;
    dust.startSpeedMax = 0.12f;
    dust.startLifetimeMin = 6.0f;
    dust.startLifetimeMax = 10.0f;
    dust.startSizeMin = 0.02f;
    dust.startSizeMax = 0.05f;
    dust.startColor = {1.0f, 0.95f, 0.85f, 0.7f};
    dust.startColorAlt = {0.9f, 0.9f, 1.0f, 0.5f};
    dust.colorMid = glm::vec4(1.0f);
    dust.colorEnd = glm::vec4(1, 1, 1, 0);
    dust.gravity = {0, -0.01f, 0};
    dust.blend = engine::BlendMode::Additive;
    // Seeded before the burst below, so that its random values come from this seed too.
    dust.SetSeed(42);
    dust.Emit(60); // already floating when the scene opens
    dust.Simulate(0.0f);

    // Key light from above and in front of the stand.
    engine::Light* sun = world.FindObjectOfType<engine::Light>();
    if (!sun)
        sun = &world.CreateObject("Garage Light", &root).AddComponent<engine::Light>();
    sun->color = {1.0f, 0.97f, 0.92f, 1};
    sun->intensity = 0.8f;
    // LookAt takes a point, so the light has to be at the origin for the vector below to act as a
    // direction. It shines downward, toward +X and +Z.
    sun->transform().SetPosition({0, 0, 0});
    sun->transform().LookAt(glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f)));
}
