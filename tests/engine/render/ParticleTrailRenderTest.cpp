// Particle systems and trails drawn offscreen: where they change the picture, that they stop,
// and the simulation rules (game time, seeds, limits) the game relies on.
#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine::test {
namespace {

using ParticleRender = RenderFixture;

// A fresh frame of the world's loop with `dt` seconds of real time.
void Frame(World& w, float dt) {
    // The clock goes first, because the updates take their time step from it; `dt` is real time,
    // and the clock's time scale decides how much of it reaches the particles. Pending starts run
    // before the updates so that components added since the last frame are ready.
    w.clock().BeginFrame(dt);
    w.RunPendingStarts();
    w.UpdateAll();
    w.LateUpdateAll();
    w.EndFrame();
}

// Builds a red emitter whose picture is predictable: zero start speed keeps the particles stacked
// on the emitter, equal minimum and maximum values leave nothing to chance in size or lifetime,
// and the fixed seed settles the rest. The world owns the object; the caller gets a reference to
// adjust further.
ParticleSystem& AddSmoke(World& w, const glm::vec3& at, BlendMode blend) {
    GameObject& go = w.CreateObject("Smoke");
    go.transform().SetPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.emissionRate = 200.0f;
    ps.startSpeedMin = ps.startSpeedMax = 0.0f;
    ps.startLifetimeMin = ps.startLifetimeMax = 0.5f;
    ps.startSizeMin = ps.startSizeMax = 1.5f;
    ps.startColor = ps.startColorAlt = {1, 0, 0, 1};
    ps.colorMid = ps.colorEnd = glm::vec4(1.0f); // no fading: the probe sees the full colour
    ps.blend = blend;
    ps.SetSeed(7);
    return ps;
}

TEST_F(ParticleRender, EmittingSystemDrawsWhereItIsAndVanishesAfterTheRateGoesToZero) {
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        SCOPED_TRACE(blend == BlendMode::Alpha ? "alpha" : "additive");
        ParticleSystem& ps = AddSmoke(*world, {0, 1, 0}, blend); // at the centre of the view
        // Five frames make 0.1 s, enough for about 20 particles at 200 per second, none of them
        // near the end of its 0.5 s life.
        for (int i = 0; i < 5; ++i)
            Frame(*world, 0.02f);
        ASSERT_GT(ps.particleCount(), 0);
        Draw();
        const glm::ivec4 c = Centre();
        // Red is the one channel both blend modes must raise: alpha blending covers the blue
        // background, while additive blending leaves the blue in place and adds to it.
        EXPECT_GT(c.r, 200) << "red smoke over the blue background";
        EXPECT_TRUE(ColourNear(Probe(3, 3), {0, 0, 1}, 0)) << "the corners stay background";
        EXPECT_EQ(renderer->stats().drawCalls, 1) << "one draw call for the whole system";
        // Two triangles make up the quad of one particle.
        EXPECT_EQ(renderer->stats().triangles, 2 * ps.particleCount());

        ps.emissionRate = 0.0f;
        for (int i = 0; i < 30; ++i) // 0.6 s, past every particle's 0.5 s life
            Frame(*world, 0.02f);
        EXPECT_EQ(ps.particleCount(), 0);
        Draw();
        EXPECT_TRUE(ColourNear(Centre(), {0, 0, 1}, 0)) << "nothing left once the rate is 0";
        EXPECT_EQ(renderer->stats().drawCalls, 0);
        world->Destroy(&ps.gameObject());
        // Runs the end-of-frame work after Destroy without letting time pass, before the next
        // blend mode adds its own emitter.
        Frame(*world, 0.0f);
    }
}

