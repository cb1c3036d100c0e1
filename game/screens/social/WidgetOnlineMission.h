// The online races: one row per class of the database's online table (at most five, each
// titled by its own class), sliding in with the section.
#pragma once

#include "game/menus/MenuWidget.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UIWidget;
} // namespace engine

class GUIOnlineMissionContainer;

class WidgetOnlineMission : public engine::ComponentT<WidgetOnlineMission, MenuWidget> {
public:
    engine::UIWidget *TopContainer = nullptr, *MainContainer = nullptr;
    engine::GameObject *objWaiting = nullptr, *objMissions = nullptr;
    engine::GameObject* SampleOnlineMissionItem = nullptr;
    std::vector<GUIOnlineMissionContainer*> OnlineMissionItems;
    int FirstItemDistant = 74;
    int InitValueTop = 0;

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

protected:
    void Awake() override;
    void Update() override;
};
