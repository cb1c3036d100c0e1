// The race as the follow camera draws it, offscreen through Mesa: the player's bike in the
// middle of the picture and the sky at the top; and the camera's colour correction.
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/cameras/CamSmoothFollowRevised.h"
#include "game/cameras/MissionCameras.h"
#include "game/cameras/SimpleColorCorrection.h"
#include "game/cli/GameView.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class CameraRender : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 180;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::WindowSettings ws;
        ws.width = W;
        ws.height = H;
        ws.offscreen = true;
        std::string error;
        window = engine::Window::Create(ws, &error);
        if (!window)
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here (" << error << ")";
        engine::RenderSettings::Reset();
    }
    void TearDown() override {
        race.reset(); // before the context goes
        window.reset();
        engine::RenderSettings::Reset();
    }
    glm::ivec3 Probe(int x, int y) const { return glm::ivec3(glm::ivec4(window->ReadPixel(x, y))); }
    static int Distance(glm::ivec3 a, glm::ivec3 b) {
        const glm::ivec3 d = glm::abs(a - b);
        return d.x + d.y + d.z;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<HeadlessRace> race;
};

TEST_F(CameraRender, ThePlayersBikeSitsInTheMiddleOfTheFollowCameraUnderTheSky) {
    HeadlessRaceOptions options;
    options.MissionUID = 0;
    options.Autopilot = true;
    race = std::make_unique<HeadlessRace>(options);
    const MissionCameraRig rig = CreateMissionCameras(race->world(), race->mission());
    race->Start();
    MissionManager& mission = race->mission();
    DressRace(race->world(), mission, rig, false, false);
    rig.followCamera->CameraPos = CamSmoothFollowRevised::CamPos::Near;
    for (int i = 0; i < 100; ++i) // 2 s of racing: the field spreads a little
        race->StepFrame();
    ASSERT_TRUE(rig.follow->activeInHierarchy()) << "the start sequence switched the follow camera on";
    ASSERT_EQ(rig.followCamera->MyBike, mission.PlayerBike);

    engine::Renderer renderer;
    renderer.SetOutputSize(W, H);
    // Only the follow camera: the bike's own overhead camera and the intro stay out of it.
    engine::Camera& cam = *rig.follow->GetComponent<engine::Camera>();
    renderer.RenderCamera(race->world(), cam);
    EXPECT_GT(renderer.stats().drawCalls, 5);
    // A little below the middle: the rider's back and the seat.
    const glm::ivec3 withBike = Probe(W / 2, H / 2 + H / 10);
    const glm::ivec3 top = Probe(W / 2, 2);

    // The same picture without the player's bike.
    engine::GameObject& models = mission.PlayerBike->transBikeObjects->gameObject();
    models.SetActive(false);
    renderer.RenderCamera(race->world(), cam);
    const glm::ivec3 without = Probe(W / 2, H / 2 + H / 10);
    models.SetActive(true);

    EXPECT_GT(Distance(withBike, without), 40)
        << "the bike covers the middle of the picture: (" << withBike.r << ", " << withBike.g << ", "
        << withBike.b << ") vs road (" << without.r << ", " << without.g << ", " << without.b << ")";
    // The top row is sky: brighter than the road and bluish or hazy, never the road's grey-brown.
    EXPECT_GT(top.b, 100) << top.r << " " << top.g << " " << top.b;
    EXPECT_GT(top.b + top.g + top.r, without.r + without.g + without.b);
}

TEST_F(CameraRender, ColourCorrectionTintsWhatTheCameraDrew) {
    engine::World world;
    engine::GameObject& camObject = world.CreateObject("Camera");
    camObject.transform().SetPosition({0, 0, -3});
    engine::Camera& cam = camObject.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {1, 1, 1, 1};
    auto material = engine::Material::Create("Unlit");
    material->SetColor({0.8f, 0.8f, 0.8f, 1});
    world.CreateObject("Box").AddComponent<engine::MeshRenderer>(engine::MakeBox(glm::vec3(1.0f)), material);
    auto& correction = camObject.AddComponent<SimpleColorCorrection>();
    correction.ColorCorrection = {1.0f, 0.5f, 0.0f, 1.0f};
    engine::QualitySettings::SetQualityLevel(2);
    engine::Renderer renderer;
    renderer.SetOutputSize(W, H);
    renderer.Render(world);
    const glm::ivec3 middle = Probe(W / 2, H / 2), corner = Probe(2, 2);
    EXPECT_NEAR(middle.r, 204, 3);
    EXPECT_NEAR(middle.g, 102, 3);
    EXPECT_NEAR(middle.b, 0, 3);
    EXPECT_NEAR(corner.r, 255, 3);
    EXPECT_NEAR(corner.g, 128, 3);

    correction.SetEnabled(false); // off: the image as drawn
    renderer.Render(world);
    EXPECT_NEAR(Probe(W / 2, H / 2).g, 204, 3);
}

} // namespace
