/*
 * Polls its source labels each frame, keeping the home widget once found but reaching the top bar
 * through GUIManager every time.
 */
#include "game/screens/account/GUIShowcase.h"

#include "engine/ui/UILabel.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GUITopContainer.h"
#include "game/screens/home/WidgetHome.h"

namespace {

void Copy(engine::UILabel* to, const engine::UILabel* from) {
    if (to && from && to->text != from->text)
        to->text = from->text;
}

} // namespace

void GUIShowcase::Start() {
    wdgHome = GUIManager::Section<WidgetHome>();
}

void GUIShowcase::Update() {
    // The home section may not exist yet at Start, so the lookup repeats until it yields a widget.
    if (!wdgHome)
        wdgHome = GUIManager::Section<WidgetHome>();
    if (wdgHome) {
        Copy(lblName, wdgHome->lblClientName);
        Copy(lblLevel, wdgHome->lblLevel);
        Copy(lblScore, wdgHome->lblScore);
    }
    if (GUIManager::Me && GUIManager::Me->TopWidget) {
        Copy(lblOil, GUIManager::Me->TopWidget->lblOil);
        Copy(lblGold, GUIManager::Me->TopWidget->lblGold);
    }
}
