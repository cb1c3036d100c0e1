/*
 * Turns each frame's duration into a rate and writes it to a label while debug display is on,
 * emptying the text otherwise.
 */
#include "game/menus/FPSDisplay.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/analytics/ZorvanDebug.h"

#include <cstdio>

std::string FPSDisplay::Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

void FPSDisplay::Awake() {
    if (!label)
        label = gameObject().GetComponentInChildren<engine::UILabel>(true);
}

void FPSDisplay::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A zero frame time keeps the previous rate instead of dividing by zero; 0.02 s gives 50.
    if (dt > 0.0f)
        fps = 1.0f / dt;
    if (!label)
        return;
    const bool visible = ZorvanDebug::IsEnabled(DebugMODE::DefaultDebug);
    // The component's own object is not switched off here; only its text is emptied.
    if (&label->gameObject() != &gameObject() && label->gameObject().activeSelf() != visible)
        label->gameObject().SetActive(visible);
    label->text = visible ? Format(fps) : std::string();
}
