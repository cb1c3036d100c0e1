// The control of a state setting on the settings screen: four buttons and an indicator that
// moves to the chosen one. The value lives in the preference store under Name.
#pragma once

#include "engine/scene/Component.h"
#include "game/settings/SettingTypes.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

class GUISettingState : public engine::ComponentT<GUISettingState> {
public:
    std::string Name;
    SettingState DefaultState = SettingState::One;
    engine::Transform* Indicator = nullptr; // the marker of the chosen state (optional)
    std::vector<engine::Transform*> States; // one per state, in state order (optional)

    // The integer preference Name when stored, else DefaultState.
    SettingState State() const;
    // Stores the preference and moves Indicator to the local position of States[value]
    // (when both exist).
    void SetState(SettingState value);

    void btnStateOne_Clicked() { SetState(SettingState::One); }
    void btnStateTwo_Clicked() { SetState(SettingState::Two); }
    void btnStateThree_Clicked() { SetState(SettingState::Three); }
    void btnStateFour_Clicked() { SetState(SettingState::Four); }

    // Sets the name and default, then stores the current value again.
    void Initialize(const std::string& name, SettingState defaultState);

    void RemapReferences(const engine::CloneMap& map) override;
};
