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

    // ---- Text and time formatting (game/menus/TextFormat.cpp) ----
    // Persian or Arabic text made ready for a label: contextual letter forms in
    // display order (see TextFormat::ShapeLine). Unchanged unless the
    // dictionary's language is fa or ar. UTF-8 in and out.
    static std::string LangFix(const std::string& str);
    // Without line breaks, ':', ',', ';', '"', "'" and '#', which would break
    // the record formats a name is stored in.
    static std::string Unmark(const std::string& str);
    // A copy with the character (code point) at `index` replaced; throws
    // std::out_of_range for an index outside the text.
    static std::string ReplaceAt(const std::string& input, int index, char32_t newChar);
    // A duration in whole seconds in Persian words ("2 ساعت و 1 دقیقه", through
    // LangFix), or `zeroString` when `t` <= 0.
    static std::string TimeToString(int t, const std::string& zeroString);
    // The same in the compact form: "1d 1h", "23:59" (hours:minutes),
    // "05:07" (minutes:seconds), "00:59".
    static std::string TimeToStringEn(int t, const std::string& zeroString);
    // A race time in seconds as minutes, seconds and hundredths (truncated).
    static void TimeToMsec(float tt, int& mm, int& ss, int& ms);
    // "mm:ss.hh" of a race time in seconds: 83.456 -> "01:23.45".
    static std::string TimeToMsecString(float t);
    // ---- end of text and time formatting ----

    void GoToSection(SECTION section, const std::string& data = "");
    void ShowPopupMessage(POPUP popup, const std::string& data = "");
    // Refreshes the top bar's level and player name from the profile.
    void UpdateClientInfo();

protected:
    void Awake() override;
    void OnDestroy() override;
};
