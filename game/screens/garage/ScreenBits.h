// Small helpers the garage and reward screens share: null-safe setters for the named parts of
// a layout, the palette's price colours, a dictionary text made ready for a label, and the
// screens' sounds.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/lang/Dic.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"

#include <string>

namespace ScreenBits {

inline void Text(engine::UILabel* label, const std::string& text) {
    if (label)
        label->text = text;
}
inline void Active(engine::GameObject* go, bool on) {
    if (go)
        go->SetActive(on);
}
template <class W> void Active(W* w, bool on) {
    if (w)
        w->gameObject().SetActive(on);
}
template <class W> bool Visible(const W* w) {
    return w && w->gameObject().activeSelf();
}
inline bool Visible(const engine::GameObject* go) {
    return go && go->activeSelf();
}
inline void Bar(engine::UIProgressBar* bar, float value) {
    if (bar)
        bar->SetValue(value);
}
inline glm::vec4 PriceColour(bool enough) {
    if (GameColors::Me)
        return enough ? GameColors::Me->EnoughGold : GameColors::Me->NotEnoughGold;
    return enough ? glm::vec4(1.0f) : glm::vec4(0.93f, 0.26f, 0.21f, 1.0f);
}
// A dictionary text, shaped for the player's language.
inline std::string Tr(Dic key) {
    return GUIManager::LangFix(GameDic::tr(key));
}
// Plays one of the game's clips (game/audio GameClips) through the menus' click voice.
inline void Play(const std::string& clip) {
    if (engine::UIButton::ClickSound)
        engine::UIButton::ClickSound(clip, 1.0f);
}

} // namespace ScreenBits
