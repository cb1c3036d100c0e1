/*
 * Walks a widget tree from the top and reflects each widget's anchors and pivot in place, so a
 * second pass would undo the first.
 */
#include "game/menus/MenuMirror.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIWidget.h"
#include "game/lang/GameDic.h"

#include <cstddef>

namespace MenuMirror {

namespace {

void MirrorChildren(engine::Transform& parent) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = &parent.GetChild(i);
        if (auto* w = child->gameObject().GetComponent<engine::UIWidget>()) {
            // Copies are needed because each new anchor comes from the opposite old one.
            const engine::UIAnchor left = w->leftAnchor, right = w->rightAnchor;
            // Anchors {0, 10} and {0, 110} become {1, -110} and {1, -10}: the width stays 100.
            w->leftAnchor = {1.0f - right.relative, -right.absolute};
            w->rightAnchor = {1.0f - left.relative, -left.absolute};
            w->pivot.x = 1.0f - w->pivot.x;
        }
        MirrorChildren(*child);
    }
}

} // namespace

void MirrorHorizontally(engine::GameObject& root) {
    MirrorChildren(root.transform());
}

bool MirrorForLanguage(engine::GameObject& root) {
    if (!GameDic::Lang || GameDic::Lang->LangAlign != Alignment::RightToLeft)
        return false;
    MirrorHorizontally(root);
    return true;
}

} // namespace MenuMirror
