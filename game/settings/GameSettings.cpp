/*
 * Keeps the list of settings and passes each one to the control of its kind. InstallDefaults
 * builds one object with a control per setting, then the component that owns the finished list.
 * Awake publishes that component through Me and initializes the controls, and from then on
 * StateValue and SliderValue search the list through Me and return what the control holds at that
 * moment. The entries point to their controls, so a cloned component has to go through
 * RemapReferences.
 */
#include "game/settings/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void GameSettings::Awake() {
    Me = this;
    for (GameSetting& s : AllSettings) {
        switch (s.Kind) {
        case SettingKind::OnOff:
            if (s.objOnOff)
                s.objOnOff->Initialize(s.Name, s.DefaultOnOff);
            break;
        case SettingKind::State:
            if (s.objState)
                s.objState->Initialize(s.Name, s.DefaultState);
            break;
        case SettingKind::Slider:
            if (s.objSlider)
                s.objSlider->Initialize(s.Name, s.DefaultSlider);
            break;
        }
    }
}

void GameSettings::OnDestroy() {
    // Only the instance that Me names may clear it; if another has woken since and taken Me over,
    // lookups go on working through that one.
    if (Me == this)
        Me = nullptr;
}

// Kind, name and a non-null control must all match, so a slider of the same name is passed over.
// While Me is null every name ends in the error and the fallback.
GameSettings::SettingState GameSettings::StateValue(const std::string& settingName) {
    if (Me)
        for (const GameSetting& s : Me->AllSettings)
            if (s.Kind == SettingKind::State && s.Name == settingName && s.objState)
                return s.objState->State();
    engine::Log::Error(settingName + " NOT FOUND!");
    return SettingState::One;
}

float GameSettings::SliderValue(const std::string& settingName) {
    if (Me)
        for (const GameSetting& s : Me->AllSettings)
            if (s.Kind == SettingKind::Slider && s.Name == settingName && s.objSlider)
                return s.objSlider->Value();
    engine::Log::Error(settingName + " NOT FOUND!");
    return 0.0f;
}

GameSettings& GameSettings::InstallDefaults(engine::GameObject& parent) {
    engine::World& world = parent.world();
    std::vector<GameSetting> settings;
    auto state = [&](const char* name, SettingState def) {
        engine::GameObject& o = world.CreateObject(std::string("Setting ") + name, &parent);
        GameSetting s;
        s.Name = name;
        s.Kind = SettingKind::State;
        s.DefaultState = def;
        s.objState = &o.AddComponent<GUISettingState>();
        settings.push_back(s);
    };
    auto slider = [&](const char* name, float def) {
        engine::GameObject& o = world.CreateObject(std::string("Setting ") + name, &parent);
        GameSetting s;
        s.Name = name;
        s.Kind = SettingKind::Slider;
        s.DefaultSlider = def;
        s.objSlider = &o.AddComponent<GUISettingSlider>();
        settings.push_back(s);
    };
    state("Unit", SettingState::One);
    state("Control", SettingState::One);
    state("CameraPos", SettingState::Two);
    state("Graphics", SettingState::Three);
    slider("Acc", 0.5f);
    slider("AudioVol", 1.0f);
    slider("MusicVol", 0.8f);
    // Comes last because Awake walks the list it is given here; an entry added later would miss
    // its Initialize call.
    return parent.AddComponent<GameSettings>(std::move(settings));
}

void GameSettings::RemapReferences(const engine::CloneMap& map) {
    for (GameSetting& s : AllSettings) {
        map.Remap(s.objOnOff);
        map.Remap(s.objState);
        map.Remap(s.objSlider);
    }
}
