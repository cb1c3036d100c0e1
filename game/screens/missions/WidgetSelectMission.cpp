/*
 * Runs a two-step mission picker: a column of classes, then a horizontal strip of mission cards
 * with a detail panel. Awake builds both sets of rows, SetData fills the classes, and
 * GotoSecondItems refills the same cards from a list of mission ids. Opening the strip, the arrows
 * and the end of a drag all hand a target to AimAt, which starts a spring. Update reads where the
 * content has got to, fades the cards by distance and stores the centred one in MissionUID for the
 * start button. A card is centred when the content's x is the negative of the card's x.
 */
#include "game/screens/missions/WidgetSelectMission.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpringPanel.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuText.h"
#include "game/screens/missions/GUIMissionFirstScrollItem.h"
#include "game/screens/missions/GUIMissionSecondScrollItem.h"
#include "game/screens/missions/MissionLists.h"
#include "game/screens/missions/ScreenMirror.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Replaces just the first "{0}"; a text without one comes back unchanged and the value is not
// shown.
std::string Format0(std::string text, const std::string& value) {
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

float ContentX(const engine::UIScrollView* view) {
    return view && view->content ? view->content->transform().localPosition().x : 0.0f;
}

} // namespace

void WidgetSelectMission::Awake() {
    engine::GameObject& root = gameObject();
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    TopContainer = MenuFind::Get<engine::UIWidget>(root, "Top Container");
    // Keeps the layout's own offset, which must be read here because Update overwrites the anchor
    // every frame.
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);
    MissionFirst = MenuFind::Child(root, "MissionFirst");
    MissionSecond = MenuFind::Child(root, "MissionSecond");
    btnRight = MenuFind::Child(root, "btnRight");
    btnLeft = MenuFind::Child(root, "btnLeft");
    scrSecondItems = MenuFind::Get<engine::UIScrollView>(root, "scrSecondItems");
    if (scrSecondItems)
        scrSecondItems->restrictWithinBounds = false; // the spring keeps the cards in range
    lblMissionScore = MenuFind::Get<engine::UILabel>(root, "lblMissionScore");
    lblMissionOil = MenuFind::Get<engine::UILabel>(root, "lblMissionOil");
    lblMissionLength = MenuFind::Get<engine::UILabel>(root, "lblMissionLength");
    lblMissionWidth = MenuFind::Get<engine::UILabel>(root, "lblMissionWidth");
    lblMissionCLR = MenuFind::Get<engine::UILabel>(root, "lblMissionCLR");
    lblMissionName = MenuFind::Get<engine::UILabel>(root, "lblMissionName");
    MenuFind::OnClick(root, "btnRight", [this] { BtnRight_Clicked(); });
    MenuFind::OnClick(root, "btnLeft", [this] { BtnLeft_Clicked(); });
    MenuFind::OnClick(root, "btnStart", [this] { BtnStart_Clicked(); });

    // Class cards, the detail panel and the title read from the right in Persian.
    for (const char* panel : {"SampleItemFirst", "Detail", "Top Container"})
        if (engine::GameObject* object = MenuFind::Child(root, panel))
            ScreenMirror::MirrorForReading(*object);
    SampleItemFirst = MenuFind::Child(root, "SampleItemFirst");
    if (SampleItemFirst && FirstItems.empty()) {
        const glm::vec3 step(0.0f, -static_cast<float>(FirstItemDistant), 0.0f);
        engine::UIRows::Make(*SampleItemFirst, 5, step, [this](engine::GameObject& row, int) {
            auto& item = row.AddComponent<GUIMissionFirstScrollItem>();
            item.FindParts();
            FirstItems.push_back(&item);
        });
    }
    SampleItemSecond = MenuFind::Child(root, "SampleItemSecond");
    if (SampleItemSecond && SecondItems.empty()) {
        // In Persian the first mission sits at the right and the later ones follow to its left.
        const float across = ScreenMirror::RightToLeft() ? -1.0f : 1.0f;
        const glm::vec3 step(across * static_cast<float>(SecondItemDistant), 0.0f, 0.0f);
        // The strip is a fixed pool: opening another class refills these cards instead of creating
        // new ones.
        engine::UIRows::Make(
            *SampleItemSecond, MissionLists::MaxCards, step, [this](engine::GameObject& row, int) {
                auto& item = row.AddComponent<GUIMissionSecondScrollItem>();
                item.FindParts();
                // The capture refers to the component itself, not to the local name, so it still
                // holds after this callback returns.
                engine::UIRows::Bind(row, row.name(), [&item] { item.btnStartMission_Clicked(); });
                SecondItems.push_back(&item);
            });
        for (GUIMissionSecondScrollItem* item : SecondItems)
            item->Initialize(-1);
    }
    SecondItemsCnt = 0;

    // Returns true only when it has swapped the mission cards for the class list. The screen is
    // looked up at call time, so the static hook holds no pointer to it.
    GUIManager::MissionListBack = [] {
        WidgetSelectMission* screen = GUIManager::Section<WidgetSelectMission>();
        if (!screen || !screen->MissionListVisible())
            return false;
        screen->ShowClassList();
        return true;
    };
}

