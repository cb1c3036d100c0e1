/*
 * Builds props from primitive shapes appended to a caller's MeshBuilder, with the colour set
 * through b.color before the shapes that use it. AddProp composes the prop's frame onto the
 * builder's transform, picks a painter by kind and puts the transform back, so many props can
 * share one builder. The painters work in local space with the foot at the origin and take their
 * variation from PropHash, so the same inputs give the same prop. AddPoliceCar and AddCornerSign
 * follow the same save, frame and restore steps, while BillboardMesh makes one textured mesh that
 * is kept and shared.
 */
#include "game/visuals/SceneryProps.h"

#include "engine/render/Mesh.h"
#include "game/visuals/MeshBuilder.h"
#include "game/visuals/VisualPalette.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

// Scales red, green and blue but keeps alpha. The result is not clamped, so a k above 1 brightens.
glm::vec4 Shade(const glm::vec4& c, float k) {
    return glm::vec4(glm::vec3(c) * k, c.a);
}

// The prop's frame: at `at`, turned by `yaw` degrees, scaled.
glm::mat4 Frame(const glm::vec3& at, float yaw, float scale) {
    // The matrices apply right to left: a point is scaled, then turned, then moved. That keeps
    // `at` itself untouched by scale and yaw.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
    return glm::scale(m, glm::vec3(scale));
}

void Tree(MeshBuilder& b, const TrackLook& look, std::uint32_t seed) {
    // h runs from 0.8 to 1.3 and multiplies the trunk's height as well as the crown's position and
    // size, so trunk and leaves stay joined at each height.
    const float h = 0.8f + 0.5f * PropHash(seed, 1);
    b.color = glm::vec4(0.40f, 0.28f, 0.18f, 1);
    b.Tapered(glm::vec3(0), {0.18f, 0.18f}, {0.12f, 0.12f}, 2.2f * h);
    glm::vec4 leaf = glm::vec4(0.22f, 0.50f, 0.18f, 1);
    if (std::string(look.setting) == "volcano")
        leaf = glm::vec4(0.30f, 0.36f, 0.16f, 1); // scorched
    b.color = Shade(leaf, 0.85f + 0.3f * PropHash(seed, 2));
    b.Ball(glm::vec3(0, 3.0f * h, 0), glm::vec3(1.6f, 1.5f, 1.6f) * h, 1, 0.18f, seed);
    b.color = Shade(leaf, 1.1f);
    b.Ball(glm::vec3(0.5f, 3.9f * h, 0.3f), glm::vec3(1.0f) * h, 0, 0.1f, seed + 7);
}

void Pine(MeshBuilder& b, std::uint32_t seed) {
    const float h = 0.8f + 0.6f * PropHash(seed, 1);
    b.color = glm::vec4(0.35f, 0.24f, 0.16f, 1);
    b.Tapered(glm::vec3(0), {0.2f, 0.2f}, {0.12f, 0.12f}, 1.6f * h);
    const glm::vec4 needle = Shade(glm::vec4(0.10f, 0.30f, 0.16f, 1), 0.8f + 0.35f * PropHash(seed, 2));
    for (int i = 0; i < 3; ++i) {
        b.color = Shade(needle, 1.0f + 0.12f * static_cast<float>(i));
        // The cones start at 1.2, 2.9 and 4.6 times h and are 2.6 h tall, so each overlaps the
        // next by 0.9 h and no trunk shows between them.
        const float y = (1.2f + 1.7f * static_cast<float>(i)) * h;
        b.Cone(glm::vec3(0, y, 0), (2.0f - 0.5f * static_cast<float>(i)) * h, 2.6f * h, 7);
    }
}

