// Every track's scenery drawn from a camera on its start grid: sky at the top, road at the
// bottom, and a look of its own (no two tracks share their colours).
#include "VisualsFixture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/tracks/BakedTrack.h"
#include "game/visuals/PoliceLights.h"
#include "game/visuals/SceneryCuller.h"
#include "game/visuals/TrackScenery.h"
#include "game/visuals/VisualPalette.h"

#include <cstdlib>
#include <string>

namespace {

// Lit colour of an upward-facing surface of `albedo` under the current sun and ambient.
glm::vec3 LitUp(engine::World& world, const glm::vec3& albedo) {
    // Ambient plus the sun's share for a normal pointing straight up. `direction` is the way the
    // light travels, so its negated y is the cosine: 1 for a sun overhead, 0.5 for one 30 degrees
    // above the horizon, and 0 once it is below.
    glm::vec3 light = glm::vec3(engine::RenderSettings::ambientLight);
    // The list is not limited to one world, hence the check. Only the first light found in this
    // world is used, as the sun.
    for (engine::Light* l : engine::Light::allLights())
        if (&l->world() == &world) {
            light += glm::vec3(l->color) * l->intensity * std::max(0.0f, -l->direction().y);
            break;
        }
    return albedo * light * 255.0f;
}

bool Near(const glm::ivec4& got, const glm::vec3& want, float tolerance) {
    // The tolerance applies to each channel by itself and includes its limit.
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

using TrackSceneryRender = VisualsFixture;

TEST_F(TrackSceneryRender, EveryTrackShowsSkyAboveAndItsRoadBelowFromTheGridAndLooksItsOwn) {
    std::vector<glm::vec3> means;
    for (int scene = 1; scene <= 8; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        // Each scene starts from an empty world, so no earlier track's scenery or sun adds to its
        // colours.
        ResetWorld();
        const BakedTrack& track = Track(scene);
        BuildTrackScenery(*world, track);
        const TrackLook& look = LookForScene(scene);
        CameraOnGrid(track);
        Draw();
        MaybeSave("grid" + std::to_string(scene));

        // Sky: the top rows lie between the horizon and zenith colours of the track.
        int sky = 0;
        // Row 1 is just below the top edge, and the probes are spread over the full width so that
        // one tall object cannot hide them all.
        for (int x = 8; x < kWidth; x += 16) {
            const glm::ivec4 p = Probe(x, 1);
            const glm::vec3 zen = glm::vec3(look.skyZenith) * 255.0f,
                            hor = glm::vec3(look.skyHorizon) * 255.0f;
            // Tries blends of the two colours in steps of 5 %. Neighbouring steps differ by at
            // most 12.75 in a channel, so a colour between them is within about 6.4 of one, inside
            // the tolerance of 10.
            for (float t = 0.0f; t <= 1.0f; t += 0.05f)
                if (Near(p, glm::mix(hor, zen, t), 10.0f)) {
                    ++sky;
                    // One match is enough; going on would count the same probe again.
                    break;
                }
        }
        // Half the probes may miss, which leaves room for scenery that reaches the top of the
        // picture.
        EXPECT_GE(sky, 10) << "most of the top row is sky (of 20 probes)";
        // Road: the bottom centre is lit tarmac (a little lighter or darker per triangle).
        const glm::vec3 road = LitUp(*world, glm::vec3(look.road));
        int tarmac = 0;
        // Nine probes, from 40 pixels left of the centre to 40 right. Fewer than half need to
        // match, since markings or other details may cover the rest.
        for (int x = kWidth / 2 - 40; x <= kWidth / 2 + 40; x += 10)
            tarmac += Near(Probe(x, kHeight - 3), road, 14.0f) ? 1 : 0;
        EXPECT_GE(tarmac, 4) << "road colour under the camera (of 9 probes), want about (" << road.r << ", "
                             << road.g << ", " << road.b << ")";
        EXPECT_LE(renderer->stats().drawCalls, 60) << "the scenery is batched";
        means.push_back(MeanColour());
    }
    // Scene numbers start at 1 and the list at 0, hence the + 1 in the message. Eight scenes give
    // 28 pairs.
    for (std::size_t a = 0; a < means.size(); ++a)
        for (std::size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GT(glm::length(means[a] - means[b]), 10.0f)
                << "scenes " << a + 1 << " and " << b + 1 << " look alike: mean colours (" << means[a].r
                << ", " << means[a].g << ", " << means[a].b << ") and (" << means[b].r << ", " << means[b].g
                << ", " << means[b].b << ")";
}

TEST_F(TrackSceneryRender, BillboardsAreTaggedObjectsAndPoliceLightsTakeTurns) {
    const BakedTrack& track = Track(6);
    BuildTrackScenery(*world, track);
    int tagged = 0, expected = 0;
    for (const SceneryItem& s : track.scenery)
        expected += s.kind == "billboard";
    // Renderers of all worlds are listed, so those of other worlds are filtered out before the tag
    // counts.
    for (engine::MeshRenderer* r : engine::MeshRenderer::allRenderers())
        tagged += &r->world() == world.get() && r->gameObject().CompareTag("Billboard");
    // Without this, a track with no billboards would pass the next check as 0 == 0.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(tagged, expected) << "one object tagged \"Billboard\" per billboard";

    // Seen from the road, a board shows its picture over the sky.
    engine::GameObject* board = world->Find("TrackScenery/Billboard 0");
    ASSERT_NE(board, nullptr);
    const float scale = board->transform().localScale().y;
    // The picture's middle is 3.2 m above the foot at scale 1, and the height grows with the
    // board: at scale 1.5 it is 4.8 m.
    const glm::vec3 centre = board->transform().position() + glm::vec3(0, 3.2f * scale, 0);
    // The camera stands 9 m out along the board's forward direction, so that is the side that must
    // carry the picture.
    LookAt(centre + board->transform().forward() * 9.0f, centre);
    Draw();
    MaybeSave("billboard");
    const glm::ivec4 picture = Probe(kWidth / 2, kHeight / 2);
    const glm::vec3 horizon = glm::vec3(engine::RenderSettings::skyHorizonColor) * 255.0f;
    EXPECT_FALSE(Near(picture, horizon, 20.0f)) << "the board, not the sky behind it";

    auto lights = world->FindObjectsOfType<PoliceLights>();
    ASSERT_FALSE(lights.empty());
    PoliceLights& p = *lights.front();
    bool sawRed = false, sawBlue = false;
    for (int i = 0; i < 50; ++i) { // one second
        runner->RunFrame();
        // Comparing the two states for inequality refuses both lamps on as well as both off, in
        // each frame.
        EXPECT_NE(p.Red->activeSelf(), p.Blue->activeSelf()) << "exactly one lamp lit";
        sawRed |= p.Red->activeSelf();
        sawBlue |= p.Blue->activeSelf();
    }
    // The check inside the loop would also pass if one lamp stayed lit all the time; this one
    // demands that they swap.
    EXPECT_TRUE(sawRed && sawBlue);
}

TEST_F(TrackSceneryRender, SquaresBeyondTheFogAreSwitchedOffWithoutChangingThePicture) {
    const BakedTrack& track = Track(4); // the mountain pass: the thickest fog
    BuildTrackScenery(*world, track);
    // The culler measures from the camera with this tag, and the end of the test takes the tag
    // away again.
    camera->gameObject().SetTag("MainCamera");
    CameraOnGrid(track);
    auto* culler = world->Find("TrackScenery")->GetComponent<SceneryCuller>();
    ASSERT_NE(culler, nullptr);
    // Drawn before any frame has run, so nothing is switched off yet and this is the full picture
    // to compare with.
    Draw();
    const auto everything = Pixels();
    const long long allTriangles = renderer->stats().triangles;
    // Switching off happens in the frame update, not in Draw, so a frame has to run between the
    // two pictures.
    runner->RunFrame();
    EXPECT_GT(culler->switchedOff(), 0);
    Draw();
    EXPECT_LT(renderer->stats().triangles, allTriangles);
    int differing = 0;
    const auto culled = Pixels();
    for (std::size_t i = 0; i < culled.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(culled[i + c]) - int(everything[i + c])) > 6) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, kWidth * kHeight / 200) << "what goes was lost in the fog anyway";

    // No main camera: everything comes back.
    camera->gameObject().SetTag("Untagged");
    // Another frame is needed before the culler notices that the tag is gone.
    runner->RunFrame();
    EXPECT_EQ(culler->switchedOff(), 0);
    Draw();
    EXPECT_EQ(renderer->stats().triangles, allTriangles);
}

TEST_F(TrackSceneryRender, TrackWithoutACentreLineGetsItsSkyAndNothingElse) {
    // Only the scene number is set, which must be enough to choose the sky colours.
    BakedTrack empty;
    empty.scene = 7;
    BuildTrackScenery(*world, empty);
    EXPECT_EQ(engine::RenderSettings::skyHorizonColor, LookForScene(7).skyHorizon);
    ASSERT_NE(world->Find("TrackScenery"), nullptr);
    // The root object is still made, so code that looks it up by name finds it, but nothing hangs
    // below it.
    EXPECT_EQ(world->Find("TrackScenery")->transform().childCount(), 0u);
}

} // namespace