void WidgetSelectMission::OnDestroy() {
    GUIManager::MissionListBack = nullptr;
}

bool WidgetSelectMission::MissionListVisible() const {
    // Tests the whole parent chain, so the list also counts as hidden while the screen around it
    // is inactive.
    return MissionSecond && MissionSecond->activeInHierarchy();
}

void WidgetSelectMission::ShowClassList() {
    if (MissionSecond)
        MissionSecond->SetActive(false);
    if (MissionFirst)
        MissionFirst->SetActive(true);
}

void WidgetSelectMission::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (MissionFirst)
        MissionFirst->SetActive(false);
    if (MissionSecond)
        MissionSecond->SetActive(false);
    // The rows must be filled before the test below, which reads the first row's victories and
    // missions. With no rows at all the class list is shown.
    for (std::size_t i = 0; i < FirstItems.size(); ++i)
        FirstItems[i]->Initialize(static_cast<int>(i));
    // A player without a win in class C starts on its amateur missions, whatever the bike.
    if (!FirstItems.empty() && FirstItems.front()->victories == 0)
        GotoSecondItems(FirstItems.front()->dbAmrMissions);
    else
        ShowClassList();
}

float WidgetSelectMission::CardX(int index) const {
    // An index outside the pool gives 0, so asking for the last card of an empty strip (index -1)
    // reads nothing out of range.
    if (index < 0 || index >= static_cast<int>(SecondItems.size()))
        return 0.0f;
    return SecondItems[static_cast<std::size_t>(index)]->transform().localPosition().x;
}

void WidgetSelectMission::AimAt(float x) {
    if (!scrSecondItems)
        return;
    springPanel = engine::UISpringPanel::Begin(scrSecondItems->gameObject(), {x, 0.0f, 0.0f});
}

float WidgetSelectMission::TargetX() const {
    // Uses the spring's goal rather than the present position, so quick clicks add up: with a
    // spacing of 300, two clicks from 0 aim at -300 and then -600 even if the content has barely
    // moved.
    return springPanel ? springPanel->target.x : ContentX(scrSecondItems);
}

void WidgetSelectMission::GotoSecondItems(const std::vector<int>& missionUIDs) {
    const std::vector<int> slots = MissionLists::Slots(missionUIDs);
    // Clears the whole pool first, because a shorter list would otherwise leave cards of the
    // previous class behind.
    for (GUIMissionSecondScrollItem* item : SecondItems)
        item->Initialize(-1);
    if (scrSecondItems && scrSecondItems->content) {
        // Momentum is stopped before the jump to the first card, so an earlier drag can't carry
        // the new list away.
        scrSecondItems->StopMomentum();
        scrSecondItems->content->transform().SetLocalPosition({-CardX(0), 0.0f, 0.0f});
    }
    // Slots beyond the size of the pool get no card.
    SecondItemsCnt = std::min(static_cast<int>(slots.size()), static_cast<int>(SecondItems.size()));
    for (int i = 0; i < SecondItemsCnt; ++i)
        SecondItems[static_cast<std::size_t>(i)]->Initialize(slots[static_cast<std::size_t>(i)]);
    if (MissionSecond)
        MissionSecond->SetActive(true);
    if (MissionFirst)
        MissionFirst->SetActive(false);
    // Nothing is selected until Update finds a centred card; BtnStart_Clicked ignores -1.
    MissionUID = -1;

    // Centre the first unfinished card, or the last started mission (or the one after it once
    // it has all its stars). Only cards in use count.
    auto inUse = [this](int i) {
        return i >= 0 && i < SecondItemsCnt && SecondItems[static_cast<std::size_t>(i)]->InUse();
    };
    // With stars 3, 3, 1, 0 this picks card 2. When all have three stars it stays on card 0.
    int centre = inUse(0) ? 0 : -1;
    for (int i = 0; i < SecondItemsCnt; ++i)
        if (inUse(i) && MissionLists::Stars(SecondItems[static_cast<std::size_t>(i)]->MissionUID) < 3) {
            centre = i;
            break;
        }
    const int current = ZorvanAnalytics::GetTag<int>("current_mission", -1);
    for (int i = 0; i < SecondItemsCnt; ++i) {
        if (!inUse(i) || SecondItems[static_cast<std::size_t>(i)]->MissionUID != current)
            continue;
        centre = i;
        // Moves on only if the next card has no stars yet: 3 then 0 centres the next card, 3 then
        // 1 stays on the current one.
        if (MissionLists::Stars(current) >= 3 && inUse(i + 1) &&
            MissionLists::Stars(SecondItems[static_cast<std::size_t>(i + 1)]->MissionUID) == 0)
            centre = i + 1;
        break;
    }
    AimAt(centre >= 0 ? -CardX(centre) : -CardX(0));
}

// The arrows go by where the end cards lie, so they serve either reading direction: the right
// arrow brings in the cards to the right, the left one those to the left.
bool WidgetSelectMission::RightArrowHidden() const {
    // With cards at 0, 300, 600 and 900 the target runs from 0 to -900. The right arrow hides
    // below -800 and the left one above -100, so the margin of 100 absorbs small offsets at the
    // ends.
    const float rightmost = std::max(CardX(0), CardX(SecondItemsCnt - 1));
    return TargetX() < 100.0f - rightmost;
}

