// The free-gold popup: a rewarded video, joining the game's channel and installing each of the
// three sibling games, each collected once. The host answers an installed-app question per
// package; the answer names its package, and a state never goes down.
#pragma once

#include "engine/scene/Component.h"
#include "game/menus/FadingWidget.h"

#include <vector>

namespace engine {
class GameObject;
class UILabel;
} // namespace engine

class GUIFreeGoldContainer : public engine::ComponentT<GUIFreeGoldContainer> {
public:
    enum class Type { VideoReward = 0, Telegram = 1, Brannock = 2, Velmora = 3, Tarrow = 4 };

    Type MyType = Type::VideoReward;
    engine::UILabel* lblGold = nullptr;
    engine::GameObject *objClaimed = nullptr, *objNotClaim = nullptr, *objCanNotClaim = nullptr;
    int TelegramReward = 20, VideoReward = 50, BrnReward = 100, SkvReward = 100, TrwReward = 50;
    bool GoalAchieved = false, GoldClaimed = false;

    void UpdateGUIInfo();
    void ResetFromDB() { UpdateGUIInfo(); }
    void btnClicked();
    // The host's report of an installed-app check: "package#...#true". Fields missing or not
    // "true" mean not installed; a report for another package is not this row's.
    void JavaMessage(const std::string& message);
    // Asks the host whether this row's game is installed (sibling rows only).
    void AskInstalled();

protected:
    void Awake() override;
};

class WidgetFreeGold : public engine::ComponentT<WidgetFreeGold, FadingWidget> {
public:
    std::vector<GUIFreeGoldContainer*> Items;

    void SetData(const std::string& serializedData) override;
    // Hands a host report to the row of its package.
    static void HostMessage(const std::string& message);

protected:
    void Awake() override;
};
