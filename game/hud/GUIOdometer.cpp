/*
 * Shows ready-made gauge values on the race HUD. Awake looks up the controls by child name and
 * collects the rev lights; Apply then copies a RaceDisplayFeed into the controls that were found.
 * Texts, sprite name and light count come finished from the feed, so nothing is derived from RPM
 * here.
 */
#include "game/hud/GUIOdometer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/menus/MenuFind.h"
#include "game/ride/RaceDisplayFeed.h"

void GUIOdometer::Awake() {
    engine::GameObject& root = gameObject();
    lblGearNo = MenuFind::Get<engine::UILabel>(root, "lblGearNo");
    lblUnit = MenuFind::Get<engine::UILabel>(root, "lblUnit");
    sprSteerBar = MenuFind::Get<engine::UISprite>(root, "sprSteerBar");
    lblKPH = MenuFind::Get<engine::UILabel>(root, "lblKPH");
    lblKPH1 = MenuFind::Get<engine::UILabel>(root, "lblKPH1");
    lblKPH2 = MenuFind::Get<engine::UILabel>(root, "lblKPH2");
    lblKPH3 = MenuFind::Get<engine::UILabel>(root, "lblKPH3");
    iconNeedle1 = MenuFind::Get<engine::UISprite>(root, "iconNeedle1");
    iconNeedle2 = MenuFind::Get<engine::UISprite>(root, "iconNeedle2");
    fillEngineRPM = MenuFind::Get<engine::UISprite>(root, "fillEngineRPM");
    objLights.clear();
    // Numbering starts at 1 and ends at the first gap: with Light 1, 2 and 4 in the layout, two
    // lights are collected.
    for (int i = 1;; ++i) {
        engine::GameObject* light = MenuFind::Child(root, "Light " + std::to_string(i));
        if (!light)
            break;
        objLights.push_back(light);
    }
}

void GUIOdometer::Apply(const RaceDisplayFeed& feed) {
    RPM = feed.RPM;
    if (lblGearNo)
        lblGearNo->text = feed.lblGearNo;
    if (lblKPH)
        lblKPH->text = feed.lblKPH;
    // An empty name keeps the fill sprite that is already shown.
    if (fillEngineRPM && !feed.fillEngineRPM.empty())
        fillEngineRPM->spriteName = feed.fillEngineRPM;
    // RevLights is a count: 3 lights indices 0 to 2 and switches the others off; 0 switches the
    // whole row off.
    for (std::size_t i = 0; i < objLights.size(); ++i)
        objLights[i]->SetActive(static_cast<int>(i) < feed.RevLights);
    if (sprSteerBar) {
        // The bar lies in a 126 px track: it starts at SteerBarX and grows by the steering.
        sprSteerBar->leftAnchor = {0.0f, feed.SteerBarX};
        sprSteerBar->rightAnchor = {0.0f, feed.SteerBarX + static_cast<float>(feed.SteerBarWidth)};
    }
}
