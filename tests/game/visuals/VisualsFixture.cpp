/*
 * Builds what a visuals test needs around an offscreen GLES window: the game client, a renderer,
 * and a world with physics, a runner and a main camera. A test adds bikes or tracks, aims the
 * camera, calls Draw and then reads pixels back from the window. The readers take whatever the
 * window holds, so Draw has to come first. The client lives for the whole test, while ResetWorld
 * can swap the world in the middle of it.
 */
#include "VisualsFixture.h"

#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeTemplate.h"
#include "game/tracks/BakedTrack.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/TrackBaker.h"
#include "tests/support/ShippedDatabase.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

void VisualsFixture::SetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::WindowSettings ws;
    ws.width = kWidth;
    ws.height = kHeight;
    ws.offscreen = true;
    std::string error;
    window = engine::Window::Create(ws, &error);
    // The skip returns from SetUp with the renderer, client and world still null. GoogleTest still
    // runs TearDown afterwards, and resetting null pointers there does nothing.
    if (!window)
        GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here (" << error << ")";
    test_support::LoadShippedDatabaseOnce();
    GameManager::GameMode = Game_MODE::MissionAction;
    client = std::make_unique<GameClient>(true);
    renderer = std::make_unique<engine::Renderer>();
    renderer->SetOutputSize(window->width(), window->height());
    ResetWorld();
}

void VisualsFixture::ResetWorld() {
    // The runner and physics were built on the old world, so they go before it. Bike references
    // and camera pointers taken earlier dangle after this call, and `camera` is set anew below.
    runner.reset();
    physics.reset();
    world.reset();
    engine::RenderSettings::Reset();
    world = std::make_unique<engine::World>();
    physics = std::make_unique<engine::PhysicsWorld>(*world);
    runner = std::make_unique<engine::HeadlessRunner>(*world, 0.02, 7);
    physics->Install(runner->loop());
    engine::GameObject& go = world->CreateObject("Main Camera");
    go.SetTag("MainCamera");
    camera = &go.AddComponent<engine::Camera>();
    camera->farClipPlane = 2000.0f;
}

void VisualsFixture::TearDown() {
    renderer.reset();
    runner.reset();
    physics.reset();
    world.reset(); // before the context goes
    window.reset();
    tracks.clear();
    engine::RenderSettings::Reset();
    GameManager::GameMode = Game_MODE::MainBase;
}

// `uid` is used both to build the bike and as the index into the client's bikes_data, so it must
// be a valid index there. The position is set before the reset.
Bike& VisualsFixture::AddBike(int uid, const glm::vec3& position) {
    engine::GameObject& o = BikeTemplate::Default().Build(*world, uid);
    o.transform().SetPosition(position);
    Bike& bike = *o.GetComponent<Bike>();
    ClientBike& cb = client->bikes_data[static_cast<std::size_t>(uid)];
    cb.HasBike = 1;
    bike.ResetFromDatabase(*client, false, true, uid, 1.0f);
    return bike;
}

void VisualsFixture::MaybeSave(const std::string& name) const {
    if (const char* dir = std::getenv("MC_VISUALS_SHOTS"))
        window->Screenshot(std::string(dir) + "/" + name + ".png");
}

// Each call bakes the track again and keeps it. Holding it through a shared_ptr keeps the returned
// reference valid when the vector grows.
const BakedTrack& VisualsFixture::Track(int scene) {
    tracks.push_back(std::make_shared<BakedTrack>(BakeTrack(LoadBuiltinTrack(scene))));
    return *tracks.back();
}

void VisualsFixture::CameraOnGrid(const BakedTrack& track, int slot) {
    const glm::vec3 at = track.grid.slots.at(static_cast<std::size_t>(slot));
    const glm::vec3 f = track.grid.rotation * glm::vec3(0, 0, 1);
    // With a slot at the origin and no rotation, the eye is at (0, 1.8, -4) and looks at (0, 0.6,
    // 12).
    LookAt(at - f * 4.0f + glm::vec3(0, 1.8f, 0), at + f * 12.0f + glm::vec3(0, 0.6f, 0));
}

void VisualsFixture::LookAt(const glm::vec3& from, const glm::vec3& to) {
    camera->transform().SetPosition(from);
    camera->transform().LookAt(to);
}

void VisualsFixture::Draw() {
    renderer->Render(*world);
}

glm::ivec4 VisualsFixture::Probe(int x, int y) const {
    return glm::ivec4(window->ReadPixel(x, y));
}

glm::vec3 VisualsFixture::MeanColour() const {
    const std::vector<std::uint8_t> px = window->ReadPixels();
    glm::dvec3 sum(0.0);
    // Four bytes make a pixel and the fourth is left out of the mean. An empty read gives n = 0,
    // and the max below turns the division into 0 / 1, so the result is black.
    const std::size_t n = px.size() / 4;
    for (std::size_t i = 0; i < n; ++i)
        sum += glm::dvec3(px[i * 4], px[i * 4 + 1], px[i * 4 + 2]);
    return glm::vec3(sum / static_cast<double>(std::max<std::size_t>(n, 1)));
}
