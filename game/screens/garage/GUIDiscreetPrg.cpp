/*
 * Gathers the sprites of an object and its descendants, depth first, and colours them as a level
 * bar. The first SetValue does the gathering; later calls reuse the stored pointers until
 * Initialize runs again.
 */
#include "game/screens/garage/GUIDiscreetPrg.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UISprite.h"

#include <algorithm>

namespace {

// The object's own sprite goes in before those of its children, which puts the frame at index 0.
void Collect(engine::GameObject& go, std::vector<engine::UISprite*>& out) {
    if (auto* sprite = go.GetComponent<engine::UISprite>())
        out.push_back(sprite);
    engine::Transform& t = go.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        Collect(t.GetChild(i).gameObject(), out);
}

} // namespace

void GUIDiscreetPrg::Initialize() {
    Progress.clear();
    Collect(gameObject(), Progress);
    m_initialized = true;
}

void GUIDiscreetPrg::SetValue(int v) {
    if (!m_initialized)
        Initialize();
    // Without segments (a frame alone, or nothing) there is no range to clamp into.
    if (Progress.size() < 2) {
        m_value = 0;
        return;
    }
    // With six sprites, 9 becomes 5 and -1 becomes 0, which leaves every segment in the back
    // colour.
    m_value = std::clamp(v, 0, static_cast<int>(Progress.size()) - 1);
    for (std::size_t i = 1; i < Progress.size(); ++i)
        if (Progress[i])
            Progress[i]->color = static_cast<int>(i) <= m_value ? ColFore : ColBack;
}
