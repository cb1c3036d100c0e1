// The settings screen: three pages (display, controls, sound) over the settings registry. The
// registry's controls are bound to the page's buttons, indicators and sliders when the screen
// shows; a change is stored, applied at once (volumes, graphics quality) and written to the
// device. The privacy-policy button opens the store record's policy address through the host.
#pragma once

#include "game/menus/MenuWidget.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UISlider;
class UIWidget;
} // namespace engine
class GameSettings;

class WidgetSetting : public engine::ComponentT<WidgetSetting, MenuWidget> {
public:
    enum Page { Display = 0, Control = 1, Audio = 2 };

    engine::GameObject *objDisplayContainer = nullptr, *objControlContainer = nullptr,
                       *objAudioContainer = nullptr;
    engine::UIWidget* TopContainer = nullptr;  // "Top Container"
    engine::UIWidget* MainContainer = nullptr; // "Center Container"
    int InitValueTop = 0;

    void SetData(const std::string& serializedData) override;
    void Hide() override;
    void ShowDiplayContainer();
    void ShowControlContainer();
    void ShowAudioContainer();
    // The page shown (Display, Control, Audio), -1 for none.
    int VisiblePage() const;
    void btnPrivacyPolicy_Clicked();

    // The registry's state and slider settings the screen shows; each has its row in the layout.
    static const std::vector<std::string>& StateSettings();
    static const std::vector<std::string>& SliderSettings();

    static WidgetSetting* Build(engine::GameObject& root);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPage(int page);
    void Bind();
    void Unbind();
    void StateClicked(const std::string& name, int state);
    void SliderMoved(const std::string& name);
    void Apply(const std::string& name);
    void ShowSliderValue(const std::string& name, float value);

    GameSettings* m_bound = nullptr; // the registry the controls are bound to
    bool m_unsaved = false;          // a slider moved since the last write
    bool m_binding = false;          // the sliders are being set from the registry
};
