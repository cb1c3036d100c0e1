// The privacy-consent popup: a short first page (accept, decline, more info) and a second with
// the longer text and the full policy on the web. The answer is the player's only: accepting
// stores 1, declining 0, and the ad network hears it at once; nothing is stored otherwise. The
// request that asked for the answer (a video, an interstitial) goes on after it, either way; as
// the stand-in for the wheel of fortune (argument "shop") it opens the video-reward popup.
#pragma once

#include "game/menus/MenuWidget.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class UIWidget;
} // namespace engine

class WidgetPrivacyPolicy : public engine::ComponentT<WidgetPrivacyPolicy, MenuWidget> {
public:
    engine::GameObject* objFirstPage = nullptr;
    engine::GameObject* objSecondPage = nullptr;
    engine::UIWidget* CenterContainer = nullptr;

    // Opens an address in the host's browser; unset: only logged.
    static inline std::function<void(const std::string& url)> OpenURL;

    void SetData(const std::string& serializedData) override;
    void btnMoreInfo_Clicked();
    void btnBack_Clicked();
    void btnFullPrivacyPolicy_Clicked();
    void btnAccept_Clicked();
    void btnDecline_Clicked();

    static WidgetPrivacyPolicy* Build(engine::GameObject& root);
    // Registers the popup and makes it the ad manager's way of asking.
    static void Register();

protected:
    void Update() override;

private:
    void Answer(bool accepted);
};
