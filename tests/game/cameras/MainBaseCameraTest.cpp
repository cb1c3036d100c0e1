// The garage's showcase camera: framing by section, the wanted angle, the zoom, the orbit and
// the sections where it keeps still.
#include "game/cameras/MainBaseCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/cameras/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A small world with a target, an orbit anchor and the camera. Start runs once in SetUp, so a test
// changes the camera's public fields afterwards and then drives it by hand through Run.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        engine::GameObject& target = world->CreateObject("PromoTarget");
        target.transform().SetPosition({0, 0.25f, 0});
        engine::GameObject& anchor = world->CreateObject("PromoTransform");
        // 1.0 above the target and 4.0 from it along z, so the orbit distance Start measures is
        // sqrt(1 + 16), about 4.123, at angle 0.
        anchor.transform().SetPosition({0, 1.25f, 4.0f});
        engine::GameObject& camObject = world->CreateObject("MainBaseCamera");
        camObject.AddComponent<engine::Camera>().fieldOfView = 60.0f;
        cam = &camObject.AddComponent<MainBaseCamera>();
        cam->PromoTarget = &target.transform();
        cam->PromoTransform = &anchor.transform();
        cam->Offset = {0.6f, 0.2f};
        cam->PromoMinHeight = 1.0f;
        cam->PromoMaxHeight = 2.0f;
        cam->Curve1 = engine::AnimationCurve::Constant(0.0f, 10.0f, 1.0f); // no glide: each frame exact
        cam->StandaloneSection = SECTION::Home;
        // Has to come after the fields above: the first test expects values Start takes from the
        // two transforms and from Offset.
        world->RunPendingStarts();
    }
    // Frames of 1/60 s.
    void Run(float seconds) {
        // Rounding keeps a product just under a whole number from losing a frame: 0.1 s gives 6
        // frames, 0.25 s gives 15.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            // The clock carries on from one Run to the next, so the camera never sees time go back
            // within a test.
            now += 1.0 / 60.0;
            cam->Step(now, 1.0f / 60.0f);
        }
    }

    std::unique_ptr<engine::World> world;
    // Not owned: the component lives in world and is gone when world is.
    MainBaseCamera* cam = nullptr;
    double now = 0;
};

TEST_F(ShowcaseTest, StartMeasuresTheOrbitAndTakesTheHomeFraming) {
    EXPECT_NEAR(cam->PromoCamDist, std::sqrt(1.0f + 16.0f), 1e-5f);
    EXPECT_EQ(cam->OffsetX, 0.6f);
    EXPECT_NE(cam->Cam, nullptr);
}

TEST_F(ShowcaseTest, HomeFramingGlidesToTheMiddleWhenTheLeftContainerCloses) {
    bool closed = true;
    // Captured by reference, so assigning to closed below reaches the camera without setting the
    // callback again. No Step may follow once the test body has returned.
    cam->IsLeftContainerClosed = [&] { return closed; };
    Run(5.0f);
    EXPECT_NEAR(cam->OffsetX, 0.0f, 1e-3f);
    closed = false;
    Run(0.1f);
    EXPECT_GT(cam->OffsetX, 0.0f);
    EXPECT_LT(cam->OffsetX, 0.6f) << "a glide, not a jump";
    Run(5.0f);
    EXPECT_NEAR(cam->OffsetX, 0.6f, 1e-3f);
    EXPECT_GE(cam->PromoHeight, 1.0f) << "held within the home screen's limits";
    EXPECT_LE(cam->PromoHeight, 2.0f);
}

TEST_F(ShowcaseTest, ShopAndGarageFrameTheBikeLowAndToTheSide) {
    for (SECTION s : {SECTION::BikeShop, SECTION::Garage}) {
        cam->StandaloneSection = s;
        // Height and offset are put back for each section. Otherwise the garage would start at the
        // pose the shop had already reached and pass without moving.
        cam->PromoHeight = 2.0f;
        cam->OffsetX = 0.6f;
        Run(4.0f);
        EXPECT_NEAR(cam->PromoHeight, cam->ShowCaseHeight, 1e-3f);
        EXPECT_NEAR(cam->OffsetX, cam->ShowcaseOffsetX, 1e-3f);
    }
}