void Palm(MeshBuilder& b, std::uint32_t seed) {
    const float h = 0.9f + 0.3f * PropHash(seed, 1);
    b.color = glm::vec4(0.55f, 0.42f, 0.28f, 1);
    const glm::vec3 top(0.8f, 6.0f * h, 0.0f);
    b.Beam(glm::vec3(0), glm::vec3(0.3f, 3.0f * h, 0), 0.32f, 0.32f, glm::vec3(1, 0, 0));
    b.Beam(glm::vec3(0.3f, 3.0f * h, 0), top, 0.26f, 0.26f, glm::vec3(1, 0, 0));
    b.color = glm::vec4(0.20f, 0.55f, 0.20f, 1);
    for (int i = 0; i < 6; ++i) {
        // The six fronds stand 60 degrees apart; the hash turns the whole crown by up to one
        // radian, so neighbouring palms do not line up.
        const float a = 6.2831853f * static_cast<float>(i) / 6.0f + PropHash(seed, 3);
        const glm::vec3 tip = top + glm::vec3(std::cos(a) * 2.6f, -1.2f, std::sin(a) * 2.6f) * h;
        // The tip lies 2.6 h out sideways from the top, so the direction is never vertical and the
        // cross product never has zero length.
        const glm::vec3 side = glm::normalize(glm::cross(tip - top, glm::vec3(0, 1, 0))) * 0.5f;
        // Each frond is a flat triangle, added once facing up and once facing down so that it
        // shows from below too.
        b.Triangle(top + side, top - side, tip, glm::vec3(0, 1, 0));
        b.Triangle(top + side, top - side, tip, glm::vec3(0, -1, 0));
    }
}

