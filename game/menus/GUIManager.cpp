/*
 * Decides which section, sub-section and popup of the menus is on screen. The row tables link each
 * enum value to a widget; the static entry points reach the rows through Me and call Show or Hide
 * on the widgets. Start switches the screens off, and Initialization, half a second later, wakes
 * them and hides them again. CurrentSection, CurrentSubSection and CurrentPopup point into the
 * rows of the manager in Me. The controls, cameras and race reach that manager through hooks
 * installed in Awake.
 */
#include "game/menus/GUIManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/input/GUIFreeTouch.h"
#include "game/input/MenuCalls.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIFiller.h"
#include "game/menus/GUITopContainer.h"
#include "game/menus/MainBaseLink.h"
#include "game/menus/MenuShell.h"
#include "game/menus/MenuWidget.h"
#include "game/menus/WidgetToast.h"
#include "game/mission/MissionManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

void SetWidgetObjectActive(MenuWidget* widget, bool active) {
    if (widget)
        widget->gameObject().SetActive(active);
}

// The controls' calls (MenuCalls): whichever manager is current.
class CurrentMenus final : public MenuCallTarget {
public:
    void GoBack() override {
        if (GUIManager::Me)
            GUIManager::GoBacK();
    }
    void FreeTouchBeginMove(const glm::vec2& screenPos) override {
        if (GUIManager::Me)
            GUIManager::Me->FreeTouch_BeginMove(screenPos);
    }
    void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta,
                       const glm::vec2& screenPos) override {
        if (GUIManager::Me)
            GUIManager::Me->FreeTouch_Move(smoothAxis, exactDelta, screenPos);
    }
    void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue) override {
        if (GUIManager::Me)
            GUIManager::Me->FreeTouch_EndMove(screenPos, finalValue);
    }
    void FreeTouchZoom(float sqrDistant) override {
        if (GUIManager::Me)
            GUIManager::Me->FreeTouch_Zoom(sqrDistant);
    }
    void FreeTouchTap(const glm::vec2& screenPos) override {
        if (GUIManager::Me)
            GUIManager::Me->FreeTouch_Tap(screenPos);
    }
};

// One object with static lifetime, so MenuCalls::Menus stays valid after a manager is destroyed;
// each call looks up GUIManager::Me anew.
CurrentMenus currentMenus;

// The controls, the cameras and the race sit below the menus and reach the current manager
// through these hooks; each answers "no menus" while there is none.
void InstallHooks() {
    MenuCalls::Menus = &currentMenus;
    MainBaseCamera::MenuSection = []() -> std::optional<SECTION> {
        if (!GUIManager::Me)
            return std::nullopt;
        return GUIManager::CurrentSectionValue();
    };
    MissionManager::OnGoToSection = [](SECTION section, const std::string& data) {
        if (!GUIManager::Me)
            return false;
        GUIManager::GoToSection(section, data);
        // True means that a manager took the request, even if GoToSection returned early because
        // the section was already current.
        return true;
    };
}

} // namespace

// The manager that wakes last becomes the current one. Installing the hooks again changes nothing,
// as they hold no manager pointer of their own.
void GUIManager::Awake() {
    Me = this;
    InstallHooks();
    // Translated interface texts are shaped for display like every other text.
    GameLang::TextForDisplay = [](const std::string& text) { return LangFix(text); };
    // Rows supplied beforehand are kept; the shell is built only when both tables are empty.
    if (SectionStructs.empty() && PopupStructs.empty())
        MenuShell::Build(*this);
    GuiCamera = nullptr;
    if (_UIRoot)
        if (engine::Transform* camera = _UIRoot->transform().Find("UICamera"))
            GuiCamera = &camera->gameObject();
}

void GUIManager::Start() {
    // A section made current before the manager started (a race that began first) stays up.
    MenuWidget* keep = CurrentSection ? CurrentSection->SectionWidget : nullptr;
    for (SectionStruct& row : SectionStructs)
        if (row.SectionWidget != keep)
            SetWidgetObjectActive(row.SectionWidget, false);
    for (SubSectionStruct& row : SubSectionStructs)
        SetWidgetObjectActive(row.SubSectionWidget, false);
    for (PopupStruct& row : PopupStructs)
        SetWidgetObjectActive(row.PopupWidget, false);
    // The wake-up pass comes half a second later, when the splash screen or the kept section has
    // already been made current and is therefore left out of the hiding.
    InvokeRealtime([this] { Initialization(); }, 0.5f);
    if (!CurrentSection)
        GoToSection(SECTION::SplashScreen, "");
}