TEST_F(ParticleRender, ParticlesStayInTheWorldWhenTheEmitterMovesOn) {
    ParticleSystem& ps = AddSmoke(*world, {-1.5f, 1, 0}, BlendMode::Alpha);
    // The 0.5 s from AddSmoke is raised to 5 s, so that the particles certainly outlive the frames
    // that follow.
    ps.startLifetimeMin = ps.startLifetimeMax = 5.0f;
    for (int i = 0; i < 5; ++i)
        Frame(*world, 0.02f);
    // Emission stops before the move, so what is drawn afterwards was emitted at the old place.
    // Particles tied to the emitter would leave the view with it, and the probe would find plain
    // background.
    ps.emissionRate = 0.0f;
    ps.transform().SetPosition({30, 1, 0}); // far out of view
    Frame(*world, 0.02f);
    Draw();
    // Projects the old position to find its column, about 31 px left of the centre. The row needs
    // no projection, because the smoke is at the camera's own height.
    const int x = static_cast<int>(camera->WorldToScreenPoint({-1.5f, 1, 0}).x);
    EXPECT_GT(Probe(x, kHeight / 2).r, 200) << "the smoke stays where it was emitted";
    EXPECT_TRUE(ColourNear(Probe(kWidth - 10, kHeight / 2), {0, 0, 1}, 0));
}

TEST(ParticleSimulation, RunsOnGameTimeIsSeededAndBounded) {
    World w;
    // Creates emitters that differ in nothing but their seed, so any difference between two of
    // them must come from it.
    auto make = [&](std::uint32_t seed) -> ParticleSystem& {
        auto& ps = w.CreateObject("P").AddComponent<ParticleSystem>();
        ps.emissionRate = 50.0f;
        ps.startSpeedMin = 1.0f;
        // No particle starts faster than 4 m/s. The gravity check further down builds on this
        // bound, taking off 0.15 s of falling: 4 - 1.47 = 2.53. Change the two together.
        ps.startSpeedMax = 4.0f;
        ps.spreadAngle = 60.0f;
        ps.gravity = {0, -9.81f, 0};
        ps.startLifetimeMin = ps.startLifetimeMax = 10.0f;
        ps.SetSeed(seed);
        return ps;
    };
    ParticleSystem &a = make(11), &b = make(11), &c = make(12);
    // Paused game: no time passes for the particles.
    w.clock().SetTimeScale(0.0f);
    // These two frames pass 0.2 s of real time, which would give about 10 particles if the emitter
    // ignored the time scale.
    Frame(w, 0.1f);
    Frame(w, 0.1f);
    EXPECT_EQ(a.particleCount(), 0);
    w.clock().SetTimeScale(1.0f);
    for (int i = 0; i < 10; ++i)
        Frame(w, 0.02f);
    EXPECT_NEAR(a.particleCount(), 10, 1) << "50 per second for 0.2 s";
    // Must stop the test on a mismatch, since the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << "same seed, same particles";
    EXPECT_NE(a.particles()[0].velocity, c.particles()[0].velocity) << "another seed, other particles";
    // Gravity bends the first particle's path down: its vertical speed is below its start speed.
    EXPECT_LT(a.particles()[0].velocity.y, 4.0f - 9.81f * 0.15f);

    // About 10 particles are alive already, so the burst of 100 has room for roughly two.
    a.maxParticles = 12;
    a.Emit(100);
    EXPECT_EQ(a.particleCount(), 12) << "bursts respect maxParticles";
}

using TrailRender = RenderFixture;

