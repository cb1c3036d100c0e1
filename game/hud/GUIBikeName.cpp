#include "game/hud/GUIBikeName.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/hud/FollowCamera.h"
#include "game/hud/HudMath.h"
#include "game/hud/RaceTag.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"

#include <algorithm>

namespace {

// Height of the name tag's anchor above the bike's ground point, metres (the helmet's top is
// about 1.6 m up).
constexpr float kTagHeight = 1.9f;

} // namespace

void GUIBikeName::Awake() {
    // Always looked up: a copy of a tag carries the pointers of the one it was copied from.
    lblName = MenuFind::Get<engine::UILabel>(gameObject(), "lblName");
    MyWidget = GetComponent<engine::UIWidget>();
}

void GUIBikeName::Initialize(engine::Transform* myBike, const GameClient& clientBike) {
    gameObject().SetActive(true);
    // The camera is fetched only here, so a tag initialized before the follow camera exists stays
    // idle until Initialize is called again.
    MyCamera = FollowCamera::Get();
    MyWidget = GetComponent<engine::UIWidget>();
    MyBike = myBike;
    if (lblName)
        lblName->text = GUIManager::LangFix(clientBike.name);
}

void GUIBikeName::Update() {
    const MissionManager* mission = MissionManager::Me;
    if (!mission || !mission->PlayerBike)
        return;
    if (!RaceTag::Follow(*mission, MyBike, MyCamera, MyWidget, FollowCamera::Get()))
        return;
    Step(mission->PlayerBike->transform().position(), engine::Time::deltaTime());
}

void GUIBikeName::Step(const glm::vec3& playerPos, float dt) {
    if (!MyWidget || !MyBike || !MyCamera)
        return;
    const glm::vec3 pos = MyBike->position();
    // Above the rider's helmet, not on the rider's back.
    const glm::vec3 screen = engine::UIKit::WorldToScreen(*MyCamera, pos + glm::vec3(0.0f, kTagHeight, 0.0f));
    if (screen.z > 0.0f) {
        const float w = static_cast<float>(std::max(MyCamera->pixelWidth(), 1));
        const float h = static_cast<float>(std::max(MyCamera->pixelHeight(), 1));
        Left = HudMath::MoveTowards(Left, screen.x / w, 10.0f, dt);
        Top = HudMath::MoveTowards(Top, screen.y / h, 10.0f, dt);
        MyWidget->leftAnchor.relative = MyWidget->rightAnchor.relative = Left;
        MyWidget->bottomAnchor.relative = MyWidget->topAnchor.relative = Top;
        const glm::vec3 d = pos - playerPos;
        const float s = curveSize.Evaluate(glm::dot(d, d));
        MyWidget->transform().SetLocalScale(glm::vec3(s + 0.5f));
        MyWidget->alpha = s;
    } else {
        MyWidget->alpha = 0.0f;
    }
}
