// The registry of the player's settings. Each setting has a name (also its preference key),
// a kind, a default and the control that shows it; other parts read a setting's current
// value by name through StateValue / SliderValue. At creation every state and slider setting
// is written to the preference store, so that each exists there after the first start.
#pragma once

#include "engine/scene/Component.h"
#include "game/settings/GUISettingOnOff.h"
#include "game/settings/GUISettingSlider.h"
#include "game/settings/GUISettingState.h"
#include "game/settings/SettingTypes.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class GameSettings : public engine::ComponentT<GameSettings> {
public:
    using SettingKind = ::SettingKind;
    using SettingState = ::SettingState;

    // One entry of the registry: the control of the setting's kind, and the defaults.
    struct GameSetting {
        std::string Name;
        SettingKind Kind = SettingKind::State;
        GUISettingOnOff* objOnOff = nullptr;
        GUISettingState* objState = nullptr;
        GUISettingSlider* objSlider = nullptr;
        bool DefaultOnOff = false;
        SettingState DefaultState = SettingState::One;
        float DefaultSlider = 0.0f;
    };

    static inline GameSettings* Me = nullptr;
    std::vector<GameSetting> AllSettings;

    GameSettings() = default;
    explicit GameSettings(std::vector<GameSetting> settings) : AllSettings(std::move(settings)) {}
    GameSettings(const GameSettings&) = default;

    // The current value of the first state setting named `settingName`; when there is none,
    // the engine error settingName + " NOT FOUND!" and One.
    static SettingState StateValue(const std::string& settingName);
    // The same for slider settings; 0 when there is none.
    static float SliderValue(const std::string& settingName);

    // The game's registry with no screen attached: a child object of `parent` per setting
    // with its control, then the GameSettings component on `parent` (which stores every
    // value at once). The settings screen binds indicators and sliders later.
    //   "Unit"      state   One   (km/h)
    //   "Control"   state   One   (tap to brake)
    //   "CameraPos" state   Two   (near)
    //   "Graphics"  state   Three (quality level 2)
    //   "Acc"       slider  0.5
    //   "AudioVol"  slider  1
    //   "MusicVol"  slider  0.8
    static GameSettings& InstallDefaults(engine::GameObject& parent);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
