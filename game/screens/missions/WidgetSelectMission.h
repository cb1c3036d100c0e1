// The mission selection section: the class list (five class cards with three level buttons
// each) and the mission list of one class and level (a carousel of up to 20 mission cards with
// a detail panel for the card in the centre). A first-time player, with no star in class C,
// lands straight on class C's amateur list.
#pragma once

#include "game/menus/MenuWidget.h"

#include <vector>

namespace engine {
class GameObject;
class UILabel;
class UIScrollView;
class UISpringPanel;
class UIWidget;
} // namespace engine
class GUIMissionFirstScrollItem;
class GUIMissionSecondScrollItem;

class WidgetSelectMission : public engine::ComponentT<WidgetSelectMission, MenuWidget> {
public:
    engine::GameObject* MissionFirst = nullptr;  // the class list page
    engine::GameObject* MissionSecond = nullptr; // the mission list page
    engine::UIWidget* TopContainer = nullptr;
    engine::UIWidget* MainContainer = nullptr;
    engine::GameObject* btnRight = nullptr;
    engine::GameObject* btnLeft = nullptr;
    engine::UIScrollView* scrSecondItems = nullptr;
    engine::UISpringPanel* springPanel = nullptr;
    engine::GameObject* SampleItemFirst = nullptr;
    std::vector<GUIMissionFirstScrollItem*> FirstItems;
    int FirstItemDistant = 132;
    engine::GameObject* SampleItemSecond = nullptr;
    std::vector<GUIMissionSecondScrollItem*> SecondItems;
    int SecondItemDistant = 320;
    int SecondItemsCnt = 0;
    engine::UILabel *lblMissionScore = nullptr, *lblMissionOil = nullptr, *lblMissionLength = nullptr,
                    *lblMissionWidth = nullptr, *lblMissionCLR = nullptr, *lblMissionName = nullptr;
    int InitValueTop = 0;
    int MissionUID = -1; // the mission of the centred card; -1 none

    void SetData(const std::string& serializedData) override;
    // Fills the carousel with a level's missions and opens the mission list.
    void GotoSecondItems(const std::vector<int>& missionUIDs);
    void BtnRight_Clicked();
    void BtnLeft_Clicked();
    // Starts the centred card's mission.
    void BtnStart_Clicked();

    bool MissionListVisible() const;
    void ShowClassList();
    // The spring's target x, or the content's place when there is no spring yet.
    float TargetX() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    float CardX(int index) const;
    bool RightArrowHidden() const;
    bool LeftArrowHidden() const;
    void AimAt(float x);
    void ShowDetail(int uid);
    bool m_dragged = false;
};