void Building(MeshBuilder& b, const TrackLook& look, std::uint32_t seed, float scale) {
    const bool city = std::string(look.setting) == "city";
    const bool harbour = std::string(look.setting) == "harbour";
    // Scale does not stretch a building, it only adds three floors above 1.5. In a city with hash
    // 0.5 and scale 2, this is 2 + int(0.5 * 4 + 3) = 7 floors, 21 m high.
    const int floors =
        2 + static_cast<int>(PropHash(seed, 1) * (city ? 4.0f : 3.0f) + (scale > 1.5f ? 3 : 0));
    const float w = 7.0f + 5.0f * PropHash(seed, 2), d = 7.0f + 4.0f * PropHash(seed, 3);
    const float fh = 3.0f, hgt = fh * static_cast<float>(floors);
    // The front (+z, towards the road) stands on the item's spot; the block reaches back.
    b.transform = glm::translate(b.transform, glm::vec3(0, 0, -d * 0.5f));
    static const glm::vec4 plaster[6] = {{0.90f, 0.78f, 0.60f, 1}, {0.82f, 0.55f, 0.42f, 1},
                                         {0.92f, 0.90f, 0.84f, 1}, {0.70f, 0.72f, 0.78f, 1},
                                         {0.85f, 0.68f, 0.45f, 1}, {0.62f, 0.70f, 0.60f, 1}};
    // PropHash can return exactly 1, so the factor is 5.99 rather than 6: the index then stops at
    // 5, the last entry. The awning colours below use 2.99 for the same reason.
    glm::vec4 wall = plaster[static_cast<int>(PropHash(seed, 4) * 5.99f)];
    if (look.night)
        wall = Shade(glm::vec4(0.45f, 0.47f, 0.52f, 1), 0.7f + 0.3f * PropHash(seed, 4));
    // Tested after the night colour, so a harbour building keeps its white or blue wall at night
    // as well.
    if (harbour)
        wall =
            PropHash(seed, 9) < 0.5f ? glm::vec4(0.95f, 0.95f, 0.93f, 1) : glm::vec4(0.55f, 0.75f, 0.90f, 1);
    b.color = wall;
    // With 4 floors hgt is 12: the centre is at 4 and the height 16, so the top ends exactly at
    // 12, where the roof begins, and the foot is well below the ground on a slope.
    b.Box(glm::vec3(0, hgt * 0.5f - 2.0f, 0), glm::vec3(w, hgt + 4.0f, d)); // 2 m into the ground
    // Windows: dark by day, lit at night, on the two long faces and the ends.
    const glm::vec4 glass = look.night ? (PropHash(seed, 5) < 0.6f ? glm::vec4(2.2f, 1.9f, 1.1f, 1)
                                                                   : glm::vec4(0.10f, 0.12f, 0.18f, 1))
                                       : glm::vec4(0.22f, 0.28f, 0.36f, 1);
    // w is between 7 and 12, which gives 2 to 4 columns. Staying below 7 matters for the salt 100
    // + f * 7 + c, which would otherwise repeat between floors.
    const int cols = std::max(1, static_cast<int>(w / 2.5f));
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < cols; ++c) {
            // At night the building first drew a lit or dark glass colour as a whole; here about a
            // third of the windows go dark one by one. The choice is made before the side loop, so
            // front and back match.
            b.color = (look.night && PropHash(seed, 100 + f * 7 + c) < 0.35f)
                          ? glm::vec4(0.1f, 0.12f, 0.18f, 1)
                          : glass;
            // Centres each window in its share of the width: w = 10 with 4 columns gives -3.75,
            // -1.25, 1.25 and 3.75.
            const float x = -w * 0.5f + (static_cast<float>(c) + 0.5f) * w / static_cast<float>(cols);
            const float y = static_cast<float>(f) * fh + 1.6f;
            // A flat pane just off each long face (two triangles a window).
            for (float side : {1.0f, -1.0f}) {
                const float z = side * (d * 0.5f + 0.04f);
                b.Quad(glm::vec3(x - 0.55f, y - 0.7f, z), glm::vec3(x + 0.55f, y - 0.7f, z),
                       glm::vec3(x + 0.55f, y + 0.7f, z), glm::vec3(x - 0.55f, y + 0.7f, z),
                       glm::vec3(0, 0, side));
            }
        }
    // Roof: pitched tiles in the old town, flat with a parapet elsewhere.
    if (city && PropHash(seed, 6) < 0.7f) {
        b.color = glm::vec4(0.70f, 0.30f, 0.20f, 1);
        // The profile is given as depth and height. It reaches 0.55 d and 0.52 w from the middle
        // where the walls end at 0.5, which makes the eaves overhang.
        b.ExtrudeX({{-d * 0.55f, hgt}, {0.0f, hgt + 2.5f}, {d * 0.55f, hgt}}, -w * 0.52f, w * 0.52f);
    } else {
        b.color = Shade(wall, 0.8f);
        b.Box(glm::vec3(0, hgt + 0.3f, 0), glm::vec3(w + 0.3f, 0.6f, d + 0.3f));
        b.color = glm::vec4(0.45f, 0.45f, 0.47f, 1);
        b.Box(glm::vec3(w * 0.2f, hgt + 0.9f, 0), glm::vec3(1.5f, 1.2f, 1.5f)); // roof plant
    }
    if (city) { // shop front awning at the street
        static const glm::vec4 awn[3] = {
            {0.75f, 0.15f, 0.12f, 1}, {0.15f, 0.45f, 0.30f, 1}, {0.15f, 0.30f, 0.65f, 1}};
        b.color = awn[static_cast<int>(PropHash(seed, 7) * 2.99f)];
        b.Tapered(glm::vec3(0, 2.8f, d * 0.5f + 0.6f), {w * 0.4f, 0.6f}, {w * 0.4f, 0.3f}, 0.4f, -0.3f);
    }
}

