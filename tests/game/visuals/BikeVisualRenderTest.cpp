// The bikes drawn offscreen: each of the 13 models in its class paint and a shape of its
// own, at the centre of a camera looking at it; wheels that turn about their axles and a
// brake lamp that follows the look; smoke and marks driven by the look's rates.
#include "VisualsFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeTemplate.h"
#include "game/visuals/BikeVisual.h"
#include "game/visuals/VisualPalette.h"

#include <cstdlib>
#include <string>

namespace {

using BikeVisualRender = VisualsFixture;

// Pixels whose colour differs by more than `threshold` in some channel.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int threshold = 24) {
    // Counts pixels, not channels, and ignores alpha. A difference equal to the threshold does not
    // count: with 24, a channel going from 100 to 124 is the same, to 125 is different. If the
    // sizes differ, only the part both images have is compared.
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > threshold) {
                ++n;
                // Without this a pixel that differs in all three channels would count three times.
                break;
            }
    return n;
}

TEST_F(BikeVisualRender, EachModelStandsAtTheCentreInItsClassPaintAndLooksItsOwn) {
    std::vector<std::vector<std::uint8_t>> shots;
    for (int uid = 0; uid < BikeTemplate::ModelCount; ++uid) {
        SCOPED_TRACE("bike " + std::to_string(uid));
        // The world is rebuilt for each model so that no earlier bike is in the picture; the
        // camera and light settings are therefore made after it.
        ResetWorld();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        engine::RenderSettings::ambientLight = {1, 1, 1, 1}; // unlit colours: paint reads as it is
        Bike& bike = AddBike(uid);
        ASSERT_NE(AttachBikeVisual(bike), nullptr);
        // A second call must hand back the component that is already there instead of adding
        // another set of models and effects.
        EXPECT_EQ(AttachBikeVisual(bike), bike.GetComponent<BikeVisual>()) << "attached once";
        LookAt({2.6f, 0.9f, 0.0f}, {0.0f, 0.7f, 0.0f}); // from the right side
        Draw();
        MaybeSave("bike" + std::to_string(uid));
        // The background is pure black, so a colour sum above 20 can only come from something
        // drawn.
        const glm::ivec4 c = Probe(kWidth / 2, kHeight / 2);
        EXPECT_GT(c.r + c.g + c.b, 20) << "something at the centre of the view";
        // The class paint covers a good part of the bike.
        const glm::vec3 paint = glm::vec3(PaintForClass(ClassOfBike(uid)).body) * 255.0f;
        int painted = 0;
        const auto px = Pixels();
        for (std::size_t i = 0; i < px.size(); i += 4)
            painted += std::abs(px[i] - paint.r) < 14 && std::abs(px[i + 1] - paint.g) < 14 &&
                       std::abs(px[i + 2] - paint.b) < 14;
        EXPECT_GT(painted, kWidth * kHeight / 150) << "pixels in the class paint";
        EXPECT_LE(renderer->stats().drawCalls, 12) << "a handful of draw calls per bike";
        shots.push_back(px);
    }
    // Each pair is compared once; 13 models give 78 pairs.
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(Differing(shots[a], shots[b]), kWidth * kHeight / 200) << "bikes " << a << " and " << b;
}

