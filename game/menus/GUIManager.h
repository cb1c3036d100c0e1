// The menu manager of the scene "GUI": which section and popup are current,
// and the permanent chrome (top border, top bar, bottom bar). The widgets
// that draw them come with the widget kit; until then the manager keeps the
// state that the game flow drives and tests read.
#pragma once

#include "engine/scene/Component.h"
#include "game/menus/MenuTypes.h"

#include <string>
#include <vector>

class GUIManager : public engine::ComponentT<GUIManager> {
public:
    static inline GUIManager* Me = nullptr;

    SECTION CurrentSection = SECTION::None;
    std::string CurrentSectionData;
    POPUP CurrentPopup = POPUP::None;

    bool TopBorderVisible = false;
    bool TopBarVisible = false;
    bool BottomBarVisible = false;
    bool MenuAudioListener = true;

    // The splash bar (0..1) and the load-mission screen's percentage (0..100).
    float SplashProgress = 0.0f;
    float LoadMissionPercent = 0.0f;

    // Every section entered and popup shown, in order (the flow's trail).
    std::vector<SECTION> SectionHistory;
    std::vector<POPUP> PopupHistory;

    void GoToSection(SECTION section, const std::string& data = "");
    void ShowPopupMessage(POPUP popup, const std::string& data = "");
    // Refreshes the top bar's level and player name from the profile.
    void UpdateClientInfo();

protected:
    void Awake() override;
    void OnDestroy() override;
};