void GUIManager::Initialization() {
    // Activation lets every screen run its own start-up work once; the hides then fade them out
    // and deactivate them. Screens that were built already settled hidden (the race screens)
    // have done that work and stay as they are: waking the pause screen would stop the game.
    auto settledHidden = [](const MenuWidget* w) {
        // Both parts are needed: Start has deactivated screens directly, so being inactive does
        // not by itself prove that a screen has settled hidden.
        return !w->LastStateIsShow && !w->gameObject().activeSelf();
    };
    MenuWidget* current = CurrentSection ? CurrentSection->SectionWidget : nullptr;
    for (SectionStruct& row : SectionStructs) {
        // The current screen is left alone, since hiding it would close what Start or a race has
        // put up.
        if (!row.SectionWidget || row.SectionWidget == current || settledHidden(row.SectionWidget))
            continue;
        row.SectionWidget->gameObject().SetActive(true);
        if (row.Section != SECTION::SplashScreen)
            row.SectionWidget->Hide();
    }
    for (SubSectionStruct& row : SubSectionStructs) {
        if (!row.SubSectionWidget || settledHidden(row.SubSectionWidget))
            continue;
        row.SubSectionWidget->gameObject().SetActive(true);
        row.SubSectionWidget->Hide();
    }
    for (PopupStruct& row : PopupStructs) {
        if (!row.PopupWidget || settledHidden(row.PopupWidget))
            continue;
        row.PopupWidget->gameObject().SetActive(true);
        row.PopupWidget->Hide();
    }
}

void GUIManager::OnDestroy() {
    // Once another manager has replaced this one, the shared pointers are no longer this one's to
    // clear.
    if (Me == this) {
        Me = nullptr;
        // The rows go with the manager.
        CurrentSection = nullptr;
        CurrentSubSection = nullptr;
        CurrentPopup = nullptr;
        GuiCamera = nullptr;
    }
}

// Returns the first match, or null. The pointer leads into the vector, so adding or removing rows
// can leave it dangling; CurrentSection has the same limit.
SectionStruct* GUIManager::FindSection(SECTION section) {
    for (SectionStruct& row : SectionStructs)
        if (row.Section == section)
            return &row;
    return nullptr;
}

// First match or null, under the same lifetime rule as FindSection.
PopupStruct* GUIManager::FindPopup(POPUP popup) {
    for (PopupStruct& row : PopupStructs)
        if (row.Popup == popup)
            return &row;
    return nullptr;
}

// Changes only the table: the old widget is not hidden and the new one is not shown. A section
// without a row is ignored.
void GUIManager::SetSectionWidget(SECTION section, MenuWidget* widget) {
    for (SectionStruct& row : SectionStructs)
        if (row.Section == section)
            row.SectionWidget = widget;
}

// Switches the menus to another section: closes the sub-section, hides the other screens and shows
// the new one once the old one has had time to fade.
void GUIManager::GoToSection(SECTION section, const std::string& additionalData) {
    GUIManager* me = Me;
    if (!me)
        return;
    // Asking for the current section again does nothing, so the new additionalData is dropped and
    // no history entry is made.
    if (CurrentSection && CurrentSection->Section == section)
        return;
    ZorvanDebug::Log(std::string("Section: ") + SectionName(section), DebugMODE::ExtendedDebug);
    me->SectionHistory.push_back(section);
    // Asking for None hides whatever sub-section the old screen had open.
    GoToSubSection(SUBSECTION::None, "");
    // Goes through the whole table and not just the current row, so a screen left up by another
    // route is hidden too.
    for (SectionStruct& row : me->SectionStructs)
        if (row.Section != section && row.SectionWidget)
            row.SectionWidget->Hide();
    // Before the first switch there is no old screen, so the first row stands in for it and
    // supplies the delay below.
    if (!CurrentSection && !me->SectionStructs.empty())
        CurrentSection = &me->SectionStructs.front();
    for (SectionStruct& row : me->SectionStructs) {
        if (row.Section != section)
            continue;
        // After the old screen's hide animation.
        float delay = 0.0f;
        // Must be read before CurrentSection moves on, because it is the old screen's speed that
        // counts. A multiplier of 2 means a wait of 0.5 s; zero or less means no wait.
        if (CurrentSection && CurrentSection->SectionWidget &&
            CurrentSection->SectionWidget->AnimationTimeMultiplyer > 0.0f)
            delay = 1.0f / CurrentSection->SectionWidget->AnimationTimeMultiplyer;
        // A row without a widget still becomes current, so the back action and the bottom bar
        // follow it.
        CurrentSection = &row;
        if (row.SectionWidget)
            row.SectionWidget->Show(delay, additionalData);
    }
    // The bottom bar's buttons and labels follow the section, whichever screen is shown.
    if (me->BottomWidget)
        me->BottomWidget->UpdateBottomContainer();
}

