// The menu manager of the scene "GUI". It binds the menu enumerations to widgets through three
// tables (sections, subsections, popups), keeps which section and popup are current, switches
// sections, opens popups, runs the back action (device back key, close buttons), shows toasts and
// the two "not enough" messages, forwards free-touch gestures on the 3D background to the garage
// camera, and holds the permanent chrome: the top border, the top bar and the bottom bar.
//
// Other parts of the game move the menus only through GoToSection, ShowPopupMessage, GoBacK,
// ShowToast and ShowStandardMessage.
//
// The tables are filled before the manager's object becomes active (a scene built with its
// tables), or, when they are empty at Awake, by the game's own menu layouts (MenuShell). Rows
// must not be added after the first switch: CurrentSection and CurrentPopup point into them.
#pragma once

#include "engine/scene/Component.h"
#include "game/state/MenuTypes.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class MenuWidget;
class GUITopContainer;
class GUIBottom;
class WidgetToast;
class GUIFreeTouch;

// One row of the section table.
struct SectionStruct {
    std::string Name; // a label for whoever reads the table
    SECTION Section = SECTION::None;
    MenuWidget* SectionWidget = nullptr;
    SECTION BackSection = SECTION::None; // where the back action leads; None = nowhere
    bool ShowGarageCam = true;           // the 3D showcase and garage camera stay on while current
};

struct SubSectionStruct {
    std::string Name;
    SUBSECTION SubSection = SUBSECTION::None;
    MenuWidget* SubSectionWidget = nullptr;
};

struct PopupStruct {
    std::string Name;
    POPUP Popup = POPUP::None;
    MenuWidget* PopupWidget = nullptr;
    POPUP BackPopup = POPUP::None; // reopened when this one is closed by the back action
};

class GUIManager : public engine::ComponentT<GUIManager> {
public:
    enum class STANDARD_MSG { NotEnoughGold = 0, NotEnoughOil = 1 };

    static inline GUIManager* Me = nullptr;

    engine::GameObject* _UIRoot = nullptr; // the root of the UI
    std::vector<SectionStruct> SectionStructs;
    std::vector<SubSectionStruct> SubSectionStructs;
    std::vector<PopupStruct> PopupStructs;

    static inline engine::GameObject* GuiCamera = nullptr; // the child "UICamera" of _UIRoot
    static inline SectionStruct* CurrentSection = nullptr;
    static inline SubSectionStruct* CurrentSubSection = nullptr;
    static inline PopupStruct* CurrentPopup = nullptr;

    MenuWidget* TopBorder = nullptr;
    GUITopContainer* TopWidget = nullptr;
    GUIBottom* BottomWidget = nullptr;
    engine::GameObject* Showcase = nullptr;  // the 3D bike showcase
    engine::GameObject* LoadingAd = nullptr; // the ad-loading overlay
    GUIFreeTouch* FreeTouch = nullptr;       // the free-touch gesture detector
    WidgetToast* ToastScreen = nullptr;

    // The splash bar (0..1) and the load-mission screen's percentage (0..100), written by the game
    // flow and drawn by those screens.
    float SplashProgress = 0.0f;
    float LoadMissionPercent = 0.0f;

    // Every section entered and popup opened, in order (for logs and tests of the game flow).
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

    // Makes `section` current and passes `additionalData` to its widget's SetData. Nothing happens
    // when it is current already (even with other data).
    static void GoToSection(SECTION section, const std::string& additionalData = "");
    static void GoToSubSection(SUBSECTION subSection, const std::string& serializedData = "");
    // Opens a popup over the current section (popups already open stay open beneath it).
    static void ShowPopupMessage(POPUP popupMessage, const std::string& serializedData = "");
    // The back action: closes the current popup, or leaves the current section.
    static void GoBacK();
    // The same for buttons (close and cancel buttons of popups).
    void GoBack() { GoBacK(); }
    // A short text; `duration` in seconds. Dropped while another toast shows.
    static void ShowToast(const std::string& content, float duration);
    static void ShowStandardMessage(STANDARD_MSG msg);

    // The first widget of class T in the table, in table order, or nullptr.
    template <class T> static T* Section() {
        if (Me)
            for (const SectionStruct& row : Me->SectionStructs)
                if (auto* t = dynamic_cast<T*>(row.SectionWidget))
                    return t;
        return nullptr;
    }
    template <class T> static T* SubSection() {
        if (Me)
            for (const SubSectionStruct& row : Me->SubSectionStructs)
                if (auto* t = dynamic_cast<T*>(row.SubSectionWidget))
                    return t;
        return nullptr;
    }
    template <class T> static T* Popup() {
        if (Me)
            for (const PopupStruct& row : Me->PopupStructs)
                if (auto* t = dynamic_cast<T*>(row.PopupWidget))
                    return t;
        return nullptr;
    }

    // The current section / popup as a value (None when there is none).
    static SECTION CurrentSectionValue() { return CurrentSection ? CurrentSection->Section : SECTION::None; }
    static POPUP CurrentPopupValue() { return CurrentPopup ? CurrentPopup->Popup : POPUP::None; }
    // The row of a section / popup, or nullptr.
    SectionStruct* FindSection(SECTION section);
    PopupStruct* FindPopup(POPUP popup);
    // Puts `widget` into every row of `section` (a screen built later than the table, such as the
    // race screens); rows keep their place, so CurrentSection stays valid.
    void SetSectionWidget(SECTION section, MenuWidget* widget);

    // Shows (or hides) the top border, the top bar and the bottom bar together.
    void SetMenuChrome(bool visible);
    // The audio listener of the menu camera, on in the garage and off in races.
    void SetMenuAudioListener(bool enabled);

    // Refreshes the top bar's level and player name from the profile.
    void UpdateClientInfo();

    // ---- free-touch gestures on the 3D background (called by the detector; screen positions in
    // pixels from the bottom-left) ----
    void FreeTouch_Tap(const glm::vec2& screenPos);
    void FreeTouch_BeginMove(const glm::vec2& screenPos);
    void FreeTouch_EndMove(const glm::vec2& screenPos, const glm::vec2& finalValue);
    void FreeTouch_Move(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos);
    void FreeTouch_Zoom(float sqrDistant);

    // Is the mission list (second page of the mission selection) visible, and flip back to the
    // class list. Installed by the mission selection screen; without it the back action on
    // SelectMission follows BackSection.
    static inline bool (*MissionListBack)() = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialization();
};
