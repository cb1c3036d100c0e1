// The bottom navigation bar of the menus: four buttons whose icons, texts and colours follow the
// current section (settings, shop, upgrade and leaderboard on the home screen; back and the
// screen's own tab elsewhere; the three settings pages on the settings screen).
#pragma once

#include "game/menus/FadingWidget.h"

#include <functional>
#include <string>

namespace engine {
class UIButton;
class UILabel;
class UISprite;
} // namespace engine

class GUIBottom : public engine::ComponentT<GUIBottom, FadingWidget> {
public:
    engine::UISprite* iconSetting = nullptr; // on the first button
    engine::UISprite* iconBack = nullptr;    // on the first button
    engine::UILabel *lblBtn2 = nullptr, *lblBtn3 = nullptr, *lblBtn4 = nullptr;
    engine::UISprite *iconBtn2 = nullptr, *iconBtn3 = nullptr, *iconBtn4 = nullptr;
    engine::UIButton *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr, *btn4 = nullptr;
    std::string strSpriteNameShop = "icon Shop";
    std::string strSpriteNameGarage = "icon Garage";
    std::string strSpriteNameLeader = "icon Leaderboard";
    std::string strSpriteNameRace = "icon Race";
    std::string strSpriteNameDisplay = "icon Display";
    std::string strSpriteNameControl = "icon Control";
    std::string strSpriteNameSound = "icon Sound";

    // The settings screen's pages (0 display, 1 control, 2 audio): which one is visible (-1 none)
    // and showing one; the home screen's upgrade tab. Installed by those screens.
    static inline std::function<int()> VisibleSettingsPage;
    static inline std::function<void(int page)> ShowSettingsPage;
    static inline std::function<void()> OpenUpgradeTab;

    void btn1stButton_Clicked();
    void btn2ndButton_Clicked();
    void btn3rdButton_Clicked();
    void btn4thButton_Clicked();
    void UpdateBottomContainer();

protected:
    void Awake() override;
};
