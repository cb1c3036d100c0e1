/*
 * Builds a complete motorcycle and its rider out of simple solids and keeps the result per bike
 * type. BikeModelFor clamps the type number, takes a lock and, while that slot of its static cache
 * is empty, has Make fill it. Make takes axle positions from the layout and colours and shape
 * options from the type's paint and style, then places the shapes in model space; a builder's
 * transform shifts them to the origin of the object they hang on. Builders carry state: colour,
 * transform and picture rectangle affect the shapes added afterwards, so statement order matters.
 */
#include "game/visuals/BikeModel.h"

#include "engine/render/Mesh.h"
#include "game/ride/BikeTemplate.h"
#include "game/visuals/MeshBuilder.h"
#include "game/visuals/VisualPalette.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace {

constexpr glm::vec4 kBlack{0.06f, 0.06f, 0.07f, 1};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr glm::vec4 kMetal{0.62f, 0.63f, 0.66f, 1};
constexpr glm::vec4 kChrome{0.80f, 0.81f, 0.84f, 1};
constexpr glm::vec4 kScreen{0.25f, 0.32f, 0.40f, 1};
constexpr glm::vec4 kLamp{1.0f, 0.97f, 0.85f, 1};

// Moves model-space coordinates so that origin lands on zero. Parts can then be laid out with
// whole-bike positions and still come out in the local space of an object placed at origin.
glm::mat4 Offset(const glm::vec3& origin) {
    return glm::translate(glm::mat4(1.0f), -origin);
}

// Built around its own centre with the axle along X, so spinning the wheel is a plain rotation
// about local X. Bands overlap slightly to leave no gaps: at radius 0.30 the tyre reaches in to
// 0.23 while the rim starts at 0.232.
std::shared_ptr<engine::Mesh> Wheel(float radius, const glm::vec4& rim, bool front) {
    MeshBuilder b;
    b.color = kTyre;
    b.Torus(glm::vec3(0), radius, radius - 0.07f, front ? 0.12f : 0.17f, 16);
    b.color = rim;
    b.Torus(glm::vec3(0), radius - 0.068f, radius - 0.09f, 0.06f, 16);
    // Five spokes and the hub.
    for (int i = 0; i < 5; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
        // Spokes lie in the YZ plane, 72 degrees apart, and end inside the rim band: at radius
        // 0.30 they reach 0.215, with the rim spanning 0.21 to 0.232.
        const glm::vec3 out(0, std::cos(a) * (radius - 0.085f), std::sin(a) * (radius - 0.085f));
        b.Beam(glm::vec3(0), out, 0.05f, 0.12f, glm::vec3(1, 0, 0));
    }
    b.color = kMetal;
    b.Cylinder(glm::vec3(0), 0, 0.05f, front ? 0.14f : 0.19f, 8);
    b.color = kMetal; // brake disc(s) between the spokes and the hub
    // The front wheel gets a pair of large discs, one on either side of the hub; the rear gets a
    // single smaller one at negative X.
    b.Cylinder(glm::vec3(front ? -0.075f : -0.09f, 0, 0), 0, radius * (front ? 0.5f : 0.36f), 0.01f, 12);
    if (front)
        b.Cylinder(glm::vec3(0.075f, 0, 0), 0, radius * 0.5f, 0.01f, 12);
    return b.Build(front ? "FrontWheel" : "RearWheel");
}

