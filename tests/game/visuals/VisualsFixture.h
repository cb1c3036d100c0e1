// An offscreen window and a renderer over a world with physics and the game database: what
// the visuals tests draw (tracks' scenery, bikes from the bike template) and probe pixel by
// pixel through Mesa.
#pragma once

#include "engine/app/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/profile/GameClient.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class Bike;
struct BakedTrack;

class VisualsFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override;
    // A fresh world (physics, loop and camera too), the old one gone.
    void ResetWorld();
    void TearDown() override;

    // A bike of type `uid` reset for a race (computer driven) at `position`, facing +Z.
    Bike& AddBike(int uid, const glm::vec3& position = glm::vec3(0.0f));
    // The baked track of race scene `scene` (1..8), kept for the test's length.
    const BakedTrack& Track(int scene);
    // Camera on grid slot `slot` of `track`, behind and above it, looking down the grid.
    void CameraOnGrid(const BakedTrack& track, int slot = 0);
    void LookAt(const glm::vec3& from, const glm::vec3& to);

    void Draw();
    // x from the left, y from the top.
    glm::ivec4 Probe(int x, int y) const;
    // Mean colour of the whole frame, 0..255 per channel.
    glm::vec3 MeanColour() const;
    std::vector<std::uint8_t> Pixels() const { return window->ReadPixels(); }
    // Saves the frame as <name>.png when MC_VISUALS_SHOTS names a folder (to look at by eye).
    void MaybeSave(const std::string& name) const;

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameClient> client;
    engine::Camera* camera = nullptr;
    std::vector<std::shared_ptr<BakedTrack>> tracks;
};