// Lays a yellow trail over blue ground colour, so red and green measure how opaque the trail still
// is. The strip is probed while its points are between fresh and about 3 s old, then again after
// their whole 4 s life.
TEST_F(TrailRender, MovingTrailLeavesAMarkAlongItsPathThatStaysAndFades) {
    // Looking straight down at the ground from 8 m.
    camera->transform().SetPositionAndRotation({0, 8, 0},
                                               glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    GameObject& go = world->CreateObject("Skid");
    go.transform().SetPosition({-3, 0, -1});
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.width = 0.6f;
    trail.time = 4.0f;
    trail.color = {1, 1, 0, 1};
    trail.endColor = {1, 1, 0, 0};
    // Along a diagonal from (-3, 0, -1) to (3, 0, 1), 2 m per second.
    for (int i = 0; i <= 30; ++i) {
        go.transform().SetPosition(glm::mix(glm::vec3(-3, 0, -1), glm::vec3(3, 0, 1), i / 30.0f));
        Frame(*world, 0.1f);
    }
    // Must come before the jump below: a trail still emitting would stretch a strip from the end
    // of the path towards the new position.
    trail.emitting = false;
    go.transform().SetPosition({0, 0, 20}); // driving on, off the picture
    Frame(*world, 0.02f);
    Draw();
    auto onPath = [&](float t) {
        // Screen points count y from the bottom and Probe counts it from the top, hence the flip
        // on the next line.
        const glm::vec3 p = camera->WorldToScreenPoint(glm::mix(glm::vec3(-3, 0, -1), glm::vec3(3, 0, 1), t));
        return Probe(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    // The object passed t = 0.6 about 1.2 s before the draw and t = 0.95 about 0.2 s before it, so
    // these points have most of their 4 s left.
    for (float t : {0.6f, 0.75f, 0.95f}) { // the newer part is still bright
        SCOPED_TRACE(t);
        const glm::ivec4 c = onPath(t);
        EXPECT_GT(c.r, 100);
        EXPECT_GT(c.g, 100);
    }
    // With the camera pitched straight down, +Z is up on the screen. This point is 2.5 m above the
    // middle of the path, clear of the 0.6 m wide strip yet still inside the view.
    const glm::vec3 off = camera->WorldToScreenPoint({0, 0, 2.5f});
    EXPECT_TRUE(ColourNear(Probe(int(off.x), kHeight - 1 - int(off.y)), {0, 0, 1}, 0)) << "beside the path";
    EXPECT_GT(onPath(0.95f).r, onPath(0.1f).r) << "older points have faded more";
    EXPECT_EQ(renderer->stats().drawCalls, 1);

    // The trail is no longer emitting here, so reaching zero segments also shows that old points
    // go on ageing after emission stops.
    for (int i = 0; i < 50; ++i) // 5 s: every point has outlived its 4 s
        Frame(*world, 0.1f);
    EXPECT_EQ(trail.segmentCount(), 0);
    Draw();
    EXPECT_TRUE(ColourNear(onPath(0.9f), {0, 0, 1}, 0));
}

TEST(TrailPoints, AreSpacedAndCappedAndCopiesStartEmpty) {
    World w;
    GameObject& go = w.CreateObject("T");
    auto& t = go.AddComponent<TrailRenderer>();
    t.minVertexDistance = 0.5f;
    t.maxSegments = 10;
    // With no expiry by age, the cap of 10 is the one limit left to shorten the trail. The 9.9 m
    // path at 0.5 m spacing would otherwise give nearly twice as many segments.
    t.time = 0.0f; // forever
    for (int i = 0; i < 100; ++i) {
        go.transform().SetPosition({i * 0.1f, 0, 0});
        Frame(w, 0.02f);
    }
    EXPECT_EQ(t.segmentCount(), 10) << "the oldest dropped past maxSegments";
    // The object moves 0.1 m a frame, so a new point is due after five frames, 0.5 m past the one
    // before.
    EXPECT_NEAR(t.points().back().position.x - t.points()[t.points().size() - 2].position.x, 0.5f, 1e-4f);
    // A copied object takes the settings but must start its own trail. Sharing the points would
    // draw a strip where the copy has never been, and sharing the mesh would let two trails
    // overwrite each other's geometry.
    GameObject& copy = w.Instantiate(go);
    EXPECT_EQ(copy.GetComponent<TrailRenderer>()->segmentCount(), 0);
    EXPECT_NE(&copy.GetComponent<TrailRenderer>()->mesh(), &t.mesh());
}

} // namespace
} // namespace engine::test
