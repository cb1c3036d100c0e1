/*
 * Finds the container once on waking, then copies ShowPercent into its alpha each frame, after the
 * base update has run.
 */
#include "game/menus/FadingWidget.h"

#include "engine/ui/UIWidget.h"
#include "game/menus/MenuFind.h"

void FadingWidget::Awake() {
    if (!CenterContainer)
        CenterContainer = MenuFind::Get<engine::UIWidget>(gameObject(), "Center Container");
    if (!CenterContainer)
        CenterContainer = GetComponent<engine::UIWidget>();
}

void FadingWidget::Update() {
    MenuWidget::Update();
    if (CenterContainer)
        CenterContainer->alpha = ShowPercent;
}
