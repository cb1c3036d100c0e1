// The start popup: the start events' titles in a list, the selected event's picture, and the
// buttons its type calls for (a store page, a channel or a web page; the gift code; rating the
// game; updating it). More events than title buttons show the first ones (the rest are
// logged). Every target goes through the event checks before it reaches the host.
#pragma once

#include "game/events/GameEvent.h"
#include "game/menus/FadingWidget.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UITexture;
class UIWidget;
} // namespace engine

class GUIEventButton;

class WidgetStartPopup : public engine::ComponentT<WidgetStartPopup, FadingWidget> {
public:
    engine::UILabel* LblTitle = nullptr;
    engine::UITexture* TexBackground = nullptr;
    engine::GameObject* transButtons = nullptr;
    engine::UILabel* lblOneButton = nullptr;
    engine::GameObject *ObjOneButton = nullptr, *ObjGiftCode = nullptr, *ObjRateUs = nullptr,
                       *ObjUpgrade = nullptr;
    std::vector<GUIEventButton*> EventButtons;
    engine::UIWidget* Indicator = nullptr;
    GameEvent CurrentEvent;
    int CurrentIndex = 0;
    float DesIndicatorY = 0.0f;

    void SetData(const std::string& serializedData) override;
    void btnEvent_Clicked(int index);
    void ShowEvent(const GameEvent& ev);
    void btnOneButton_Clicked();
    void btnTelegram_Clicked();
    void btnRedeem_Clicked();
    void btnRateUs_Clicked();
    void btnNotRateUs_Clicked();
    // The events the popup shows (the first of the event manager's, one per title button).
    std::vector<GameEvent> Events() const;

protected:
    void Awake() override;
    void Update() override;

private:
    float m_buttonsY = 0.0f;
};