// Unlike GoToSection, this does not return early for the same value: the sub-section is hidden and
// then shown again with the new data.
void GUIManager::GoToSubSection(SUBSECTION subSection, const std::string& serializedData) {
    GUIManager* me = Me;
    if (!me)
        return;
    // Taken before the pointer is cleared, since it decides whether the new sub-section has to
    // wait.
    const bool wasCurrent = CurrentSubSection != nullptr;
    for (SubSectionStruct& row : me->SubSectionStructs)
        if (row.SubSectionWidget)
            row.SubSectionWidget->Hide();
    CurrentSubSection = nullptr;
    for (SubSectionStruct& row : me->SubSectionStructs) {
        if (row.SubSection != subSection)
            continue;
        CurrentSubSection = &row;
        if (row.SubSectionWidget) {
            // The wait uses the incoming widget's own multiplier: 4 gives 0.25 s. With no
            // sub-section current before, the show starts at once.
            const float mult = row.SubSectionWidget->AnimationTimeMultiplyer;
            row.SubSectionWidget->Show(wasCurrent && mult > 0.0f ? 1.0f / mult : 0.0f, serializedData);
        }
    }
}

// Popups can overlap: opening one leaves the others open, and CurrentPopup is the one requested
// last.
void GUIManager::ShowPopupMessage(POPUP popupMessage, const std::string& serializedData) {
    GUIManager* me = Me;
    if (!me)
        return;
    // The privacy consent is asked by the ad manager, before the first ad of any kind, not here.
    ZorvanDebug::Log(std::string("Popup: ") + PopupName(popupMessage), DebugMODE::ExtendedDebug);
    me->PopupHistory.push_back(popupMessage);
    for (PopupStruct& row : me->PopupStructs) {
        if (row.Popup != popupMessage)
            continue;
        CurrentPopup = &row;
        if (row.PopupWidget) {
            row.PopupWidget->gameObject().SetActive(true);
            row.PopupWidget->Show(0.0f, serializedData);
        }
    }
}

// Performs one step back: an open current popup is closed first, and only without one does the
// section come into play. The destination comes from the row's BackPopup or BackSection, not from
// the histories.
void GUIManager::GoBacK() {
    GUIManager* me = Me;
    if (!me)
        return;
    PopupStruct* popup = CurrentPopup;
    // CurrentPopup is not cleared when a popup closes, so the widget's activity has to tell
    // whether it is still up.
    if (popup && popup->PopupWidget && popup->PopupWidget->gameObject().activeInHierarchy()) {
        popup->PopupWidget->Hide();
        if (popup->BackPopup != POPUP::None) {
            ShowPopupMessage(popup->BackPopup, "");
        } else {
            // Only makes the last of the popups still open current again; being shown already,
            // they keep their data.
            // A popup whose hide has finished stays active until its next frame: it is closed,
            // and must not be opened again.
            auto open = [](const MenuWidget& w) {
                if (!w.gameObject().activeInHierarchy())
                    return false;
                // A waiting request outweighs the present state: with a hide last in the queue, a
                // popup that is still visible counts as closed.
                return w.ShowQueue.empty() ? w.LastStateIsShow : w.ShowQueue.back().Show;
            };
            // The open popups are made current in table order, so the last open row ends up in
            // CurrentPopup. The one just told to hide is left out, as it may still be active while
            // it fades.
            for (PopupStruct& row : me->PopupStructs)
                if (&row != popup && row.PopupWidget && open(*row.PopupWidget))
                    ShowPopupMessage(row.Popup, "");
        }
    } else if (CurrentSection) {
        switch (CurrentSection->Section) {
        // Home does not use its BackSection: the back action opens the Exit popup and the section
        // stays.
        case SECTION::Home:
            ShowPopupMessage(POPUP::Exit, "");
            break;
        case SECTION::SelectMission:
            // MissionListBack gets the first chance: when it returns true, the step is done and
            // the section stays. An unset hook or a false result leads to the BackSection.
            if (!(MissionListBack && MissionListBack()))
                GoToSection(CurrentSection->BackSection, "");
            break;
        default:
            // A row whose BackSection is None ignores the back action.
            if (CurrentSection->BackSection != SECTION::None) {
                GoToSection(CurrentSection->BackSection, "");
                MainBaseLink::ReleaseTargetAngle();
            }
            break;
        }
    }
    // Needed for the popup steps, which do not pass through GoToSection and its refresh of the
    // bar.
    if (me->BottomWidget)
        me->BottomWidget->UpdateBottomContainer();
}

// Shows one toast at a time: a message that arrives while another is up is dropped, not queued.
void GUIManager::ShowToast(const std::string& content, float duration) {
    GUIManager* me = Me;
    if (!me || !me->ToastScreen)
        return;
    WidgetToast* toast = me->ToastScreen;
    if (toast->gameObject().activeSelf())
        return;
    // The multiplier is a speed, the inverse of a time: 2 s gives 0.5. A zero or negative duration
    // falls back to 1, which also avoids dividing by zero.
    toast->AnimationTimeMultiplyer = duration > 0.0f ? 1.0f / duration : 1.0f;
    toast->Show(0.0f, content);
}