void Lamp(MeshBuilder& b, const TrackLook& look) {
    b.color = glm::vec4(0.35f, 0.36f, 0.38f, 1);
    b.Tapered(glm::vec3(0), {0.12f, 0.12f}, {0.07f, 0.07f}, 7.0f);
    // The arm points along local +Z, so the item's yaw must face the road. BuildTrackScenery uses
    // the same direction to lay the pool of light.
    b.Beam(glm::vec3(0, 6.9f, 0), glm::vec3(0, 7.2f, 1.8f), 0.08f, 0.08f); // arm over the road (+Z)
    b.color = look.night ? glm::vec4(3.5f, 3.1f, 2.2f, 1) : glm::vec4(0.85f, 0.85f, 0.80f, 1);
    b.Box(glm::vec3(0, 7.1f, 1.9f), glm::vec3(0.35f, 0.12f, 0.6f));
}

void Rock(MeshBuilder& b, const TrackLook& look, std::uint32_t seed) {
    const std::string s = look.setting;
    glm::vec4 c = glm::vec4(0.50f, 0.50f, 0.50f, 1);
    if (s == "canyon")
        c = glm::vec4(0.72f, 0.36f, 0.20f, 1);
    else if (s == "volcano")
        c = glm::vec4(0.16f, 0.14f, 0.14f, 1);
    else if (s == "pine")
        c = glm::vec4(0.52f, 0.54f, 0.56f, 1);
    b.color = Shade(c, 0.85f + 0.3f * PropHash(seed, 1));
    const glm::vec3 r(1.0f + PropHash(seed, 2), 0.7f + 0.6f * PropHash(seed, 3), 1.0f + PropHash(seed, 4));
    // The centre sits at 0.45 of the vertical radius, less than the radius itself, so the lower
    // part of the rock is sunk and it does not balance on a point.
    b.Ball(glm::vec3(0, r.y * 0.45f, 0), r, 1, 0.25f, seed);
    if (s == "volcano" && PropHash(seed, 5) < 0.35f) { // glowing lava crack
        b.color = glm::vec4(2.5f, 0.9f, 0.2f, 1);
        b.Box(glm::vec3(0, 0.05f, 0), glm::vec3(r.x * 1.6f, 0.12f, 0.25f));
    }
}

void Fence(MeshBuilder& b) {
    b.color = glm::vec4(0.62f, 0.48f, 0.32f, 1);
    // Along the road (local x), posts every 5 m.
    for (float x : {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f})
        b.Box(glm::vec3(x, 0.6f, 0), glm::vec3(0.15f, 1.2f, 0.15f));
    b.color = glm::vec4(0.72f, 0.58f, 0.40f, 1);
    // The rails are 20 m long and end at the outer posts, so fences placed 20 m apart in a line
    // join up. AddProp leaves out the scale to keep these lengths.
    b.Box(glm::vec3(0, 1.0f, 0), glm::vec3(20.0f, 0.12f, 0.08f));
    b.Box(glm::vec3(0, 0.55f, 0), glm::vec3(20.0f, 0.12f, 0.08f));
}

void Cactus(MeshBuilder& b, std::uint32_t seed) {
    b.color = glm::vec4(0.30f, 0.52f, 0.28f, 1);
    const float h = 2.5f + 1.5f * PropHash(seed, 1);
    b.Cylinder(glm::vec3(0, h * 0.5f, 0), 1, 0.3f, h, 6);
    // Arms are placed by height h but have fixed lengths. The upright part still meets the
    // horizontal one over the whole range of h, 2.5 to 4 m; check both ends when changing these
    // numbers.
    b.Cylinder(glm::vec3(0.55f, h * 0.55f, 0), 0, 0.2f, 0.7f, 6);
    b.Cylinder(glm::vec3(0.8f, h * 0.7f, 0), 1, 0.2f, 1.0f, 6);
    b.Cylinder(glm::vec3(-0.5f, h * 0.45f, 0), 0, 0.18f, 0.6f, 6);
    b.Cylinder(glm::vec3(-0.7f, h * 0.55f, 0), 1, 0.18f, 0.8f, 6);
}

void Shrub(MeshBuilder& b, std::uint32_t seed) {
    b.color = glm::vec4(0.30f, 0.45f, 0.22f, 1);
    b.Ball(glm::vec3(0, 0.5f, 0), glm::vec3(1.0f, 0.7f, 1.0f), 1, 0.2f, seed);
}

} // namespace

