// Draws the request queue's no-connection panel (GUINoConnection) over every screen: visible
// while the panel is up, its signal bars lit as the panel's animation says.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class UIWidget;
}

class WidgetNoConnection : public engine::ComponentT<WidgetNoConnection> {
public:
    engine::UIWidget* Panel = nullptr;             // this object's widget
    std::vector<engine::UIWidget*> AntennaWidgets; // "Antenna0".."Antenna3"
    bool Visible() const { return m_visible; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool m_visible = false;
};
