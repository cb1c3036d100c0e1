/*
 * Computes a panel's visible rectangle: its own bounds, cut by the bounds of each ancestor panel
 * with clipping on.
 */
#include "engine/ui/UIPanel.h"

#include "engine/scene/GameObject.h"

namespace engine {

UIRect UIPanel::clipRect() const {
    UIRect r = rootRect();
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const auto* p = t->gameObject().GetComponent<UIPanel>(); p && p->clipping)
            r = r.Intersect(p->rootRect());
    return r;
}

} // namespace engine
