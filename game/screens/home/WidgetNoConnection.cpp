/*
 * Mirrors the connection state held by the packet manager into widget opacity each late update,
 * using widgets looked up once on waking.
 */
#include "game/screens/home/WidgetNoConnection.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/menus/MenuFind.h"
#include "game/net/GUINoConnection.h"
#include "game/net/PacketManager.h"

void WidgetNoConnection::Awake() {
    Panel = gameObject().GetComponent<engine::UIWidget>();
    AntennaWidgets.clear();
    // The search ends at the first missing number, so a gap after Antenna1 would leave Antenna3
    // unfound.
    for (int i = 0;; ++i) {
        auto* antenna = MenuFind::Get<engine::UIWidget>(gameObject(), "Antenna" + std::to_string(i));
        if (!antenna)
            break;
        AntennaWidgets.push_back(antenna);
    }
    if (Panel)
        Panel->alpha = 0.0f;
}

void WidgetNoConnection::LateUpdate() {
    const GUINoConnection* state = PacketManager::Me ? PacketManager::Me->NoConnection : nullptr;
    m_visible = state && state->Shown();
    if (Panel)
        Panel->alpha = m_visible ? 1.0f : 0.0f;
    // The panel is already hidden here, so the bars can keep their last alpha.
    if (!state)
        return;
    for (std::size_t i = 0; i < AntennaWidgets.size(); ++i)
        AntennaWidgets[i]->alpha = i < state->Antennas.size() && state->Antennas[i] ? 1.0f : 0.25f;
}
