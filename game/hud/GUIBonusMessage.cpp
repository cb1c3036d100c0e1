/*
 * Shows one message at a time on a shared banner. ShowMessage stamps the start time and activates
 * the banner; Update derives the opacity from the elapsed time and hides it again.
 */
#include "game/hud/GUIBonusMessage.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/menus/MenuFind.h"

void GUIBonusMessage::Awake() {
    Me = this;
    if (!Banner)
        Banner = MenuFind::Child(gameObject(), "Banner");
    if (!lblMessage)
        lblMessage = MenuFind::Get<engine::UILabel>(gameObject(), "lblMessage");
    if (!sprBack)
        sprBack = MenuFind::Get<engine::UISprite>(gameObject(), "sprBack");
    if (Banner)
        Banner->SetActive(false);
}

void GUIBonusMessage::OnDestroy() {
    if (Me == this)
        Me = nullptr;
}

void GUIBonusMessage::ShowMessage(const std::string& text) {
    // With no banner instance alive the message is dropped, not queued.
    GUIBonusMessage* me = Me;
    if (!me)
        return;
    me->showTime = static_cast<float>(engine::Time::time());
    if (me->lblMessage) {
        me->lblMessage->text = text;
        // Starting at zero keeps the new text from appearing at the previous message's opacity
        // before the next Update.
        me->lblMessage->alpha = 0.0f;
    }
    if (me->sprBack)
        me->sprBack->alpha = 0.0f;
    if (me->Banner)
        me->Banner->SetActive(true);
}

void GUIBonusMessage::Update() {
    if (!Banner || !Banner->activeSelf())
        return;
    // With a duration of 5, u reaches 0.1 after 0.5 s, when the default curve is at full opacity,
    // and 0.8 after 4 s, when the fade-out begins.
    const float u = (static_cast<float>(engine::Time::time()) - showTime) / duration;
    if (lblMessage)
        lblMessage->alpha = propLbl.y * curveOpac.Evaluate(u * propLbl.x);
    if (sprBack)
        sprBack->alpha = propBack.y * curveOpac.Evaluate(u * propBack.x);
    if (u > 1.0f)
        Banner->SetActive(false);
}