// Both cases open the same popup, and the string passed on tells it which currency is short. The
// popup opens even when the toast is dropped because another one is still up.
void GUIManager::ShowStandardMessage(STANDARD_MSG msg) {
    switch (msg) {
    case STANDARD_MSG::NotEnoughGold:
        ShowToast(GameDic::tr(Dic::not_enough_gold), 1.0f);
        ShowPopupMessage(POPUP::BuyGold, "Gold");
        break;
    case STANDARD_MSG::NotEnoughOil:
        ShowToast(GameDic::tr(Dic::not_enogh_money), 1.0f);
        ShowPopupMessage(POPUP::BuyGold, "Oil");
        break;
    }
}

// The array holds base-class pointers so that the three bars share one loop; a bar that is not set
// is skipped.
void GUIManager::SetMenuChrome(bool visible) {
    MenuWidget* chrome[] = {TopBorder, TopWidget, BottomWidget};
    for (MenuWidget* widget : chrome) {
        if (!widget)
            continue;
        if (visible)
            widget->Show(0.0f, "");
        else
            widget->Hide();
    }
}

// Switches only the listener component, so the camera object stays active. Without a camera or a
// listener nothing happens.
void GUIManager::SetMenuAudioListener(bool enabled) {
    if (!GuiCamera)
        return;
    if (auto* listener = GuiCamera->GetComponent<engine::AudioListener>())
        listener->SetEnabled(enabled);
}

// Only the level and name need this call after a profile change; GUIFiller::Update follows gold
// and oil by itself.
void GUIManager::UpdateClientInfo() {
    GUIFiller::UpdateClientLevel();
    GUIFiller::UpdateClientName();
}

// ---- free-touch gestures ----

void GUIManager::FreeTouch_Tap(const glm::vec2&) {}

// The position is not used: the touch only sets IsTouched, which FreeTouch_EndMove clears again.
void GUIManager::FreeTouch_BeginMove(const glm::vec2&) {
    if (MainBaseCamera* camera = MainBaseLink::Camera())
        camera->IsTouched = true;
}

// A swipe that ends with x at 0 counts as positive, so StaticSpeedSign becomes 1 or -1 and never
// 0.
void GUIManager::FreeTouch_EndMove(const glm::vec2&, const glm::vec2& finalValue) {
    MainBaseCamera* camera = MainBaseLink::Camera();
    if (!camera)
        return;
    camera->IsTouched = false;
    // The showcase keeps turning in the direction of the last swipe.
    camera->StaticSpeedSign = finalValue.x >= 0.0f ? 1.0f : -1.0f;
}

// On Home a smoothed swipe of (10, 10) adds 0.5 to PromoAngle and takes 1 from PromoHeight. The
// shop and garage only turn, and other sections ignore the swipe.
void GUIManager::FreeTouch_Move(const glm::vec2& smoothAxis, const glm::vec2&, const glm::vec2&) {
    MainBaseCamera* camera = MainBaseLink::Camera();
    if (!camera)
        return;
    const float sx = smoothAxis.x * 0.05f;
    switch (CurrentSectionValue()) {
    case SECTION::Home:
        if (FreeTouch)
            FreeTouch->Smoothing = 20.0f;
        camera->PromoAngle += sx;
        camera->PromoHeight += smoothAxis.y * -0.1f;
        break;
    case SECTION::BikeShop:
    case SECTION::Garage:
        // With DesProAngle at -1000 or above, swipes do not turn the camera in these two sections.
        if (camera->DesProAngle < -1000.0f) {
            if (FreeTouch)
                FreeTouch->Smoothing = 10.0f;
            camera->PromoAngle += sx;
        }
        break;
    default:
        break;
    }
}

void GUIManager::FreeTouch_Zoom(float sqrDistant) {
    MainBaseCamera* camera = MainBaseLink::Camera();
    if (!camera)
        return;
    const float sign = sqrDistant > 0.0f ? 1.0f : (sqrDistant < 0.0f ? -1.0f : 0.0f);
    const float zoom = camera->ZoomFactor *
                       (1.0f + sign * std::sqrt(std::fabs(sqrDistant)) * -0.01f * engine::Time::deltaTime());
    // Each call builds on the previous ZoomFactor, so the clamp is what stops a long gesture from
    // running past 0.7 or 1.0.
    camera->ZoomFactor = std::clamp(zoom, 0.7f, 1.0f);
    ZorvanDebug::Log("Zoom: " + std::to_string(camera->ZoomFactor));
}
