#include "game/hud/GUIDistanceFromBack.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/hud/FollowCamera.h"
#include "game/hud/HudMath.h"
#include "game/hud/RaceTag.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <cmath>

void GUIDistanceFromBack::Awake() {
    // Always looked up: a copy of a tag carries the pointers of the one it was copied from.
    lblDistance = MenuFind::Get<engine::UILabel>(gameObject(), "lblDistance");
    if (!lblDistance)
        lblDistance = GetComponent<engine::UILabel>();
    MyWidget = GetComponent<engine::UIWidget>();
}

void GUIDistanceFromBack::Initialize(engine::Transform* myBike) {
    gameObject().SetActive(true);
    MyCamera = FollowCamera::Get();
    MyWidget = GetComponent<engine::UIWidget>();
    MyBike = myBike;
}

void GUIDistanceFromBack::Update() {
    const MissionManager* mission = MissionManager::Me;
    if (!mission || !mission->PlayerBike)
        return;
    if (!RaceTag::Follow(*mission, MyBike, MyCamera, MyWidget, FollowCamera::Get()))
        return;
    Step(mission->PlayerBike->transform().position(), engine::Time::deltaTime());
}

void GUIDistanceFromBack::Step(const glm::vec3& playerPos, float dt) {
    if (!MyWidget || !MyBike)
        return;
    const glm::vec3 pos = MyBike->position();
    const glm::vec3 d = pos - playerPos;
    const float d2 = glm::dot(d, d);
    if (d2 > 4.0f && d2 < 900.0f && MyCamera) {
        const glm::vec3 screen = engine::UIKit::WorldToScreen(*MyCamera, pos);
        if (screen.z >= 0.0f) {
            MyWidget->alpha = HudMath::MoveTowards(MyWidget->alpha, 0.0f, 10.0f, dt);
        } else {
            // Behind the camera the projection is mirrored.
            const float width = static_cast<float>(std::max(MyCamera->pixelWidth(), 1));
            const float x = HudMath::Clamp01(1.0f - screen.x / width);
            const float h = HudMath::MoveTowards(MyWidget->leftAnchor.relative, x, 5.0f, dt);
            MyWidget->leftAnchor.relative = MyWidget->rightAnchor.relative = h;
            // The tag hangs from its anchor by the same share of its width, so that a tag at the
            // screen's edge stays on screen.
            const float tagWidth = MyWidget->rightAnchor.absolute - MyWidget->leftAnchor.absolute;
            MyWidget->leftAnchor.absolute = -tagWidth * h;
            MyWidget->rightAnchor.absolute = tagWidth * (1.0f - h);
            if (lblDistance)
                lblDistance->text = MenuText::N0(std::sqrt(d2)) + " M";
            MyWidget->alpha = HudMath::MoveTowards(MyWidget->alpha, 1.0f, 5.0f, dt);
        }
    } else {
        MyWidget->alpha = HudMath::MoveTowards(MyWidget->alpha, 0.0f, 5.0f, dt);
    }
}
