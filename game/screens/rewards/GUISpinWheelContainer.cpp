/*
 * Paints one wheel section from the database table. Bind looks up the icon and the label once;
 * after that Show can run again whenever the section or the multiplier changes.
 */
#include "game/screens/rewards/GUISpinWheelContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/db/CommonDB.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"

void GUISpinWheelContainer::Bind() {
    iconKind = MenuFind::Get<engine::UISprite>(gameObject(), "iconKind");
    lblAmount = MenuFind::Get<engine::UILabel>(gameObject(), "lblAmount");
}

void GUISpinWheelContainer::Show(int index, float multiplier) {
    // An index outside the table leaves the previous face up.
    if (index < 0 || index >= static_cast<int>(CommonDB::WOFSections.size()))
        return;
    const CommonDB::WOFSection& section = CommonDB::WOFSections[static_cast<std::size_t>(index)];
    // Kinds other than 1 and 2 take the refill icon, but only kind 3 hides the amount.
    if (iconKind)
        iconKind->spriteName = section.Kind == 1   ? "icon Gold"
                               : section.Kind == 2 ? "icon Oil"
                                                   : "icon Refill";
    if (lblAmount) {
        // The refill has no amount; the others read exactly what the spin credits.
        lblAmount->text =
            section.Kind == 3 ? std::string() : MenuText::N0(CommonDB::WOFSectionPrize(section, multiplier));
        lblAmount->gameObject().SetActive(section.Kind != 3);
    }
}
