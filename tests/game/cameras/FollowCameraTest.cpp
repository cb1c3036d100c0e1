// The race cameras: the follow camera's lean, roll and anchors in its three positions and at
// the finish, the setting's values, the intro's hand-over, and the billboards.
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/cameras/CamMissionIntro.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/CameraMath.h"
#include "game/cameras/LookAtCameraYRotationOnly.h"
#include "game/cameras/MissionCameras.h"
#include "game/flow/GameManager.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using CameraMath::FromEuler;
using CameraMath::ToEuler;

// A bike with the follow anchors of the race template, turned and lifted so that world and
// local values differ, and a follow camera on it.
class FollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::GameMode = Game_MODE::MissionAction;
        world = std::make_unique<engine::World>();
        engine::GameObject& bikeObject = world->CreateObject("Bike");
        // The height of 3 and the yaw of 30 come back in the expected values below, where a mix-up
        // of local and world space would show.
        bikeObject.transform().SetPositionAndRotation({10, 3, -4}, FromEuler({0, 30, 0}));
        bike = &bikeObject.AddComponent<Bike>();
        // Makes an anchor parented to the bike. The world owns it, so the returned pointer is good
        // only until the world is reset.
        auto child = [&](const char* name, glm::vec3 local) {
            engine::GameObject& go = world->CreateObject(name, &bikeObject);
            go.transform().SetLocalPosition(local);
            return &go.transform();
        };
        bike->transBikeObjects = child("BikeObjects", {0, 0, 0});
        bike->CamNearOffset = child("CamNear", {0, 1.6f, -3.6f});
        bike->CamFarOffset = child("CamFar", {0, 2.2f, -5.5f});
        bike->CamStickOffset = child("CamStick", {0, 1.1f, 0.3f});
        bike->CamFinishOffset = child("CamFinish", {2.5f, 1.2f, 4.0f});
        // A rotation unlike the bike's own, so that the finish test can tell whether the camera
        // takes the anchor's rotation.
        bike->CamFinishOffset->SetLocalRotation(FromEuler({5, 200, 0}));

        engine::GameObject& camObject = world->CreateObject("PlayerCamera");
        camObject.AddComponent<engine::Camera>();
        follow = &camObject.AddComponent<CamSmoothFollowRevised>();
        follow->MyBike = bike;
        follow->Bikes = bike->transBikeObjects;
        follow->RotSpeed = 1000.0f; // roll reaches its target in one frame
        // The pitch of 8 is a marker: placing the camera near, far or on the stick should leave it
        // unchanged.
        camObject.transform().SetRotation(FromEuler({8, 0, 0}));
    }
    void TearDown() override {
        // Bike and follow are plain pointers into the world and dangle from here on. The game mode
        // is static, so it is put back for the tests that come after.
        world.reset();
        GameManager::GameMode = Game_MODE::MainBase;
    }
    // Rolls only the model holder. The anchors are children of the bike itself, so they do not
    // swing with the lean.
    void Lean(float degrees) { bike->transBikeObjects->SetLocalRotation(FromEuler({0, 0, degrees})); }
    glm::vec3 CamEuler() const { return ToEuler(follow->transform().rotation()); }
    // Brings an angle into the signed range, so that 350 and -10 compare as equal.
    static float Signed(float a) { return CameraMath::SignedLean(a); }

    std::unique_ptr<engine::World> world;
    Bike* bike = nullptr;
    CamSmoothFollowRevised* follow = nullptr;
};

