/*
 * Flips laid-out objects left to right by walking their transform tree. MirrorOne changes one
 * object and recurses into its children; the public functions choose where the walk starts and
 * whether the language calls for it. Mirroring the same part twice restores it, so each part must
 * be mirrored once.
 */
#include "game/screens/missions/ScreenMirror.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIWidget.h"
#include "game/lang/GameDic.h"

namespace ScreenMirror {

namespace {

void MirrorOne(engine::GameObject& object) {
    engine::Transform& t = object.transform();
    glm::vec3 p = t.localPosition();
    p.x = -p.x;
    t.SetLocalPosition(p);
    if (auto* w = object.GetComponent<engine::UIWidget>()) {
        // Both anchors are copied first because the edges swap roles: left {0, 10} and right {0,
        // 110} become left {1, -110} and right {1, -10}, keeping the width of 100.
        const engine::UIAnchor left = w->leftAnchor, right = w->rightAnchor;
        w->leftAnchor = {1.0f - right.relative, -right.absolute};
        w->rightAnchor = {1.0f - left.relative, -left.absolute};
        w->pivot.x = 1.0f - w->pivot.x;
    }
    if (auto* bar = object.GetComponent<engine::UIProgressBar>()) {
        if (bar->fillDirection == engine::UIBarDirection::LeftToRight)
            bar->fillDirection = engine::UIBarDirection::RightToLeft;
        else if (bar->fillDirection == engine::UIBarDirection::RightToLeft)
            bar->fillDirection = engine::UIBarDirection::LeftToRight;
    }
    for (std::size_t i = 0; i < t.childCount(); ++i)
        MirrorOne(t.GetChild(i).gameObject());
}

} // namespace

bool RightToLeft() {
    return GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
}

void Mirror(engine::GameObject& panel) {
    // The panel itself keeps its place; only its contents swap sides.
    engine::Transform& t = panel.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        MirrorOne(t.GetChild(i).gameObject());
}

void MirrorForReading(engine::GameObject& panel) {
    if (RightToLeft())
        Mirror(panel);
}

void MirrorAddedPartForReading(engine::GameObject& part) {
    if (RightToLeft())
        MirrorOne(part);
}

} // namespace ScreenMirror
