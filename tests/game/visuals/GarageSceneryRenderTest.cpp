// The garage "Main Base" drawn from a showcase camera: the display bike on its stand in a
// closed, lit room, with dust drifting in the light.
#include "VisualsFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ride/Bike.h"
#include "game/visuals/BikeVisual.h"
#include "game/visuals/GarageScenery.h"

namespace {

using GarageSceneryRender = VisualsFixture;

TEST_F(GarageSceneryRender, DisplayBikeStandsOnTheStandInsideTheRoomWithDriftingDust) {
    BuildGarageScenery(*world);
    Bike& bike = AddBike(4, {0.0f, 0.25f, 0.0f});
    AttachBikeVisual(bike);
    LookAt({3.4f, 1.5f, -3.6f}, {0.0f, 0.7f, 0.0f});
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {1, 0, 1, 1}; // magenta shows through any gap in the room
    Draw();
    MaybeSave("garage");
    int magenta = 0;
    const auto px = Pixels();
    for (std::size_t i = 0; i < px.size(); i += 4)
        magenta += px[i] > 240 && px[i + 1] < 15 && px[i + 2] > 240;
    EXPECT_EQ(magenta, 0) << "floor, walls and ceiling close the room";
    // The stand's top under the bike: grey between the wheels, lighter than the floor.
    const glm::vec3 standPoint = camera->WorldToScreenPoint({0.0f, 0.25f, -1.5f});
    const glm::ivec4 stand = Probe(int(standPoint.x), kHeight - 1 - int(standPoint.y));
    const glm::vec3 floorPoint = camera->WorldToScreenPoint({4.0f, 0.0f, 3.0f});
    const glm::ivec4 floor = Probe(int(floorPoint.x), kHeight - 1 - int(floorPoint.y));
    EXPECT_GT(stand.r + stand.g + stand.b, floor.r + floor.g + floor.b + 30);

    auto* dust = world->Find("GarageScenery/Dust")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    const int before = dust->particleCount();
    EXPECT_GT(before, 0) << "dust already floating";
    const glm::vec3 p0 = dust->particles().front().position;
    runner->RunFrames(50);
    EXPECT_GT(dust->particleCount(), 0);
    EXPECT_NE(dust->particles().front().position, p0) << "the dust drifts";
}

} // namespace