TEST_F(ShowcaseTest, AWantedAngleWinsOverIdleTurningDragsAndZoom) {
    cam->StandaloneSection = SECTION::BikeShop;
    cam->DesProAngle = 0.7557927f;
    cam->ZoomFactor = 0.7f;
    cam->ZoomFactor2 = 0.7f;
    cam->IsTouched = true;
    Run(0.25f);
    EXPECT_NEAR(cam->ZoomFactor, 1.0f, 1e-3f) << "a pinch zoom returns to 1 within a fraction of a second";
    Run(1.0f);
    EXPECT_NEAR(cam->PromoAngle, 0.7557927f, 1e-4f);
    // Written straight into the angle, as a turn the camera must undo within the next second.
    cam->PromoAngle += 0.5f; // a drag
    Run(1.0f);
    EXPECT_NEAR(cam->PromoAngle, 0.7557927f, 1e-4f) << "drags do not turn it away";
    cam->IsTouched = false;
    Run(1.0f);
    EXPECT_NEAR(cam->PromoAngle, 0.7557927f, 1e-4f) << "nor does the idle rotation";

    // The orbit anchor and the camera are where the angle says (framing aside).
    const float r = cam->ZoomFactor2 * cam->PromoCamDist;
    const glm::vec3 t(0, 0.25f, 0);
    // The radius uses the eased zoom of this moment, as it need not have reached 1 exactly.
    const glm::vec3 expected =
        t + glm::vec3(r * std::sin(cam->PromoAngle), cam->PromoHeight, r * std::cos(cam->PromoAngle));
    EXPECT_LT(glm::distance(cam->PromoTransform->position(), expected), 1e-3f);
    // The anchor keeps r in the horizontal plane and adds PromoHeight, so it lies farther out than
    // r. The camera itself must be at exactly r.
    EXPECT_NEAR(glm::distance(cam->transform().position(), t), r, 1e-3f);

    // Released (the menu writes -5000): idle rotation again, the angle kept in -pi..pi.
    cam->DesProAngle = -5000.0f;
    cam->StaticSpeedMag = 10.0f;
    Run(1.0f);
    EXPECT_GT(cam->PromoAngle, -3.1416f);
    EXPECT_LE(cam->PromoAngle, 3.1416f);
    // The difference is wrapped to compare the short way round: an angle of -3.0 gives -3.756,
    // which wraps to 2.527.
    EXPECT_GT(std::fabs(CameraMath::WrapPi(cam->PromoAngle - 0.7557927f)), 1.0f);
}

TEST_F(ShowcaseTest, TheFramingOffsetShiftsTheBikeOffTheMiddleOfThePicture) {
    // Without the vertical offset only the sideways framing is left to move the bike.
    cam->Offset.y = 0.0f;
    cam->IsLeftContainerClosed = [] { return true; };
    Run(5.0f);
    const glm::vec3 t(0, 0.25f, 0);
    const glm::vec3 toTarget = glm::normalize(t - cam->transform().position());
    // A cosine of 0.9995 allows about 1.8 degrees between the view direction and the target.
    EXPECT_GT(glm::dot(cam->transform().forward(), toTarget), 0.9995f) << "no offset: the bike in the middle";
    cam->IsLeftContainerClosed = [] { return false; };
    Run(5.0f);
    const glm::vec3 local = cam->transform().InverseTransformPoint(t);
    EXPECT_LT(local.x, -0.3f) << "offset 0.6 to the right of the bike: the bike shows left of the middle";
}

TEST_F(ShowcaseTest, OtherSectionsKeepThePose) {
    Run(1.0f);
    for (SECTION s : {SECTION::SelectMission, SECTION::MissionAction, SECTION::None}) {
        cam->StandaloneSection = s;
        const glm::vec3 p = cam->transform().position();
        const float angle = cam->PromoAngle, fov = cam->Cam->fieldOfView;
        Run(1.0f);
        // Compared exactly, since in these sections not even a rounding step may touch the pose.
        EXPECT_EQ(cam->transform().position(), p);
        EXPECT_EQ(cam->PromoAngle, angle);
        EXPECT_EQ(cam->Cam->fieldOfView, fov);
    }
}

TEST_F(ShowcaseTest, FieldOfViewAndZoomEaseTowardsTheirGoals) {
    // ZoomFactor is the goal and ZoomFactor2 follows it. No wanted angle is set here, so the goal
    // stays at 0.7 and does not return to 1.
    cam->ZoomFactor = 0.7f;
    Run(0.5f);
    EXPECT_LT(cam->ZoomFactor2, 1.0f);
    EXPECT_GT(cam->ZoomFactor2, 0.7f);
    EXPECT_LT(cam->Cam->fieldOfView, 60.0f);
    EXPECT_GT(cam->Cam->fieldOfView, 50.0f);
    Run(10.0f);
    EXPECT_NEAR(cam->ZoomFactor2, 0.7f, 1e-3f);
    EXPECT_NEAR(cam->Cam->fieldOfView, 50.0f, 1e-2f);
}

} // namespace
