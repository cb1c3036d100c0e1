/*
 * Asks the player for ad consent and then resumes whatever was waiting for the answer. Register
 * connects both ends: it tells the menus how to build the popup and gives the ad manager a hook
 * that parks its continuation in Pending before showing it. Both buttons end in Answer, which
 * stores the choice, closes the popup and runs the parked continuation. The other buttons only
 * switch pages or open the full text.
 */
#include "game/screens/rewards/WidgetPrivacyPolicy.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIWidget.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"

namespace {

// What waits for the answer (one request at a time: the popup is modal).
std::function<void()>& Pending() {
    static std::function<void()> pending;
    return pending;
}

} // namespace

WidgetPrivacyPolicy* WidgetPrivacyPolicy::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("privacypolicy", root);
    auto& w = object.AddComponent<WidgetPrivacyPolicy>();
    w.objFirstPage = MenuFind::Child(object, "objFirstPage");
    w.objSecondPage = MenuFind::Child(object, "objSecondPage");
    w.CenterContainer = MenuFind::Get<engine::UIWidget>(object, "Center Container");
    // The handlers hold a reference to the component, so it must live as long as the buttons that
    // call it.
    MenuFind::OnClick(object, "btnMoreInfo", [&w] { w.btnMoreInfo_Clicked(); });
    MenuFind::OnClick(object, "btnBack", [&w] { w.btnBack_Clicked(); });
    MenuFind::OnClick(object, "btnFullPrivacyPolicy", [&w] { w.btnFullPrivacyPolicy_Clicked(); });
    MenuFind::OnClick(object, "btnAccept", [&w] { w.btnAccept_Clicked(); });
    MenuFind::OnClick(object, "btnDecline", [&w] { w.btnDecline_Clicked(); });
    return &w;
}

void WidgetPrivacyPolicy::Register() {
    MenuScreens::SetPopup(POPUP::PrivacyPolicy,
                          [](engine::GameObject& root) -> MenuWidget* { return Build(root); });
    VideoADManager::OnConsentNeeded = [](std::function<void()> then) {
        if (!GUIManager::Me) {
            then(); // no menus: no answer, so non-personalised ads
            return;
        }
        // Stored before the popup is shown, so the continuation is already there when an answer
        // arrives. It replaces any earlier one.
        Pending() = std::move(then);
        GUIManager::ShowPopupMessage(POPUP::PrivacyPolicy, "");
    };
}

void WidgetPrivacyPolicy::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // The popup may have been left on the second page, so each showing starts again from the
    // first.
    if (objFirstPage)
        objFirstPage->SetActive(true);
    if (objSecondPage)
        objSecondPage->SetActive(false);
}

void WidgetPrivacyPolicy::btnMoreInfo_Clicked() {
    if (objFirstPage)
        objFirstPage->SetActive(false);
    if (objSecondPage)
        objSecondPage->SetActive(true);
}

void WidgetPrivacyPolicy::btnBack_Clicked() {
    if (objFirstPage)
        objFirstPage->SetActive(true);
    if (objSecondPage)
        objSecondPage->SetActive(false);
}

void WidgetPrivacyPolicy::btnFullPrivacyPolicy_Clicked() {
    const std::string& url = GameDic::Store.PrivacyPolicyURL;
    ZorvanDebug::Log("Opening the privacy policy: " + url);
    if (OpenURL && !url.empty())
        OpenURL(url);
}

void WidgetPrivacyPolicy::Answer(bool accepted) {
    // Consent is set before the continuation runs, so the resumed ad request already finds the
    // answer.
    VideoADManager::SetConsent(accepted);
    GUIManager::GoBacK();
    if (!widgetData.empty() && widgetData[0] == "shop")
        GUIManager::ShowPopupMessage(POPUP::VideoReward, "");
    if (auto then = std::move(Pending())) {
        // Cleared before the call because a moved-from std::function has no guaranteed content,
        // and because the continuation may itself store a new request that must not be wiped
        // afterwards.
        Pending() = nullptr;
        then();
    }
}

void WidgetPrivacyPolicy::btnAccept_Clicked() {
    Answer(true);
}

void WidgetPrivacyPolicy::btnDecline_Clicked() {
    Answer(false);
}

void WidgetPrivacyPolicy::Update() {
    MenuWidget::Update();
    // This class derives directly from MenuWidget and applies the show progress to its container
    // itself.
    if (CenterContainer)
        CenterContainer->alpha = ShowPercent;
}
