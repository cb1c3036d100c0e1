/*
 * Registers a loader for each built-in track that has text and turns a baked track into a playable
 * scene. Registration bakes nothing: the bake happens when a scene is loaded, through a cache
 * shared by the process. The build then creates the track objects, hangs checkpoints and assets on
 * them, and queues the collision meshes as later loading steps.
 */
#include "game/mission/RaceScenes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoadContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/mission/MissionAssets.h"
#include "game/ride/CheckPoint.h"
#include "game/tracks/BuiltinTracks.h"
#include "game/tracks/PathAI.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackBuilder.h"
#include "game/tracks/TrackError.h"

#include <array>
#include <mutex>
#include <string>

// The lock is held through the bake, so a second caller for the same track waits and gets the
// finished one. If the bake throws, the slot stays empty and the next call tries again.
std::shared_ptr<const BakedTrack> BakedRaceTrack(int sceneNo) {
    static std::mutex mutex;
    // Indexed by the scene number itself, which starts at 1, so slot 0 stays unused.
    static std::array<std::shared_ptr<const BakedTrack>, BuiltinTrackCount + 1> cache;
    if (sceneNo < 1 || sceneNo > BuiltinTrackCount)
        throw TrackError("no built-in track for race scene " + std::to_string(sceneNo));
    std::lock_guard lock(mutex);
    auto& slot = cache[static_cast<std::size_t>(sceneNo)];
    if (!slot)
        slot = std::make_shared<const BakedTrack>(BakeTrack(LoadBuiltinTrack(sceneNo)));
    return slot;
}

namespace {

// A null object, or one without a mesh, gets no collider, so a track may lack any of the surfaces
// queued below.
void AddMeshCollider(engine::GameObject* object) {
    if (!object)
        return;
    const auto* filter = object->GetComponent<TrackMeshFilter>();
    if (!filter || !filter->Mesh)
        return;
    object->AddComponent<engine::MeshCollider>().SetMesh(filter->Mesh->vertices, filter->Mesh->indices);
}

} // namespace

void BuildRaceScene(engine::SceneLoadContext& ctx, const std::shared_ptr<const BakedTrack>& track) {
    TrackScene scene = BuildTrack(ctx, track);

    // The lap checkpoints: a trigger box across the corridor on each placement.
    for (const TrackCheckpointObject& c : scene.checkpoints) {
        auto& checkpoint = c.object->AddComponent<CheckPoint>();
        checkpoint.Index = c.index;
        checkpoint.Path = scene.path;
        auto& trigger = c.object->AddComponent<engine::BoxCollider>();
        trigger.SetSize(c.size);
        trigger.SetIsTrigger(true);
        // The path lists the checkpoints in the order of scene.checkpoints, while Index comes from
        // the track data.
        scene.path->CheckPoints.push_back(&checkpoint);
    }

    engine::GameObject& assetsObject = ctx.CreateObject("MissionAssets");
    auto& assets = assetsObject.AddComponent<MissionAssets>();
    assets.RefPoses = track->radar.RefPoses;
    assets.RadarRef1 = scene.radarRef1 ? &scene.radarRef1->transform() : nullptr;
    assets.RadarRef2 = scene.radarRef2 ? &scene.radarRef2->transform() : nullptr;
    assets.BackgroundMusicClip = "RaceMusic";
    assets.matRoad.Name = "Road";
    assets.matRoad2.Name = "Road2";
    for (const SceneryItem& item : track->scenery)
        if (item.billboardIndex >= 0) {
            // Items may come in any order and share an index. The list grows to the highest index
            // met: a first item with index 3 makes four entries, and 0 to 2 stay unnamed unless
            // another item uses them.
            const auto index = static_cast<std::size_t>(item.billboardIndex);
            if (assets.matBillboards.size() <= index)
                assets.matBillboards.resize(index + 1);
            assets.matBillboards[index].Name = "Billboard " + std::to_string(index);
        }
    // A track without a positive intro length gets 30.
    assets.StartAnimLength = track->StartAnimLength > 0 ? track->StartAnimLength : 30.0f;
    assets.tranCamStartAnim = scene.introAnchor ? &scene.introAnchor->transform() : nullptr;

    // The collision meshes are the heavy part: one per frame.
    for (engine::GameObject* object : {scene.road, scene.verge, scene.runoff, scene.barrier})
        ctx.AddStep([object] { AddMeshCollider(object); });
}

void RegisterRaceScenes(engine::World& world) {
    for (int sceneNo = 1; sceneNo <= BuiltinTrackCount; ++sceneNo) {
        if (BuiltinTrackText(sceneNo).empty())
            continue;
        world.scenes().RegisterScene(
            "Level " + std::to_string(sceneNo),
            [sceneNo](engine::SceneLoadContext& ctx) { BuildRaceScene(ctx, BakedRaceTrack(sceneNo)); });
    }
}
