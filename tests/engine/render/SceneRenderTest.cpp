// Known scenes drawn offscreen and probed: background, sky and ground, a box at the
// centre of the camera, lighting, draw statistics, culling, blob shadows.
#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

using SceneRender = RenderFixture;

// With no objects, the centre and two opposite corners must show the clear colour. Clearing does
// not count as a draw call.
TEST_F(SceneRender, SolidColourCameraClearsToItsBackground) {
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0, 0, 1}, 0));
    EXPECT_TRUE(ColourNear(Probe(0, 0), {0, 0, 1}, 0));
    EXPECT_TRUE(ColourNear(Probe(kWidth - 1, kHeight - 1), {0, 0, 1}, 0));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(SceneRender, SkyIsBlueAboveTheHorizonAndGroundColouredBelow) {
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyZenithColor = {0.1f, 0.3f, 0.9f, 1};
    RenderSettings::skyHorizonColor = {0.6f, 0.7f, 0.9f, 1};
    RenderSettings::skyGroundColor = {0.3f, 0.25f, 0.2f, 1};
    // Tilts the view up by about 17 degrees, which lifts the horizon out of the middle and puts
    // row 2 well into the sky.
    camera->transform().LookAt(camera->transform().position() + glm::vec3(0, 0.3f, 1)); // a little up
    Draw();
    const glm::ivec4 top = Probe(kWidth / 2, 2);
    // Holds for any mix of the two sky colours: blue exceeds red by about 204 at the zenith and 76
    // at the horizon. The ground colour has more red than blue and would fail.
    EXPECT_GT(top.b, top.r + 60) << "the top of the view is blue sky";
    EXPECT_GT(top.b, 200);

    // Looking down 45 degrees puts even the top of the view below the horizon, so the bottom rows
    // show ground colour.
    camera->transform().LookAt(camera->transform().position() + glm::vec3(0, -1, 1)); // down
    Draw();
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2, kHeight - 3), {0.3f, 0.25f, 0.2f}, 6)) << "below the horizon";
}

TEST_F(SceneRender, GroundPlaneFillsTheViewBelowTheHorizon) {
    camera->clearFlags = CameraClearFlags::Skybox;
    GameObject& ground = world->CreateObject("Ground");
    auto grass = Material::Create("Lit");
    grass->SetColor({0.2f, 0.8f, 0.2f, 1});
    ground.AddComponent<MeshRenderer>(MakePlane({2000, 2000}, 4), grass);
    GameObject& sun = world->CreateObject("Sun");
    sun.transform().LookAt({0, -1, 0.5f}); // shining down and forward
    sun.AddComponent<Light>().color = {1, 1, 1, 1};
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    camera->transform().SetPosition({0, 2, 0});
    Draw();

    const glm::ivec4 below = Probe(kWidth / 2, kHeight - 5);
    // Repeats the expected lighting on the CPU: ambient plus the cosine between the upward normal
    // and the way back to the sun. Here that is 0.2 + 0.894 = 1.094, which takes the green of 0.8
    // to about 0.875, still below 1, so no channel is cut off.
    const float lit =
        0.2f + std::max(0.0f, glm::dot(glm::vec3(0, 1, 0), -sun.GetComponent<Light>()->direction()));
    EXPECT_TRUE(ColourNear(below, glm::vec3(0.2f, 0.8f, 0.2f) * lit, 4)) << "lit grass under the camera";
    const glm::ivec4 above = Probe(kWidth / 2, 5);
    EXPECT_GT(above.b, above.g) << "sky above the horizon, not grass";
    // The sky is drawn as a single triangle and counts in the statistics, unlike a solid colour
    // clear.
    EXPECT_EQ(renderer->stats().triangles, 32 + 1) << "4 x 4 quads and the sky";
}

TEST_F(SceneRender, RedBoxAtTheCameraCentreCountsItsDrawCallAndTriangles) {
    AddBox({0, 1, 0}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0, 0}, 0));
    EXPECT_TRUE(ColourNear(Probe(2, 2), {0, 0, 1}, 0)) << "the background around a 1 m box at 5 m";
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().triangles, 12);

    // Viewport x and y run from 0 to 1, so the middle is 0.5. The z is the distance in metres in
    // front of the camera, here to the box's centre and not to its front face.
    const glm::vec3 v = camera->WorldToViewportPoint({0, 1, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    EXPECT_NEAR(v.z, 5.0f, 1e-4f);
}

// Three boxes are kept out for three different reasons, in three colours, so a wrong pixel at the
// centre tells which rule failed: green for the mask, yellow for the inactive object.
TEST_F(SceneRender, ObjectsOutOfViewOrOffTheCullingMaskAreNotDrawn) {
    AddBox({0, 1, -20}, {1, 0, 0, 1});                    // behind the camera
    AddBox({0, 1, 0}, {0, 1, 0, 1}).SetLayer(5);          // masked out below
    GameObject& hidden = AddBox({0, 1, 0}, {1, 1, 0, 1}); // deactivated
    hidden.SetActive(false);
    // Clears bit 5 and leaves the other layers visible, so the remaining boxes are not hidden by
    // the mask.
    camera->cullingMask = ~(1u << 5);
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0, 0, 1}, 0));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    // Only the box behind the camera counts as culled; the masked and the inactive one are left
    // out of this number.
    EXPECT_EQ(renderer->stats().culledRenderers, 1);
}

