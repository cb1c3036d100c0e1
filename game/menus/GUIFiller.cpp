/*
 * Copies the player's profile into interface labels. Update runs every frame and moves two
 * displayed counters towards the profile's money and gold, while the level and name are written
 * only when their static methods are called. These methods read GameState::Client and do nothing
 * while it is empty; the bar they write to comes from TopBar.
 */
#include "game/menus/GUIFiller.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "game/db/CommonDB.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/MenuText.h"
#include "game/profile/GameClient.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <cmath>

namespace {

GUITopContainer* TopBar() {
    if (GUIFiller::Me && GUIFiller::Me->Top)
        return GUIFiller::Me->Top;
    return GUIManager::Me ? GUIManager::Me->TopWidget : nullptr;
}

} // namespace

void GUIFiller::Awake() {
    Me = this;
}

void GUIFiller::OnDestroy() {
    // A newer filler may already have taken over Me, and its pointer must survive.
    if (Me == this)
        Me = nullptr;
}

// From 0 towards 1000 with dt 0.02 the step is 0.2 of the gap, giving 200, then 360 on the next
// frame. At dt 0.1 or more the target is reached at once. The snap is needed because a
// proportional step alone would only creep closer.
float GUIFiller::Glide(float shown, float target, float dt) {
    shown += std::clamp(dt * 10.0f, 0.0f, 1.0f) * (target - shown);
    if (std::fabs(target - shown) < 5.0f)
        shown = target;
    return shown;
}

void GUIFiller::Update() {
    const GameClient* client = GameState::Client.get();
    if (!client)
        return;
    const float dt = engine::Time::deltaTime();
    // The oil counter shows the profile's money; the int cast makes the target a whole number.
    OilAmount = Glide(OilAmount, static_cast<float>(static_cast<int>(client->money)), dt);
    GoldAmount = Glide(GoldAmount, static_cast<float>(static_cast<int>(client->gold)), dt);
    if (GUITopContainer* top = TopBar()) {
        if (top->lblOil)
            top->lblOil->text = MenuText::N0(OilAmount);
        if (top->lblGold)
            top->lblGold->text = MenuText::N0(GoldAmount);
    }
}

void GUIFiller::UpdateClientLevel() {
    const GameClient* client = GameState::Client.get();
    GUITopContainer* top = TopBar();
    if (!client || !top || !top->lblClientLevel)
        return;
    // The level is computed from the trophy count on each call.
    top->lblClientLevel->text =
        "Lv " + MenuText::N0(CommonDB::ScoreToLevel(static_cast<int>(client->trophy)));
}

void GUIFiller::UpdateClientName() {
    const GameClient* client = GameState::Client.get();
    if (!client)
        return;
    const std::string name = GUIManager::LangFix(client->name);
    if (GUITopContainer* top = TopBar())
        if (top->lblClientName)
            top->lblClientName->text = name;
    // The top bar is already written by now; only the search through the world's labels depends on
    // the UI root.
    if (!GUIManager::Me || !GUIManager::Me->_UIRoot)
        return;
    for (engine::UILabel* label : engine::UIKit::AllLabels(GUIManager::Me->world()))
        for (const char* other : NameLabels)
            if (label->gameObject().name() == other)
                label->text = name;
}
