// The mission ending. When a campaign race ends it settles the result once (prize, score, stars,
// best place and time, distance, wear, level-up gold, analytics, the profile saved and queued for
// the server) and writes the preferences at once, so that a settled race survives a crash; then
// the player's bike rides on under the computer while the screen reveals the result: the level
// bar (with the gold badge on a level-up), score and prize, distance and wear, then the buttons.
// The second page shows the total, the best and every lap time.
#pragma once

#include "engine/scene/Routine.h"
#include "game/menus/MenuWidget.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
class UIWidget;
class AudioSource;
} // namespace engine

class WidgetMissionEnding : public engine::ComponentT<WidgetMissionEnding, MenuWidget> {
public:
    engine::UIWidget* MainContainer = nullptr;
    engine::GameObject *objFirstPage = nullptr, *objSecondPage = nullptr;
    engine::UIButton *btnRestart = nullptr, *btn2xReward = nullptr;
    engine::UILabel* lblPostion = nullptr;
    engine::GameObject* Stars = nullptr;
    std::vector<engine::UISprite*> StarIcons; // "Star1".."Star3"
    engine::GameObject* objLevel = nullptr;
    engine::UILabel *lblLvl1 = nullptr, *lblLvl2 = nullptr, *lblLevelPrg = nullptr;
    engine::UIProgressBar* prgLevel = nullptr;
    engine::GameObject *objGoldPrize = nullptr, *objFinalGoldPrizePos = nullptr;
    engine::UILabel* lblLevelGoldPrize = nullptr; // the badge's amount
    engine::GameObject* objScore = nullptr;
    engine::UILabel *lblPrize = nullptr, *lblScore = nullptr;
    engine::GameObject *iconOil = nullptr, *iconGold = nullptr;
    engine::GameObject* objMilage = nullptr;
    engine::UILabel* lblMilage = nullptr;
    engine::GameObject* objRepair = nullptr;
    engine::UIProgressBar *prgEngine = nullptr, *prgTyre = nullptr;
    engine::UILabel *lblEngine = nullptr, *lblTyre = nullptr;
    engine::UILabel *lblTotTime = nullptr, *lblBestTime = nullptr;
    std::vector<engine::UILabel*> lblLaps; // as many as the layout has
    engine::GameObject *objButtons = nullptr, *obj2xReward = nullptr;
    engine::AudioSource* audMain = nullptr;

    int ScoreStart = 0, ScoreEnd = 0;
    int MissionPrize = 0, MissionScore = 0;
    float MissionMilage = 0;
    float EnginePrc = 1, TyrePrc = 1;
    bool UnitInKMH = true;
    int LevelUpGold = 0;         // what this race's level-up credited (the badge's amount)
    bool RevealFinished = false; // the buttons are out

    void SetData(const std::string& serializedData) override;
    void Hide() override;

    void GoMainBase_Clicked();
    void Restart_Clicked();
    void ChangePage_Clicked();
    void BtnFillEngineOil_Clicked();
    void BtnFillTyre_Clicked();
    void Btn2xReward_Clicked();
    // The doubled prize was credited (the ad-reward request).
    void ShowDoubledRewardMarker();

    // One step of a count towards `total`: max(min(total / 20, remaining), 1).
    static int CountStep(int total, int remaining);
    // The text of a finishing place: the place's name from the comma-separated list, the number
    // when the list is too short, "-" for no place.
    static std::string PositionName(const std::string& names, int finalPlayerPos);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine Reveal();
    void SetLevelBlock(int score, int level);
    void SetStars(int stars);
    engine::RoutineId m_reveal = 0;
};