TEST_F(BikeVisualRender, WheelsTurnAboutTheirAxlesAndTheBrakeLampFollowsTheLook) {
    Bike& bike = AddBike(9);
    BikeVisual& v = *AttachBikeVisual(bike);
    BikeObject& model = *bike.MyBikeObject;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    engine::RenderSettings::ambientLight = {1, 1, 1, 1};
    const glm::vec3 axle = model.RearWheelTran->position();
    LookAt(axle + glm::vec3(1.4f, 0, 0), axle); // the rear wheel fills the view
    // A copy of the controller's look, changed step by step from here on. Fields set in one part
    // of the test keep their value in the next.
    BikeLook look = bike.BikeControl->Look;
    auto wheelAt = [&](float degrees) {
        look.RearWheelSpin = degrees;
        v.Apply(look, 0.02f);
        Draw();
        return Pixels();
    };
    // The three shots are taken from left to right, so the wheel is left at 72 degrees for the
    // check that follows. The spin is an absolute angle: adding up 0, 36 and 72 would give 108.
    const auto at0 = wheelAt(0.0f), at36 = wheelAt(36.0f), at72 = wheelAt(72.0f);
    EXPECT_FLOAT_EQ(v.rearWheelAngle(), 72.0f);
    // Five spokes stand 72 degrees apart, so 36 degrees puts each spoke in the middle of a former
    // gap, and 72 puts it where its neighbour was.
    EXPECT_GT(Differing(at0, at36), 300) << "half a spoke gap on, the spokes have moved";
    EXPECT_LT(Differing(at0, at72), 60) << "five spokes: a fifth of a turn looks the same";

    // From behind: the lamp is dark, then lit red.
    const glm::vec3 lamp = model.BrakeLightON->transform().position();
    LookAt(lamp + glm::vec3(0, 0.1f, -1.2f), lamp);
    auto lampPixel = [&](bool on) {
        look.BrakeLightOn = on;
        v.Apply(look, 0.02f);
        Draw();
        // The point probed lies 0.06 m behind the lamp's origin, on the side facing the camera.
        const glm::vec3 s = camera->WorldToScreenPoint(lamp + glm::vec3(0, 0, -0.06f));
        // Screen y counts up from the bottom and Probe counts rows down from the top, so the row
        // is flipped: y 0 becomes row kHeight - 1.
        return Probe(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    // The lit shot comes last, so the lamp is still on when the dark lamp object is checked for
    // being hidden.
    const glm::ivec4 off = lampPixel(false), on = lampPixel(true);
    EXPECT_LT(off.r, 130);
    EXPECT_GT(on.r, 230);
    EXPECT_LT(on.g, 80);
    EXPECT_FALSE(model.BrakeLightOff->activeSelf());

    // Leaning into a right-hand turn (the controller rolls the model holder), the rider goes
    // with the bike: from behind, the top of the helmet moves right.
    LookAt(bike.transform().position() + glm::vec3(0, 1.0f, -4.0f),
           bike.transform().position() + glm::vec3(0, 0.9f, 0));
    // Scans rows from the top and returns the x of the first pixel that is not background, which
    // is the helmet as long as nothing on the bike stands higher. It relies on the black
    // background set above, and gives -1 for an empty picture.
    auto helmetTopX = [&] {
        Draw();
        const auto px = Pixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = &px[(y * kWidth + x) * 4];
                if (p[0] + p[1] + p[2] > 30)
                    return x;
            }
        return -1;
    };
    const int upright = helmetTopX();
    // A negative angle about +Z tips the top towards +X, the right-hand side seen from behind: a
    // point 1 m above the pivot moves about 0.64 m to the right.
    bike.transBikeObjects->SetLocalRotation(glm::angleAxis(glm::radians(-40.0f), glm::vec3(0, 0, 1)));
    look.AnimHLean = 1.0f;
    v.Apply(look, 0.02f);
    const int leaning = helmetTopX();
    EXPECT_GT(leaning, upright + 15) << "upright at x " << upright << ", leaning at x " << leaning;

    // The rider goes with RiderVisible.
    look.RiderVisible = false;
    v.Apply(look, 0.02f);
    EXPECT_FALSE(model.HumanRider->activeSelf());
}

TEST_F(BikeVisualRender, SmokeAndMarksFollowTheLookAndMarksStayWhereTheyWereLaid) {
    Bike& bike = AddBike(3);
    BikeVisual& v = *AttachBikeVisual(bike);
    BikeLook look = bike.BikeControl->Look;
    struct Rate {
        const char* name;
        // A pointer to the rate's member lets one loop drive four different fields of the look.
        float BikeLook::*field;
        engine::ParticleSystem* system;
    };
    const Rate rates[] = {{"skid smoke", &BikeLook::EffSkidSmokeRate, v.SkidSmoke},
                          {"tyre smoke", &BikeLook::EffTireSmokeRate, v.TireSmoke},
                          {"grass smoke", &BikeLook::EffGrassSmokeRate, v.GrassSmoke},
                          {"dirt", &BikeLook::EffDirtRate, v.DirtSpray}};
    for (const Rate& r : rates) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.system, nullptr);
        look.*r.field = 50.0f;
        v.Apply(look, 0.02f);
        // 25 steps of 0.02 s make half a second of smoke at rate 50. The 200 steps after the rate
        // drops to zero make 4 s, within which each particle must have died.
        for (int i = 0; i < 25; ++i)
            r.system->Simulate(0.02f);
        EXPECT_GT(r.system->particleCount(), 0);
        look.*r.field = 0.0f;
        v.Apply(look, 0.02f);
        for (int i = 0; i < 200; ++i)
            r.system->Simulate(0.02f);
        EXPECT_EQ(r.system->particleCount(), 0);
    }
    // Thick tyre smoke shows behind the bike.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    const glm::vec3 tyre = v.TireSmoke->transform().position();
    LookAt(tyre + glm::vec3(2.0f, 1.5f, -5.0f), tyre);
    Draw();
    // The loop above has left all four systems empty, so whatever differs from this picture later
    // is the new smoke.
    const auto clean = Pixels();
    look.EffTireSmokeRate = 500.0f;
    v.Apply(look, 0.02f);
    for (int i = 0; i < 40; ++i)
        v.TireSmoke->Simulate(0.02f);
    Draw();
    MaybeSave("smoke");
    EXPECT_GT(Differing(clean, Pixels()), kWidth * kHeight / 50) << "a cloud of smoke in the picture";
    look.EffTireSmokeRate = 0.0f;
    v.Apply(look, 0.02f);

    // A backfire is a burst at the exhaust.
    look.BackfireCount += 1;
    v.Apply(look, 0.02f);
    EXPECT_GT(v.Backfire->particleCount(), 0);

    // A skid mark laid from z = 0 to z = 6 stays when the skid ends and the bike moves on.
    look.SkidMarkLaying = true;
    // 31 positions, 0.2 m apart, put the last at 0.2 * 30 = 6 m. All trails are advanced because
    // the test does not know which one is laying the mark.
    for (int i = 0; i <= 30; ++i) {
        look.SkidMark.end = glm::vec3(0.3f, 0.0f, 0.2f * i);
        v.Apply(look, 0.02f);
        for (auto* t : v.SkidTrails)
            t->Advance(0.02f);
    }
    look.SkidMarkLaying = false;
    v.Apply(look, 0.02f);
    // Finds the trail that was used by its segments, which must outlive the end of the skid.
    const engine::TrailRenderer* laid = nullptr;
    for (auto* t : v.SkidTrails)
        if (t->segmentCount() > 0)
            laid = t;
    ASSERT_NE(laid, nullptr);
    EXPECT_FALSE(laid->emitting);
    // Points are stored in laying order, oldest first.
    EXPECT_NEAR(laid->points().front().position.z, 0.0f, 1e-4f);
    EXPECT_NEAR(laid->points().back().position.z, 6.0f, 1e-4f);
    // A trail still tied to the bike would gain a point near z = 40 on the next Advance.
    bike.transform().SetPosition({0, 0, 40});
    const_cast<engine::TrailRenderer*>(laid)->Advance(0.02f);
    EXPECT_NEAR(laid->points().back().position.z, 6.0f, 1e-4f) << "left where it lies";
}

