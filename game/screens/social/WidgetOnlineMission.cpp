/*
 * Fills the online races section and moves its top bar with the screen's fade. Awake makes a fixed
 * pool of rows; SetData shows as many as the table needs and hides the rest, and UpdateGUIInfo
 * repaints those shown. Update derives the bar's position and the main part's alpha from
 * ShowPercent.
 */
#include "game/screens/social/WidgetOnlineMission.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRows.h"
#include "engine/ui/UIWidget.h"
#include "game/db/OnlineMissionRows.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/social/GUIOnlineMissionContainer.h"

#include <cmath>

void WidgetOnlineMission::Awake() {
    engine::GameObject& root = gameObject();
    TopContainer = MenuFind::Get<engine::UIWidget>(root, "Top Container");
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Main Container");
    objWaiting = MenuFind::Child(root, "objWaiting");
    objMissions = MenuFind::Child(root, "objMissions");
    SampleOnlineMissionItem = MenuFind::Child(root, "SampleOnlineMissionItem");
    // Must be read before Update first moves the anchor, because every later position is computed
    // from this layout value.
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);
    // Without the sample the pool stays empty, and the loops over it elsewhere simply do nothing.
    if (!SampleOnlineMissionItem)
        return;
    ScreenMirror::MirrorForReading(*SampleOnlineMissionItem);
    engine::UIRows::Make(*SampleOnlineMissionItem, static_cast<int>(OnlineMissionRows::MaxRows),
                         {0.0f, -static_cast<float>(FirstItemDistant), 0.0f},
                         [this](engine::GameObject& row, int) {
                             auto& item = row.AddComponent<GUIOnlineMissionContainer>();
                             item.Bind();
                             OnlineMissionItems.push_back(&item);
                         });
}

void WidgetOnlineMission::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // The rows follow the database in force now (a new one may have been loaded since); rows
    // past the table are hidden.
    const std::vector<OnlineMissionRow> rows = OnlineMissionRows::Build();
    // If the table has more rows than the pool, this loop does not run and the next one stops at
    // the end of the pool.
    for (std::size_t i = rows.size(); i < OnlineMissionItems.size(); ++i)
        OnlineMissionItems[i]->gameObject().SetActive(false);
    for (std::size_t i = 0; i < rows.size() && i < OnlineMissionItems.size(); ++i) {
        OnlineMissionItems[i]->gameObject().SetActive(true);
        OnlineMissionItems[i]->Initialize(rows[i]);
    }
    // An empty table leaves the spinner instead of a blank screen.
    if (objWaiting)
        objWaiting->SetActive(rows.empty());
    if (objMissions)
        objMissions->SetActive(!rows.empty());
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
}

void WidgetOnlineMission::UpdateGUIInfo() {
    // Repaints from each row's stored copy, which picks up changed gold or a changed bike without
    // rebuilding the table. Hidden rows are skipped, as they may hold no table row or an outdated
    // one.
    for (GUIOnlineMissionContainer* item : OnlineMissionItems)
        if (item->gameObject().activeSelf())
            item->Initialize(item->Row);
}

void WidgetOnlineMission::Update() {
    MenuWidget::Update();
    const float s = ShowPercent;
    if (TopContainer) {
        // Both anchors shift together, so the bar keeps its height to within a unit of rounding.
        // With InitValueTop at -100, top and bottom are 100 and 0 at s = 0, 50 and -50 at s = 0.5,
        // and 0 and -100 at s = 1. Truncating keeps the offsets whole.
        TopContainer->topAnchor.absolute = std::trunc((s - 1.0f) * static_cast<float>(InitValueTop));
        TopContainer->bottomAnchor.absolute = std::trunc(s * static_cast<float>(InitValueTop));
    }
    if (MainContainer)
        MainContainer->alpha = s;
}