TEST_F(SceneRender, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    AddBox({0, 1, 3}, {0, 1, 0, 1}, "Unlit", glm::vec3(3.0f)); // far, big, drawn first
    AddBox({0, 1, 0}, {1, 0, 0, 1});                           // near
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0, 0}, 0));
    // The near box reaches about 12 px from the centre and the far one about 24 px, so 18 px to
    // the left falls on the far box alone.
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 - 18, kHeight / 2), {0, 1, 0}, 0)) << "the far box beside it";
}

TEST_F(SceneRender, SunLightsOnlyTheFacesTurnedToIt) {
    RenderSettings::ambientLight = {0.25f, 0.25f, 0.25f, 1};
    AddBox({0, 1, 0}, {1, 1, 1, 1}, "Lit");
    GameObject& sun = world->CreateObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light.color = {1, 1, 1, 1};
    // The sun meets the front face head on, so the white box shows 0.25 ambient + 0.5 sun = 0.75.
    // Turned to shine down, it runs parallel to that face, adds nothing, and leaves 0.25.
    light.intensity = 0.5f;
    sun.transform().LookAt({0, 0, 1}); // travelling along +Z: straight onto the face the camera sees
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), glm::vec3(0.75f), 3));

    sun.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))); // shining down:
    // the side facing the camera gets ambient only
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), glm::vec3(0.25f), 3));

    // A disabled light must stop contributing; with the ambient at zero as well, the box is
    // exactly black though its material is white.
    light.SetEnabled(false);
    RenderSettings::ambientLight = {0, 0, 0, 1};
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), glm::vec3(0.0f), 0)) << "no light, no ambient: black";
}

// The rider has no mesh of its own, so the two draw calls are the ground and the spot, and nothing
// hides the spot from the camera above.
TEST_F(SceneRender, BlobShadowDarkensTheGroundUnderItsObject) {
    GameObject& ground = world->CreateObject("Ground");
    auto white = Material::Create("Unlit");
    ground.AddComponent<MeshRenderer>(MakePlane({50, 50}), white);
    camera->transform().SetPosition({0, 6, 0});
    camera->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))); // straight down
    GameObject& rider = world->CreateObject("Rider");
    rider.transform().SetPosition({0, 1, 0});
    BlobShadow& shadow = rider.AddComponent<BlobShadow>();
    shadow.maxDistance = 3;
    Draw();
    const glm::ivec4 under = Centre();
    // White ground under 60% black comes to 0.4 * 255 = 102; the limit of 140 leaves room for the
    // soft falloff around the middle.
    EXPECT_LT(under.r, 140) << "a dark spot under the object (60% black at its middle)";
    EXPECT_TRUE(ColourNear(Probe(3, 3), {1, 1, 1}, 0)) << "plain ground away from it";
    EXPECT_EQ(renderer->stats().drawCalls, 2);

    rider.transform().SetPosition({0, 4, 0}); // higher than maxDistance: no spot
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 1, 1}, 0));
}

TEST_F(SceneRender, CamerasDrawInDepthOrderIntoTheirViewports) {
    AddBox({0, 1, 0}, {1, 0, 0, 1});
    GameObject& second = world->CreateObject("Inset");
    second.transform().SetPosition({0, 1, -5});
    Camera& inset = second.AddComponent<Camera>();
    // A higher depth draws later. Were the order reversed, the main camera's clear would wipe out
    // the inset.
    inset.depth = 1;
    inset.clearFlags = CameraClearFlags::SolidColor;
    inset.backgroundColor = {0, 1, 0, 1};
    // The rectangle is in fractions of the window with y from the bottom: 40 x 30 px here. Probe
    // counts y from the top, so the corner is read at kHeight - 3.
    inset.rect = {0.0f, 0.0f, 0.25f, 0.25f}; // bottom-left corner
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0, 0}, 0)) << "the main camera's box";
    EXPECT_TRUE(ColourNear(Probe(2, kHeight - 3), {0, 1, 0}, 0)) << "the inset's background";
    // Also shows that the inset's clear stays inside its rectangle; an unrestricted clear would
    // turn this corner green.
    EXPECT_TRUE(ColourNear(Probe(kWidth - 3, 3), {0, 0, 1}, 0)) << "the main background elsewhere";
    EXPECT_EQ(renderer->stats().cameras, 2);
}

} // namespace
} // namespace engine::test