bool WidgetSelectMission::LeftArrowHidden() const {
    const float leftmost = std::min(CardX(0), CardX(SecondItemsCnt - 1));
    return TargetX() > -100.0f - leftmost;
}

void WidgetSelectMission::BtnRight_Clicked() {
    if (SecondItemsCnt <= 0 || RightArrowHidden())
        return;
    // Bringing in a card from the right moves the content left, so x goes down.
    AimAt(TargetX() - static_cast<float>(SecondItemDistant));
}

void WidgetSelectMission::BtnLeft_Clicked() {
    if (SecondItemsCnt <= 0 || LeftArrowHidden())
        return;
    AimAt(TargetX() + static_cast<float>(SecondItemDistant));
}

void WidgetSelectMission::BtnStart_Clicked() {
    if (MissionUID < 0)
        return;
    // Starts through the card's own handler, the same one a tap on the card runs.
    for (GUIMissionSecondScrollItem* item : SecondItems)
        if (item->InUse() && item->MissionUID == MissionUID) {
            item->btnStartMission_Clicked();
            return;
        }
}

void WidgetSelectMission::ShowDetail(int uid) {
    // The mission id is used directly as an index into the table.
    if (uid < 0 || uid >= static_cast<int>(CommonDB::Missions.size()))
        return;
    const CommonDB::MissionData& m = CommonDB::Missions[static_cast<std::size_t>(uid)];
    if (lblMissionOil)
        lblMissionOil->text = MenuText::N0(MissionLists::OilStillToWin(uid));
    if (lblMissionScore)
        lblMissionScore->text = MenuText::N0(m.Score);
    if (lblMissionLength)
        lblMissionLength->text =
            GUIManager::LangFix(Format0(GameDic::tr(Dic::milage_km), MissionLists::Distance(m.Length)));
    if (lblMissionWidth)
        lblMissionWidth->text =
            GUIManager::LangFix(Format0(GameDic::tr(Dic::milage_meter), MissionLists::Distance(m.Width)));
    if (lblMissionCLR)
        lblMissionCLR->text = std::to_string(m.CL) + "-" + std::to_string(m.CR);
    if (lblMissionName)
        lblMissionName->text = GUIManager::LangFix(m.Name);
}

void WidgetSelectMission::Update() {
    MenuWidget::Update();
    const float p = ShowPercent;
    if (TopContainer) {
        // Both anchors shift together, so the bar slides without changing height. For an initial
        // value of -200, top and bottom go from 200 and 0 when hidden, through 100 and -100
        // halfway, to 0 and -200 when shown.
        TopContainer->topAnchor.absolute =
            static_cast<float>(static_cast<int>((p - 1.0f) * static_cast<float>(InitValueTop)));
        TopContainer->bottomAnchor.absolute =
            static_cast<float>(static_cast<int>(p * static_cast<float>(InitValueTop)));
    }
    if (MainContainer)
        MainContainer->alpha = p;
    if (UpdateOnSecond)
        UpdateGUIInfo();
    if (!MissionListVisible())
        return;

    // A drag ends on the nearest card.
    if (scrSecondItems && scrSecondItems->isDragging()) {
        // Remembers the drag so that the branch below runs once, on the first update after
        // release.
        m_dragged = true;
    } else if (m_dragged && scrSecondItems) {
        m_dragged = false;
        // Looks ahead by a fifth of the velocity, so a flick can reach the next card. At -400 with
        // velocity -500 it becomes -500: of cards at 300 and 600 the second is nearer, though the
        // first was nearer at release.
        const float coast = ContentX(scrSecondItems) + scrSecondItems->velocity().x * 0.2f;
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = 0; i < SecondItemsCnt; ++i) {
            if (!SecondItems[static_cast<std::size_t>(i)]->InUse())
                continue;
            const float d = std::abs(coast + CardX(i));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best >= 0)
            AimAt(-CardX(best));
    }

    const float x = ContentX(scrSecondItems);
    bool found = false;
    for (GUIMissionSecondScrollItem* item : SecondItems) {
        if (!item->InUse())
            continue;
        const float b =
            std::abs(x + item->transform().localPosition().x) / static_cast<float>(SecondItemDistant);
        // The distance is in card spacings, capped at 1, so the value passed runs from -0.1 to
        // 0.9. A card within about 0.11 of a spacing counts as centred; between cards the last
        // selection and its details stay.
        item->SetFade(std::min(b, 1.0f) - 0.1f);
        if (!found && item->Fade() < 0.01f) {
            found = true;
            MissionUID = item->MissionUID;
            ShowDetail(MissionUID);
        }
    }
    // Before the first AimAt there is no spring, and the arrows keep their state.
    if (springPanel) {
        if (btnRight)
            btnRight->SetActive(!RightArrowHidden());
        if (btnLeft)
            btnLeft->SetActive(!LeftArrowHidden());
    }
}
