/*
 * Turns billboards towards the player camera, which Face looks up anew on each call, and attaches
 * that behaviour by walking the scenery tree.
 */
#include "game/cameras/LookAtCameraYRotationOnly.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/MissionManager.h"

#include <vector>

void LookAtCameraYRotationOnly::Face() {
    const MissionManager* mission = MissionManager::Me;
    if (!mission || !mission->PlayerCamera)
        return;
    engine::Transform& t = transform();
    const glm::vec3 self = t.position();
    glm::vec3 target = mission->PlayerCamera->transform().position();
    // At equal height the direction is horizontal, so LookAt adds no pitch.
    target.y = self.y;
    const glm::vec3 d = target - self;
    if (d.x * d.x + d.z * d.z < 1e-8f) // the camera right above: no way to face
        return;
    t.LookAt(target);
}

int AttachBillboards(engine::World& world) {
    engine::GameObject* root = world.Find("TrackScenery");
    if (!root)
        return 0;
    int found = 0;
    std::vector<engine::Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        engine::GameObject& go = t->gameObject();
        // Objects that already have the component are skipped and not counted, so a second call
        // adds nothing twice.
        if (go.tag() == "Billboard" && !go.GetComponent<LookAtCameraYRotationOnly>()) {
            go.AddComponent<LookAtCameraYRotationOnly>();
            ++found;
        }
        // Children are visited whether or not their parent is tagged.
        for (std::size_t i = 0; i < t->childCount(); ++i)
            stack.push_back(&t->GetChild(i));
    }
    return found;
}