float PropHash(std::uint32_t seed, std::uint32_t salt) {
    // Mixes seed and salt with unsigned arithmetic, whose wrap-around is well defined, so the
    // result repeats on every run. Callers use a different salt for each property to keep, say,
    // height and shade unrelated.
    std::uint32_t h = seed * 0x9E3779B1u + salt * 0x85EBCA77u + 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, and divides by 2^24 - 1. Both 0 and 1 can
    // therefore come out.
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

void AddProp(MeshBuilder& b, const std::string& kind, const glm::vec3& at, float yaw, float scale,
             const TrackLook& look, std::uint32_t seed) {
    const glm::mat4 saved = b.transform;
    // Buildings turn scale into floors, lamps apply it themselves with a lower limit of 0.7, and
    // fences ignore it; the rest are scaled by the frame.
    const bool sized = kind != "building" && kind != "lamp" && kind != "fence";
    b.transform = saved * Frame(at, yaw, sized ? scale : 1.0f);
    if (kind == "tree")
        Tree(b, look, seed);
    else if (kind == "pine")
        Pine(b, seed);
    else if (kind == "palm")
        Palm(b, seed);
    else if (kind == "building")
        Building(b, look, seed, scale);
    else if (kind == "lamp") {
        b.transform = glm::scale(b.transform, glm::vec3(std::max(0.7f, scale)));
        Lamp(b, look);
    } else if (kind == "rock")
        Rock(b, look, seed);
    else if (kind == "fence")
        Fence(b);
    else if (kind == "cactus")
        Cactus(b, seed);
    else
        Shrub(b, seed);
    // The builder is shared with the road and other props, so its transform must be back before
    // the next shape. The colour is not restored: callers set their own before drawing.
    b.transform = saved;
}

void AddPoliceCar(MeshBuilder& b, const glm::vec3& at, float yaw) {
    const glm::mat4 saved = b.transform;
    b.transform = saved * Frame(at, yaw, 1.0f);
    b.color = glm::vec4(0.95f, 0.95f, 0.96f, 1);
    b.Box(glm::vec3(0, 0.65f, 0), glm::vec3(1.8f, 0.6f, 4.4f));
    b.color = glm::vec4(0.10f, 0.15f, 0.35f, 1);
    b.Tapered(glm::vec3(0, 0.95f, -0.2f), {0.85f, 1.2f}, {0.75f, 0.9f}, 0.55f);
    // One centimetre wider than the body on each side, so the band does not share a plane with the
    // doors and flicker.
    b.Box(glm::vec3(0, 0.62f, 0), glm::vec3(1.82f, 0.18f, 4.0f)); // side band
    b.color = glm::vec4(0.05f, 0.05f, 0.06f, 1);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.4f})
            b.Cylinder(glm::vec3(x, 0.33f, z), 0, 0.33f, 0.25f, 8);
    b.color = glm::vec4(0.2f, 0.2f, 0.22f, 1);
    // The top of this base is at 1.6 m. BuildTrackScenery hangs the red and blue lamps just above
    // it, so the two sets of numbers must change together.
    b.Box(glm::vec3(0, 1.55f, -0.2f), glm::vec3(1.0f, 0.1f, 0.3f)); // light bar base
    b.transform = saved;
}

