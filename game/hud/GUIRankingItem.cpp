/*
 * Looks up this row's own sprite and labels by child name, so that GUIRanking can fill them
 * through the row.
 */
#include "game/hud/GUIRankingItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/menus/MenuFind.h"

void GUIRankingItem::Awake() {
    sprFlash = MenuFind::Get<engine::UISprite>(gameObject(), "sprFlash");
    lblName = MenuFind::Get<engine::UILabel>(gameObject(), "lblName");
    lblScore = MenuFind::Get<engine::UILabel>(gameObject(), "lblScore");
}
