/*
 * Copies lap, place and race time from the feed into HUD labels. Awake looks the labels up by
 * child name, and Apply passes them through one helper that tolerates missing labels and tints
 * just the time parts.
 */
#include "game/hud/GUITimeLap.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/menus/MenuFind.h"
#include "game/ride/RaceDisplayFeed.h"

void GUITimeLap::Awake() {
    engine::GameObject& root = gameObject();
    lblLap = MenuFind::Get<engine::UILabel>(root, "lblLap");
    lblPosition = MenuFind::Get<engine::UILabel>(root, "lblPosition");
    lblTimeMsec = MenuFind::Get<engine::UILabel>(root, "lblTimeMsec");
    lblTimeSec = MenuFind::Get<engine::UILabel>(root, "lblTimeSec");
    lblTimeMin = MenuFind::Get<engine::UILabel>(root, "lblTimeMin");
}

void GUITimeLap::Apply(const RaceDisplayFeed& feed) {
    // White is the fallback, so a tint from an earlier call disappears once TimeColorSet is false.
    const glm::vec4 colour = feed.TimeColorSet ? feed.TimeColor : glm::vec4(1.0f);
    auto set = [&colour](engine::UILabel* label, const std::string& text, bool time) {
        if (!label)
            return;
        // Empty text keeps what the label already shows.
        if (!text.empty())
            label->text = text;
        if (time) {
            // Alpha is left out, so the label keeps its own opacity.
            label->color.r = colour.r;
            label->color.g = colour.g;
            label->color.b = colour.b;
        }
    };
    set(lblLap, feed.lblLap, false);
    set(lblPosition, feed.lblPosition, false);
    set(lblTimeMin, feed.lblTimeMin, true);
    set(lblTimeSec, feed.lblTimeSec, true);
    set(lblTimeMsec, feed.lblTimeMsec, true);
}