BikeModelMeshes Make(int uid, const BikeObjectDesc& d) {
    BikeModelMeshes m;
    const BikePartOrigins o = BikePartOrigins::Of(d);
    const ClassPaint paint = PaintForClass(ClassOfBike(uid));
    const BikeStyle st = StyleOfBike(uid);
    // The height of the front axle doubles as the wheel radius, which puts the tyre's lowest point
    // at y = 0. The rear wheel and the swing arm's end use the same r; of RearWheel, just the z is
    // read here.
    const float fz = d.FrontWheel.z, rz = d.RearWheel.z, r = d.FrontWheel.y;
    const glm::vec3 head(0, 0.86f, fz - 0.30f); // steering head
    // The fork mesh below has its origin at this same point, so an object placed at forkPivot can
    // steer by rotation alone.
    m.forkPivot = head;
    const float rake = glm::radians(24.0f);
    // Up, tilted 24 degrees towards the rear: about (0, 0.91, -0.41). BikeVisual turns the fork
    // and the front wheel about this axis, so it has to agree with the slope of the fork legs.
    m.steerAxis = glm::normalize(glm::vec3(0, std::cos(rake), -std::sin(rake)));
    const glm::vec3 pivot(0, 0.45f, -0.02f); // swing-arm pivot

    // --- body ---
    MeshBuilder b;
    // From here to the muffler section, coordinates given to b are model space.
    b.transform = Offset(o.body);
    b.color = st.frame;
    b.Beam(head, glm::vec3(0, 0.62f, 0.12f), 0.10f, 0.12f);  // spine
    b.Beam(glm::vec3(0, 0.62f, 0.12f), pivot, 0.12f, 0.10f); // down to the pivot
    b.Beam(glm::vec3(0.09f, 0.74f, -0.05f), glm::vec3(0.06f, 0.82f, rz - 0.05f), 0.03f, 0.04f); // subframe
    b.Beam(glm::vec3(-0.09f, 0.74f, -0.05f), glm::vec3(-0.06f, 0.82f, rz - 0.05f), 0.03f, 0.04f);
    // Swing arm: two legs from the pivot to the rear axle.
    b.Beam(pivot + glm::vec3(0.10f, 0, 0), glm::vec3(0.10f, r, rz), 0.04f, 0.07f);
    b.Beam(pivot + glm::vec3(-0.10f, 0, 0), glm::vec3(-0.10f, r, rz), 0.04f, 0.07f);
    // Engine: crankcase, cylinders, sump.
    b.color = glm::vec4(0.22f, 0.22f, 0.24f, 1);
    b.Box(glm::vec3(0, 0.40f, 0.10f), glm::vec3(0.30f, 0.26f, 0.38f));
    b.color = kMetal;
    b.Tapered(glm::vec3(0, 0.52f, 0.20f), {0.13f, 0.08f}, {0.12f, 0.07f}, 0.20f, 0.05f);
    b.color = glm::vec4(0.30f, 0.30f, 0.32f, 1);
    b.Cylinder(glm::vec3(0.16f, 0.38f, 0.12f), 0, 0.09f, 0.04f, 8); // clutch cover
    // Tank.
    b.color = paint.body;
    // The tank's rear edge is fixed at z = -0.08 and its length grows forward: with a tankLength
    // of 0.50 it ends at 0.42 and is centred on 0.17.
    const float tankZ0 = -0.08f, tankZ1 = tankZ0 + st.tankLength;
    b.Tapered(glm::vec3(0, 0.74f, (tankZ0 + tankZ1) * 0.5f), {0.15f, st.tankLength * 0.5f},
              {0.10f, st.tankLength * 0.36f}, st.tankHeight, -0.03f);
    b.color = st.accent; // stripe over the tank
    // Raised 2 mm above the tank's top so that the stripe is not buried in it; it follows both
    // tankHeight and tankLength.
    b.Box(glm::vec3(0, 0.74f + st.tankHeight + 0.002f, (tankZ0 + tankZ1) * 0.5f - 0.02f),
          glm::vec3(0.05f, 0.006f, st.tankLength * 0.6f));
    // Seat and tail.
    b.color = kBlack;
    b.Tapered(glm::vec3(0, 0.76f, -0.25f), {0.13f, 0.18f}, {0.11f, 0.16f}, 0.07f);
    b.color = paint.body;
    // tailRise moves the top while the base stays at 0.74. A rise of 0.10 gives a top of 0.94 and
    // a height of 0.20, and the tail stripe below follows it.
    const float tailTop = 0.84f + st.tailRise;
    b.Tapered(glm::vec3(0, 0.74f, rz - 0.02f), {0.11f, 0.18f}, {0.05f, 0.16f}, tailTop - 0.74f, -0.05f);
    b.color = paint.trim;
    b.Box(glm::vec3(0, tailTop - 0.04f, rz - 0.06f), glm::vec3(0.12f, 0.02f, 0.22f)); // tail stripe
    // Rear fender and number plate.
    b.color = kBlack;
    b.Beam(glm::vec3(0, 0.70f, rz - 0.12f), glm::vec3(0, 0.55f, rz - 0.38f), 0.12f, 0.02f);
    b.color = glm::vec4(0.92f, 0.92f, 0.90f, 1);
    b.Box(glm::vec3(0, 0.52f, rz - 0.38f), glm::vec3(0.16f, 0.10f, 0.01f));
    // Foot pegs.
    b.color = kMetal;
    b.Cylinder(glm::vec3(0, 0.36f, -0.12f), 0, 0.015f, 0.44f, 6);
    // Fairing by style.
    if (st.fairing == 2) {
        b.color = paint.body;
        // Side panels from the nose down to the belly, extruded across.
        const std::vector<glm::vec2> side = {{fz - 0.20f, 0.92f},    {fz - 0.10f, 0.72f}, {fz - 0.22f, 0.42f},
                                             {0.05f, 0.28f},         {-0.10f, 0.36f},     {0.02f, 0.70f},
                                             {head.z - 0.02f, 0.98f}};
        b.ExtrudeX(side, -0.17f, 0.17f);
        b.color = paint.trim;
        // The stripes sit at x = 0.172, 2 mm outside the panel's 0.17, to stay visible on its
        // surface. A wider panel needs them moved out too.
        b.Beam(glm::vec3(0.172f, 0.72f, fz - 0.14f), glm::vec3(0.172f, 0.40f, -0.05f), 0.004f, 0.05f,
               glm::vec3(1, 0, 0));
        b.Beam(glm::vec3(-0.172f, 0.72f, fz - 0.14f), glm::vec3(-0.172f, 0.40f, -0.05f), 0.004f, 0.05f,
               glm::vec3(-1, 0, 0));
        b.color = st.accent;
        // Goes right through the fairing: 0.345 wide against the shell's 0.34, so it shows on both
        // flanks.
        b.Box(glm::vec3(0, 0.52f, 0.15f), glm::vec3(0.345f, 0.06f, 0.20f)); // side number panel
    } else if (st.fairing == 1) {
        b.color = paint.body;
        // Also (z, y) pairs, but its rear edge stops just behind the steering head, leaving the
        // engine uncovered.
        const std::vector<glm::vec2> cowl = {{fz - 0.18f, 0.94f},
                                             {fz - 0.10f, 0.74f},
                                             {fz - 0.26f, 0.60f},
                                             {head.z - 0.05f, 0.66f},
                                             {head.z - 0.05f, 0.98f}};
        b.ExtrudeX(cowl, -0.16f, 0.16f);
        b.color = paint.trim;
        b.Box(glm::vec3(0, 0.58f, 0.12f), glm::vec3(0.33f, 0.10f, 0.30f)); // lower side covers
    } else {
        b.color = paint.body; // small fly screen and side covers
        b.Box(glm::vec3(0, 0.64f, -0.12f), glm::vec3(0.26f, 0.12f, 0.18f));
        b.color = paint.trim;
        b.Box(glm::vec3(0, 0.50f, 0.05f), glm::vec3(0.34f, 0.05f, 0.08f)); // radiator shroud stripe
    }
    // A screen height of zero or less means no screen. Otherwise it leans back 0.9 m per metre of
    // height, so a height of 0.20 ends 0.18 further back.
    if (st.screen > 0.0f) {
        b.color = kScreen;
        b.Beam(glm::vec3(0, 0.95f, fz - 0.20f),
               glm::vec3(0, 0.95f + st.screen, fz - 0.20f - st.screen * 0.9f), 0.22f, 0.01f,
               glm::vec3(0, 0, 1));
    }
    b.color = kLamp; // headlight(s)
    if (st.fairing == 0)
        b.Cylinder(glm::vec3(0, 0.86f, fz - 0.16f), 2, 0.08f, 0.06f, 10);
    else {
        b.Box(glm::vec3(0.07f, 0.80f, fz - 0.12f), glm::vec3(0.08f, 0.04f, 0.03f));
        b.Box(glm::vec3(-0.07f, 0.80f, fz - 0.12f), glm::vec3(0.08f, 0.04f, 0.03f));
    }
    if (st.muffler == 2) { // the second silencer on the left (the right one is the Muffler part)
        b.color = kChrome;
        // Still in model space, as the transform has not yet moved to the muffler. Radius and
        // length match the right-hand cylinder drawn later.
        b.Cylinder(glm::vec3(-0.14f, 0.48f, rz + 0.02f), 2, 0.065f, 0.42f, 8);
    }
    b.color = kBlack; // exhaust headers under the engine
    b.Beam(glm::vec3(0, 0.34f, 0.28f), glm::vec3(0.0f, 0.24f, 0.0f), 0.12f, 0.05f);
    // Ends 0.2 m ahead of the muffler's origin, inside the front of the round silencer, which
    // spans -0.19 to 0.23 along z, so the pipe joins without a gap.
    b.Beam(glm::vec3(0.0f, 0.24f, 0.0f), o.muffler + glm::vec3(-0.02f, -0.03f, 0.2f), 0.06f, 0.05f);

    // --- fork and handlebars, about the steering head ---
    MeshBuilder f;
    f.transform = Offset(head);
    const glm::vec3 axle(0, r, fz);
    f.color = kChrome;
    // The chrome tubes stop 0.12 above the axle and the sliders start at 0.14, a 2 cm overlap that
    // hides the joint.
    f.Beam(glm::vec3(0.09f, head.y + 0.06f, head.z + 0.02f), axle + glm::vec3(0.09f, 0.12f, 0), 0.045f,
           0.045f);
    f.Beam(glm::vec3(-0.09f, head.y + 0.06f, head.z + 0.02f), axle + glm::vec3(-0.09f, 0.12f, 0), 0.045f,
           0.045f);
    f.color = kBlack;
    f.Beam(axle + glm::vec3(0.09f, 0.14f, 0), axle + glm::vec3(0.09f, -0.01f, 0), 0.055f, 0.06f); // sliders
    f.Beam(axle + glm::vec3(-0.09f, 0.14f, 0), axle + glm::vec3(-0.09f, -0.01f, 0), 0.055f, 0.06f);
    f.Box(glm::vec3(0, head.y + 0.06f, head.z + 0.02f), glm::vec3(0.24f, 0.03f, 0.08f)); // top clamp
    f.Beam(glm::vec3(0.30f, head.y + 0.05f, head.z - 0.05f),
           glm::vec3(-0.30f, head.y + 0.05f, head.z - 0.05f), 0.025f, 0.025f); // bars
    f.color = paint.body;                                                      // front mudguard
    // The underside has to clear the tyre: the guard runs 3 to 4 cm beyond the wheel radius, and
    // turns with the fork because it belongs to that mesh.
    f.Beam(axle + glm::vec3(0, r + 0.03f, 0.18f), axle + glm::vec3(0, r + 0.04f, -0.14f), 0.12f, 0.02f);
    m.fork = f.Build("BikeFork");

    m.frontWheel = Wheel(r, st.accent, true);
    m.rearWheel = Wheel(r, st.accent, false);

    // --- muffler (in the body: its shake is too small to see): the exhaust end is the
    // Exhaust point, 0.2 m behind the muffler's origin ---
    MeshBuilder& mu = b;
    mu.transform = Offset(o.body) * glm::translate(glm::mat4(1.0f), o.muffler);
    mu.color = kChrome;
    if (st.muffler == 1) // short and fat, angled up
        mu.Tapered(glm::vec3(0, -0.07f, -0.05f), {0.07f, 0.16f}, {0.06f, 0.14f}, 0.15f, -0.03f);
    else
        mu.Cylinder(glm::vec3(0, 0, 0.02f), 2, 0.065f, 0.42f, 8);
    mu.color = kBlack;
    mu.Cylinder(glm::vec3(0, 0, -0.19f), 2, 0.035f, 0.03f, 6); // the outlet
    // The unlit brake lamp; the lit one is drawn over it while braking.
    b.transform = Offset(o.body) * glm::translate(glm::mat4(1.0f), o.brakeLight);
    b.color = glm::vec4(0.35f, 0.04f, 0.04f, 1);
    b.Box(glm::vec3(0, 0, -0.05f), glm::vec3(0.12f, 0.04f, 0.03f));
    m.body = b.Build("BikeBody");

    // --- lit brake lamp ---
    MeshBuilder bl;
    bl.color = glm::vec4(1.0f, 0.12f, 0.08f, 1);
    // Same centre as the unlit lamp but slightly larger in all three directions, so it encloses
    // the dark one instead of sharing its faces.
    bl.Box(glm::vec3(0, 0, -0.05f), glm::vec3(0.13f, 0.05f, 0.035f));
    m.brakeOn = bl.Build("BrakeLightON");

    // --- rider: crouched over the tank, hands on the bars, feet on the pegs ---
    MeshBuilder s;
    s.transform = Offset(o.rider);
    const glm::vec3 hip(0, 0.90f, -0.28f), shoulder(0, 1.20f, 0.10f);
    // The rider's picture: the suit in the left half (u 0..0.5), the helmet in the right.
    s.uvRect = {0.0f, 0.5f, 0.5f, 1.0f}; // torso and arms: top half of the suit
    s.Beam(hip, shoulder, 0.34f, 0.22f, glm::vec3(0, 1, 0.4f));
    s.Beam(shoulder + glm::vec3(0, 0, -0.02f), shoulder + glm::vec3(0, 0.06f, 0.06f), 0.30f, 0.14f);
    // Derived from the handlebar's position, 3 cm in from its end, so hands and bars stay together
    // if the steering head moves.
    const glm::vec3 grip(0.27f, head.y + 0.05f, head.z - 0.06f);
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 sh = shoulder + glm::vec3(side * 0.17f, -0.02f, 0);
        // Midway between shoulder and grip, then 6 cm outwards and 7 cm down, which gives a bent
        // arm on either side.
        const glm::vec3 elbow =
            (sh + glm::vec3(side * grip.x, grip.y, grip.z)) * 0.5f + glm::vec3(side * 0.06f, -0.07f, 0);
        s.Beam(sh, elbow, 0.09f, 0.09f);
        s.Beam(elbow, glm::vec3(side * grip.x, grip.y, grip.z), 0.08f, 0.08f);
    }
    s.uvRect = {0.0f, 0.0f, 0.5f, 0.5f}; // legs: bottom half
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 h = hip + glm::vec3(side * 0.12f, 0, 0.02f);
        const glm::vec3 knee(side * 0.20f, 0.78f, 0.05f);
        const glm::vec3 foot(side * 0.18f, 0.40f, -0.14f);
        s.Beam(h, knee, 0.13f, 0.13f);
        s.Beam(knee, foot, 0.10f, 0.10f);
    }
    // The tiny rectangle makes these boxes sample one small patch of the picture, not a squeezed
    // copy of the suit.
    s.uvRect = {0.0f, 0.0f, 0.025f, 0.05f}; // boots and gloves: the suit's base colour
    s.color = glm::vec4(0.6f, 0.6f, 0.6f, 1);
    for (float side : {1.0f, -1.0f}) {
        s.Box(glm::vec3(side * 0.18f, 0.38f, -0.10f), glm::vec3(0.08f, 0.08f, 0.20f));
        s.Box(glm::vec3(side * grip.x, grip.y, grip.z), glm::vec3(0.08f, 0.07f, 0.09f));
    }
    MeshBuilder& h = s;
    h.uvRect = {0.5f, 0.0f, 1.0f, 1.0f};
    // Back to white after the grey of the boots, which would otherwise carry over to the helmet. h
    // is another name for s, so the helmet joins the rider's mesh.
    h.color = glm::vec4(1.0f);
    h.sphericalUV = true;
    const glm::vec3 helmetAt = shoulder + glm::vec3(0, 0.16f, 0.10f);
    h.Ball(helmetAt, glm::vec3(0.14f, 0.14f, 0.16f), 1);
    // Switched off again for the chin guard, a box that takes its colour from a small rectangle.
    h.sphericalUV = false;
    h.uvRect = {0.505f, 0.40f, 0.51f, 0.42f}; // chin guard in the visor colour
    h.Box(helmetAt + glm::vec3(0, -0.08f, 0.09f), glm::vec3(0.14f, 0.06f, 0.08f));
    m.rider = s.Build("Rider");

    MeshBuilder g; // garage display lights: headlight beam and a tail glow
    g.color = glm::vec4(1.0f, 0.95f, 0.80f, 0.5f);
    g.Quad(glm::vec3(-0.1f, 0.78f, fz - 0.09f), glm::vec3(0.1f, 0.78f, fz - 0.09f),
           glm::vec3(0.1f, 0.84f, fz - 0.09f), glm::vec3(-0.1f, 0.84f, fz - 0.09f), glm::vec3(0, 0, 1));
    m.headlightGlow = g.Build("HeadlightGlow");
    // The builder is reused; without clearing it the brake glow would contain the headlight quad
    // as well. Neither glow sets a transform, so both keep model-space positions.
    g.Clear();
    g.color = glm::vec4(1.0f, 0.1f, 0.05f, 1.0f);
    g.Box(o.brakeLight + glm::vec3(0, 0, -0.01f), glm::vec3(0.16f, 0.07f, 0.03f));
    m.brakeGlow = g.Build("GarageBrakeGlow");
    return m;
}

} // namespace

// A set body mesh marks a slot as built, so the first call for a type fixes its layout and later
// ones ignore desc. Out-of-range numbers are clamped: -1 uses slot 0. The lock is held during the
// build, so two threads cannot make the same type twice. The static array does not move, so the
// returned reference outlives the call.
const BikeModelMeshes& BikeModelFor(int uid, const BikeObjectDesc& desc) {
    static std::array<BikeModelMeshes, BikeTemplate::ModelCount> cache;
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const std::size_t i = static_cast<std::size_t>(std::clamp(uid, 0, BikeTemplate::ModelCount - 1));
    if (!cache[i].body)
        cache[i] = Make(static_cast<int>(i), desc);
    return cache[i];
}
