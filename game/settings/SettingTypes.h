// The kinds and state values of the player's settings, shared by the registry and its controls.
#pragma once

// How a setting is shown and stored: a switch, a choice of up to four states, or a slider.
enum class SettingKind { OnOff = 0, State = 1, Slider = 2 };

// The value of a state setting (stored as its integer).
enum class SettingState { One = 0, Two = 1, Three = 2, Four = 3 };
