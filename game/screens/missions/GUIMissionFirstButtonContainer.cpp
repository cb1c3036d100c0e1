/*
 * Turns a level's mission UIDs into the texts, bars and lock state of its button, leaving the
 * counting to MissionLists. FindParts has to run before Initialize, which skips every part that is
 * still null. The Unlocked flag it leaves behind is also read by the class card.
 */
#include "game/screens/missions/GUIMissionFirstButtonContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/menus/MenuFind.h"
#include "game/screens/missions/MissionLists.h"

void GUIMissionFirstButtonContainer::FindParts() {
    engine::GameObject& root = gameObject();
    lblStars = MenuFind::Get<engine::UILabel>(root, "lblStars");
    lblPercent = MenuFind::Get<engine::UILabel>(root, "lblPercent");
    prgStars = MenuFind::Get<engine::UIProgressBar>(root, "prgStars");
    prgPercent = MenuFind::Get<engine::UIProgressBar>(root, "prgPercent");
    SprLock = MenuFind::Get<engine::UISprite>(root, "SprLock");
    // The button sits on this object itself, so it is not looked up by name.
    Button = root.GetComponent<engine::UIButton>();
}

void GUIMissionFirstButtonContainer::Initialize(const std::vector<int>& missionUIDs) {
    // The level opens with its first card's mission; progress only grows, so it is never
    // locked again here.
    const std::vector<int> slots = MissionLists::Slots(missionUIDs);
    if (!slots.empty() && MissionLists::Unlocked(slots.front()))
        Unlocked = true;
    // Labels and bars share this one summary, so the figures and the fill cannot disagree.
    const MissionLists::Summary s = MissionLists::Summarise(slots);
    if (lblStars)
        lblStars->text = MissionLists::StarsText(s);
    if (prgStars)
        prgStars->SetValue(s.StarsFraction());
    if (prgPercent)
        prgPercent->SetValue(s.WinsFraction());
    if (lblPercent)
        lblPercent->text = MissionLists::PercentText(s.WinsFraction());
    // The lock picture and the button follow the same flag, so a button never looks locked while
    // it accepts presses.
    if (SprLock)
        SprLock->gameObject().SetActive(!Unlocked);
    if (Button)
        Button->SetIsEnabled(Unlocked);
}