TEST_F(BikeVisualRender, CopiedBikeDrivesItsOwnEffectsAndShadow) {
    Bike& bike = AddBike(1);
    BikeVisual& v = *AttachBikeVisual(bike);
    // The copy's references have to lead to its own children. If they still led to the original's,
    // driving one bike would make smoke on the other.
    engine::GameObject& copyGo = world->Instantiate(bike.gameObject());
    BikeVisual& c = *copyGo.GetComponent<BikeVisual>();
    ASSERT_NE(&c, &v);
    EXPECT_EQ(c.MyBike, copyGo.GetComponent<Bike>());
    EXPECT_TRUE(c.SkidSmoke->transform().IsChildOf(copyGo.transform()));
    EXPECT_TRUE(c.SkidTrails[0]->transform().IsChildOf(copyGo.transform()));
    ASSERT_NE(c.ShadowRenderer, nullptr);
    // A shared material would move both shadows whenever either bike changed it.
    EXPECT_NE(c.ShadowRenderer->material(), v.ShadowRenderer->material()) << "each shadow slides on its own";
    BikeLook look = bike.BikeControl->Look;
    look.EffSkidSmokeRate = 500.0f;
    // Only the copy is applied, so a rate above zero on the original could only have come through
    // a shared system.
    c.Apply(look, 0.02f);
    EXPECT_GT(c.SkidSmoke->emissionRate, 0.0f);
    EXPECT_EQ(v.SkidSmoke->emissionRate, 0.0f) << "the original's smoke is left alone";
}

} // namespace