void AddCornerSign(MeshBuilder& b, const glm::vec3& at, float yaw, bool right, bool sharp) {
    const glm::mat4 saved = b.transform;
    b.transform = saved * Frame(at, yaw, 1.0f);
    b.color = glm::vec4(0.35f, 0.35f, 0.37f, 1);
    b.Box(glm::vec3(-0.8f, 0.6f, 0), glm::vec3(0.1f, 1.2f, 0.1f));
    b.Box(glm::vec3(0.8f, 0.6f, 0), glm::vec3(0.1f, 1.2f, 0.1f));
    b.color = sharp ? glm::vec4(0.85f, 0.12f, 0.10f, 1) : glm::vec4(0.95f, 0.80f, 0.10f, 1);
    b.Box(glm::vec3(0, 1.55f, 0), glm::vec3(2.2f, 0.8f, 0.06f));
    b.color = glm::vec4(0.98f, 0.98f, 0.98f, 1);
    // The frame's +X is the right-hand side for a rider travelling along its +Z, who sees the -Z
    // face, so a right-hand corner points its tips towards +X.
    const float dir = right ? 1.0f : -1.0f;
    const int n = sharp ? 3 : 2;
    for (int i = 0; i < n; ++i) {
        // Centres the row on the board: three chevrons stand at -0.6, 0 and 0.6, two at -0.3 and
        // 0.3.
        const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 0.6f;
        // A chevron ">" (or "<") on the face towards -Z, just in front of the board.
        const glm::vec3 tip(x + dir * 0.18f, 1.55f, -0.04f), top(x - dir * 0.12f, 1.85f, -0.04f),
            bottom(x - dir * 0.12f, 1.25f, -0.04f);
        const glm::vec3 tip2 = tip - glm::vec3(dir * 0.14f, 0, 0), top2 = top - glm::vec3(dir * 0.14f, 0, 0),
                        bottom2 = bottom - glm::vec3(dir * 0.14f, 0, 0);
        b.Quad(top2, top, tip, tip2, glm::vec3(0, 0, -1));
        b.Quad(tip2, tip, bottom, bottom2, glm::vec3(0, 0, -1));
    }
    b.transform = saved;
}

std::shared_ptr<engine::Mesh> BillboardMesh() {
    // Built on the first call and then shared by every billboard, so the mesh must not be changed
    // for a single one.
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        MeshBuilder b;
        b.uvRect = {0.0f, 0.0f, 0.02f, 0.02f}; // posts and frame: a corner of the picture (its frame colour)
        b.color = glm::vec4(0.6f, 0.6f, 0.62f, 1);
        b.Box(glm::vec3(-1.5f, 1.6f, -0.05f), glm::vec3(0.15f, 3.2f, 0.15f));
        b.Box(glm::vec3(1.5f, 1.6f, -0.05f), glm::vec3(0.15f, 3.2f, 0.15f));
        b.Box(glm::vec3(0, 3.2f, -0.08f), glm::vec3(4.2f, 2.2f, 0.1f)); // back panel
        // The picture on +Z (the side turned to the camera), mirrored on the back.
        b.uvRect = {0, 0, 1, 1};
        b.color = glm::vec4(1.0f);
        const glm::vec3 a(-2.0f, 2.2f, 0.0f), c(2.0f, 4.2f, 0.0f);
        // Seen from +Z, +X is on the viewer's left: u runs from +X to -X.
        b.Triangle(a, glm::vec3(a.x, c.y, 0), c, glm::vec3(0, 0, 1), {1, 0}, {1, 1}, {0, 1});
        b.Triangle(a, c, glm::vec3(c.x, a.y, 0), glm::vec3(0, 0, 1), {1, 0}, {0, 1}, {0, 0});
        // The back panel spans z -0.13 to -0.03, so the front picture at 0 and this one at -0.16
        // each stand 3 cm clear of it.
        const float z = -0.16f;
        b.Triangle({a.x, a.y, z}, {a.x, c.y, z}, {c.x, c.y, z}, glm::vec3(0, 0, -1), {0, 0}, {0, 1}, {1, 1});
        b.Triangle({a.x, a.y, z}, {c.x, c.y, z}, {c.x, a.y, z}, glm::vec3(0, 0, -1), {0, 0}, {1, 1}, {1, 0});
        return b.Build("Billboard");
    }();
    return mesh;
}