TEST_F(FollowCameraTest, LeanIsTheModelHoldersRollTakenAsASignedAngle) {
    // Rolls past 180 wrap to the negative side: 350 becomes -10 and 190 becomes -170, while -45 is
    // already signed and stays.
    struct Case {
        float roll, lean;
    } cases[] = {{350, -10}, {10, 10}, {0, 0}, {179, 179}, {190, -170}, {-45, -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        Lean(c.roll);
        EXPECT_NEAR(follow->Lean(), c.lean, 1e-3f);
        follow->CameraPos = CamSmoothFollowRevised::CamPos::Near;
        follow->Place(1.0f / 60.0f);
        // The sideways shift is a tenth of the signed lean, so a roll of 350 gives -1.0. An
        // unsigned lean would give 35 and throw the camera far to the wrong side. The shift is
        // also written to the near anchor's local x.
        EXPECT_NEAR(follow->OffsetX, 0.1f * c.lean, 1e-4f) << "OffsetMove x lean";
        EXPECT_NEAR(bike->CamNearOffset->localPosition().x, follow->OffsetX, 1e-4f);
    }
}

TEST_F(FollowCameraTest, StickRollsTheWholeLeanNearAndFarTheCurvesShare) {
    using P = CamSmoothFollowRevised::CamPos;
    // The share is the part of the lean that the camera's roll takes on. For a lean of -20, Stick
    // rolls to -20, Near and Far to -10. Only this one lean is checked, so the shares say nothing
    // about other angles.
    struct Case {
        P pos;
        float share;
    } cases[] = {{P::Stick, 1.0f}, {P::Near, 0.5f}, {P::Far, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        follow->CameraPos = c.pos;
        Lean(-20.0f);
        // One short frame is enough only because the fixture's RotSpeed is very high; at a low
        // speed the roll would still be on its way.
        follow->Place(1.0f / 60.0f);
        EXPECT_NEAR(Signed(CamEuler().z), -20.0f * c.share, 1e-2f);
        EXPECT_NEAR(CamEuler().x, 8.0f, 1e-2f) << "the pitch is left alone";
        EXPECT_NEAR(CamEuler().y, 30.0f, 1e-2f) << "the bike's yaw";
    }
}

TEST_F(FollowCameraTest, NearAndFarKeepAFixedHeightOverTheBikeAndStickSitsOnItsAnchor) {
    // The bike pitched nose-down: the anchor behind it rises, the camera does not.
    bike->transform().SetRotation(FromEuler({-15, 30, 0}));
    follow->CameraPos = CamSmoothFollowRevised::CamPos::Near;
    follow->Place(0.02f);
    const glm::vec3 anchor = bike->CamNearOffset->position();
    const glm::vec3 cam = follow->transform().position();
    EXPECT_NEAR(cam.x, anchor.x, 1e-4f);
    EXPECT_NEAR(cam.z, anchor.z, 1e-4f);
    // The height is the bike's 3 plus the anchor's local 1.6, so 4.6 whatever the bike's pitch.
    // Only x and z come from the tilted anchor.
    EXPECT_NEAR(cam.y, 3.0f + 1.6f, 1e-4f);
    // Proves that the tilt really moved the anchor; otherwise the height check would also pass for
    // a camera that simply sat on it.
    EXPECT_GT(std::fabs(anchor.y - cam.y), 0.1f);
    EXPECT_EQ(follow->Offset, bike->CamNearOffset->localPosition());

    follow->CameraPos = CamSmoothFollowRevised::CamPos::Stick;
    follow->Place(0.02f);
    EXPECT_LT(glm::distance(follow->transform().position(), bike->CamStickOffset->position()), 1e-4f);
}

TEST_F(FollowCameraTest, RollFollowsAtRotSpeedTheShorterWay) {
    // Slow enough that one frame covers only part of the way: 0.25 s at speed 1 closes a quarter
    // of the gap.
    follow->RotSpeed = 1.0f;
    follow->CameraPos = CamSmoothFollowRevised::CamPos::Stick;
    follow->transform().SetRotation(FromEuler({8, 0, 170}));
    Lean(-170.0f); // 20 degrees away across 180, not 340
    follow->Place(0.25f);
    // The gap from 170 to -170 is 20 degrees through 180, and a quarter of it leads to 175.
    // Blending the plain numbers would give 85 instead.
    EXPECT_NEAR(Signed(CamEuler().z), Signed(170.0f + 0.25f * 20.0f), 1e-2f);
}

TEST_F(FollowCameraTest, AtTheFinishTheCameraSitsOnTheShiftedFinishAnchor) {
    // The game mode alone switches to the finish placement; CameraPos is not touched here.
    GameManager::GameMode = Game_MODE::MissionEnding;
    Lean(350.0f);
    follow->Place(0.02f);
    // The lean of 350 counts as -10 and gives a shift of -1.0; adding 0.1 makes -0.9. This
    // replaces the anchor's original x of 2.5, while its z stays at 4.
    EXPECT_NEAR(bike->CamFinishOffset->localPosition().x, -1.0f + 0.1f, 1e-4f) << "OffsetX + OffsetEnding";
    EXPECT_FLOAT_EQ(bike->CamFinishOffset->localPosition().z, 4.0f);
    EXPECT_LT(glm::distance(follow->transform().position(), bike->CamFinishOffset->position()), 1e-4f);
    const glm::quat a = follow->transform().rotation(), b = bike->CamFinishOffset->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_GT(std::fabs(glm::dot(a, b)), 0.99999f);
}

TEST_F(FollowCameraTest, TheSettingPicksThePositionOnlyWithinItsThreeValues) {
    using P = CamSmoothFollowRevised::CamPos;
    // The order of the rows matters. 3 and -1 are out of range and leave the position as it was,
    // so they expect Far only because the row for 2 comes just before them.
    struct Case {
        int state;
        P expected;
    } cases[] = {{0, P::Stick}, {1, P::Near}, {2, P::Far}, {3, P::Far}, {-1, P::Far}};
    for (const Case& c : cases) {
        follow->ApplySetting(c.state);
        EXPECT_EQ(follow->CameraPos, c.expected) << c.state;
    }
    // A separate component that still has its starting position, to show that an out-of-range
    // value keeps Stick as well as Far.
    CamSmoothFollowRevised fresh;
    fresh.ApplySetting(3);
    EXPECT_EQ(fresh.CameraPos, P::Stick) << "first enabled with 3: stays at Stick";
    fresh.NextCameraPos();
    fresh.NextCameraPos();
    fresh.NextCameraPos();
    EXPECT_EQ(fresh.CameraPos, P::Stick) << "the button cycles Stick, Near, Far, Stick";
}

TEST_F(FollowCameraTest, WithoutABikeNothingMoves) {
    // With no bike bound, Place must return before it writes to the transform, so the position is
    // compared exactly.
    follow->MyBike = nullptr;
    follow->transform().SetPosition({1, 2, 3});
    follow->Place(0.02f);
    EXPECT_EQ(follow->transform().position(), glm::vec3(1, 2, 3));
}

// The intro against a real mission manager: the animated anchor, then the orbit, the start
// sequence and the hand-over to the follow camera.
TEST(IntroCamera, FollowsTheAnchorThenStartsTheRaceAndHandsOverItsPosition) {
    GameManager::GameMode = Game_MODE::MissionStarting;
    engine::World world;
    engine::HeadlessRunner runner(world, 0.02);
    auto& mission = world.CreateObject("MissionManager").AddComponent<MissionManager>();
    engine::GameObject& anchor = world.CreateObject("CamStartAnim");
    anchor.transform().SetPositionAndRotation({5, 9, 2}, FromEuler({20, 70, 0}));
    world.CreateObject("MissionAssets").AddComponent<MissionAssets>().tranCamStartAnim = &anchor.transform();
    engine::GameObject& introObject = world.CreateObject("IntroCamera");
    auto& intro = introObject.AddComponent<CamMissionIntro>();
    engine::GameObject& player = world.CreateObject("PlayerCamera");
    // Starts switched off, so that finding it active later proves the hand-over.
    player.SetActive(false);
    mission.IntroCamera = &introObject;
    mission.PlayerCamera = &player;

    intro.Initialize({0, 1, 0}, 90.0f, 1.0f);
    // Degrees are turned into radians with the rounded factor 0.0175, so 90 gives 1.575 and not
    // exactly half of pi. The orbit below has to use the same factor to match.
    EXPECT_NEAR(intro.Angle, 90.0f * 0.0175f, 1e-6f);
    // Half a second into a one-second intro: both cameras sit on the animated anchor, and the
    // orbit angle does not advance yet.
    intro.Step(world.clock().time() + 0.5, 0.02f);
    EXPECT_EQ(introObject.transform().position(), glm::vec3(5, 9, 2));
    EXPECT_EQ(player.transform().position(), glm::vec3(5, 9, 2));
    EXPECT_FALSE(mission.StartSequenceRunning());

    // Exactly the full second already counts as the end. This one step moves to the orbit, starts
    // the race and swaps the active camera.
    intro.Step(world.clock().time() + 1.0, 0.02f);
    EXPECT_TRUE(mission.StartSequenceRunning()) << "the intro's end starts the race";
    EXPECT_TRUE(player.activeSelf());
    EXPECT_FALSE(introObject.activeSelf());
    // Only the orbit step has advanced the angle, by 0.02 s times 0.05, from 1.575 to 1.576. With
    // a radius of 5 and a height of 2 over the centre, the camera stands at about (5, 3, -0.03).
    const float a = 90.0f * 0.0175f + 0.02f * 0.05f;
    const glm::vec3 orbit = glm::vec3(0, 1, 0) + glm::vec3(5 * std::sin(a), 2, 5 * std::cos(a));
    EXPECT_LT(glm::distance(introObject.transform().position(), orbit), 1e-4f);
    EXPECT_EQ(player.transform().position(), introObject.transform().position())
        << "the follow camera starts where the intro ended";
    const glm::vec3 look = glm::normalize(glm::vec3(0, 1, 0) - orbit);
    EXPECT_GT(glm::dot(introObject.transform().forward(), look), 0.9999f);

    // Still on (nothing switched it off): the start is not asked for again.
    intro.Step(world.clock().time() + 2.0, 0.02f);
    EXPECT_TRUE(mission.StartSequenceRunning());
    // This test has no fixture to put the static mode back.
    GameManager::GameMode = Game_MODE::MainBase;
}

TEST(Billboard, TurnsAboutTheVerticalOnlyTowardsThePlayerCamera) {
    engine::World world;
    auto& mission = world.CreateObject("MissionManager").AddComponent<MissionManager>();
    engine::GameObject& camera = world.CreateObject("PlayerCamera");
    // Six units above the sign and diagonal to it, so a full look-at would tilt the sign, while a
    // turn about the vertical gives the flat direction (1, 0, 1).
    camera.transform().SetPosition({10, 8, 10});
    mission.PlayerCamera = &camera;
    engine::GameObject& scenery = world.CreateObject("TrackScenery");
    engine::GameObject& sign = world.CreateObject("Sign", &scenery);
    sign.SetTag("Billboard");
    sign.transform().SetPosition({0, 2, 0});
    // Has no tag, so the count of 1 below shows that scenery is picked by its tag.
    world.CreateObject("Tree", &scenery);
    EXPECT_EQ(AttachBillboards(world), 1);
    EXPECT_EQ(AttachBillboards(world), 0) << "once per billboard";
    auto* billboard = sign.GetComponent<LookAtCameraYRotationOnly>();
    ASSERT_NE(billboard, nullptr);
    billboard->Face();
    const glm::vec3 f = sign.transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f) << "no tilt towards the camera's height";
    EXPECT_GT(glm::dot(f, glm::normalize(glm::vec3(1, 0, 1))), 0.9999f);
    EXPECT_NEAR(glm::dot(sign.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
}

// The race's camera rig: handed to the mission manager switched off, the follow camera bound
// to whichever bike the race makes the player's, the motion blur in step with the race.
TEST(MissionCameraRig, FollowsThePlayersBikeAndTheRacesMotionBlur) {
    engine::World world;
    engine::HeadlessRunner runner(world, 0.02);
    auto& mission = world.CreateObject("MissionManager").AddComponent<MissionManager>();
    const MissionCameraRig rig = CreateMissionCameras(world, mission);
    EXPECT_EQ(mission.IntroCamera, rig.intro);
    EXPECT_EQ(mission.PlayerCamera, rig.follow);
    EXPECT_FALSE(rig.intro->activeSelf());
    EXPECT_FALSE(rig.follow->activeSelf());
    ASSERT_NE(rig.motionBlur, nullptr);
    EXPECT_EQ(rig.motionBlur->minQualityLevel, 3) << "blur only at the highest graphics level";

    // The first bike stays in the world on the second pass. The camera must therefore follow the
    // mission's PlayerBike, not just a bike it finds or the one it had before.
    for (int n = 0; n < 2; ++n) { // a new field (a restart) rebinds
        engine::GameObject& bikeObject = world.CreateObject("Bike");
        Bike& bike = bikeObject.AddComponent<Bike>();
        bike.transBikeObjects = &world.CreateObject("BikeObjects", &bikeObject).transform();
        engine::GameObject& near = world.CreateObject("CamNear", &bikeObject);
        near.transform().SetLocalPosition({0, 1.6f, -3.6f});
        bike.CamNearOffset = &near.transform();
        // The bikes stand 10 apart, so a camera still bound to the first one would miss the second
        // anchor by far.
        bikeObject.transform().SetPosition({float(10 * n), 0, 0});
        mission.PlayerBike = &bike;
        runner.RunFrame();
        EXPECT_EQ(rig.followCamera->MyBike, &bike);
        EXPECT_EQ(rig.followCamera->Bikes, bike.transBikeObjects);
        EXPECT_LT(glm::distance(rig.follow->transform().position(), near.transform().position()), 1e-4f)
            << "the follow camera starts on the near anchor";
        // The anchor was created without a rotation, so this downward pitch can only come from the
        // rig.
        EXPECT_GT(CameraMath::ToEuler(near.transform().rotation()).x, 1.0f)
            << "the anchor looks down at the bike";
    }

    // The mission's values reach the effect when a frame runs, which is why each change is
    // followed by RunFrame. The amount of 3.0 is cut to 0.95 on the way.
    mission.MotionBlurEnabled = true;
    mission.MotionBlurAmount = 3.0f;
    runner.RunFrame();
    EXPECT_TRUE(rig.motionBlur->enabled);
    EXPECT_FLOAT_EQ(rig.motionBlur->blurAmount, 0.95f) << "held below full trails";
    mission.MotionBlurEnabled = false;
    runner.RunFrame();
    EXPECT_FALSE(rig.motionBlur->enabled);
}

} // namespace
