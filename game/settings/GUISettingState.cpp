/*
 * Keeps the chosen state as an integer preference and moves the marker to match; button clicks and
 * the starting value both go through SetState.
 */
#include "game/settings/GUISettingState.h"

#include "engine/core/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

SettingState GUISettingState::State() const {
    return static_cast<SettingState>(engine::Prefs::GetInt(Name, static_cast<int>(DefaultState)));
}

void GUISettingState::SetState(SettingState value) {
    engine::Prefs::SetInt(Name, static_cast<int>(value));
    const auto index = static_cast<std::size_t>(value);
    if (Indicator && index < States.size() && States[index])
        Indicator->SetLocalPosition(States[index]->localPosition());
}

void GUISettingState::Initialize(const std::string& name, SettingState defaultState) {
    Name = name;
    DefaultState = defaultState;
    SetState(State());
}

// A cloned control must point at its own transforms, or it would move the marker of the control it
// was copied from.
void GUISettingState::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Indicator);
    for (engine::Transform*& t : States)
        map.Remap(t);
}
