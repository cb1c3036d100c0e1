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

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kTagGap = 8.0f; // virtual pixels between two tags side by side

float TagWidth(const engine::UIWidget& w) {
    return w.rightAnchor.absolute - w.leftAnchor.absolute;
}

// The tag hangs from its anchor by the same share of its width, so that a tag at the screen's
// edge stays on screen: its left edge lies at h × (screen width − tag width).
void Place(engine::UIWidget& w, float h) {
    const float tagWidth = TagWidth(w);
    w.leftAnchor.relative = w.rightAnchor.relative = h;
    w.leftAnchor.absolute = -tagWidth * h;
    w.rightAnchor.absolute = tagWidth * (1.0f - h);
}

} // namespace

void GUIDistanceFromBack::KeepApart(std::span<GUIDistanceFromBack* const> tags, float screenWidth, float left,
                                    float right) {
    std::vector<engine::UIWidget*> shown;
    std::vector<float> h;
    float widest = 0.0f;
    for (GUIDistanceFromBack* tag : tags) {
        if (!tag || !tag->MyWidget || !tag->gameObject().activeInHierarchy() || tag->MyWidget->alpha <= 0.01f)
            continue;
        shown.push_back(tag->MyWidget);
        h.push_back(tag->MyWidget->leftAnchor.relative);
        widest = std::max(widest, TagWidth(*tag->MyWidget));
    }
    if (shown.empty() || screenWidth <= widest)
        return;
    // Left edges h × (W − w) at least w + gap apart.
    const float span = screenWidth - widest;
    const float lo = HudMath::Clamp01(left / span),
                hi = std::max(lo, HudMath::Clamp01((right - widest) / span));
    HudMath::SpreadApart(h, (widest + kTagGap) / span, lo, hi);
    for (std::size_t i = 0; i < shown.size(); ++i)
        Place(*shown[i], h[i]);
}

void GUIDistanceFromBack::Awake() {
    // Always looked up: a copy of a tag carries the pointers of the one it was copied from.
    lblDistance = MenuFind::Get<engine::UILabel>(gameObject(), "lblDistance");
    // A tag without a child of that name may carry the label on its own object.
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
            Place(*MyWidget, HudMath::MoveTowards(MyWidget->leftAnchor.relative, x, 5.0f, dt));
            if (lblDistance)
                lblDistance->text = MenuText::N0(std::sqrt(d2)) + " M";
            MyWidget->alpha = HudMath::MoveTowards(MyWidget->alpha, 1.0f, 5.0f, dt);
        }
    } else {
        MyWidget->alpha = HudMath::MoveTowards(MyWidget->alpha, 0.0f, 5.0f, dt);
    }
}
