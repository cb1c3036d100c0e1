/*
 * Freezes the game while the controls tutorial is up and rocks the phone picture on it. Show saves
 * the time scale and the MissionAction row's back target, then sets them to zero and None; Release
 * puts both back. A click and being disabled by something else both end in Release, and m_holding
 * makes sure each hold is saved and restored once.
 */
#include "game/screens/missions/GUITutorial.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UISprite.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionManager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

void GUITutorial::Awake() {
    sprMobile = MenuFind::Get<engine::UISprite>(gameObject(), "sprMobile");
    MenuFind::OnClick(gameObject(), "btnMain", [this] { Main_Clicked(); });
    if (curvMain.Keys().empty())
        curvMain =
            engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, -1.0f}, {2.0f, 0.0f}});
}

void GUITutorial::OnEnable() {
    Show();
}

void GUITutorial::Show() {
    gameObject().SetActive(true);
    // SetActive can run OnEnable, which calls Show again. Without this check a second pass would
    // save the frozen scale of 0 as the one to restore.
    if (m_holding)
        return;
    m_holding = true;
    m_timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    if (GUIManager::Me)
        if (SectionStruct* row = GUIManager::Me->FindSection(SECTION::MissionAction)) {
            m_back = row->BackSection;
            row->BackSection = SECTION::None;
        }
}

void GUITutorial::Release() {
    if (!m_holding)
        return;
    m_holding = false;
    engine::Time::SetTimeScale(m_timeScale);
    // The back target is restored only if it is still None, so a value set in the meantime
    // survives.
    if (GUIManager::Me)
        if (SectionStruct* row = GUIManager::Me->FindSection(SECTION::MissionAction))
            if (row->BackSection == SECTION::None)
                row->BackSection = m_back;
}

void GUITutorial::Main_Clicked() {
    ZorvanAnalytics::SetTag("tut_showed", 1);
    Release();
    gameObject().SetActive(false);
}

void GUITutorial::OnDisable() {
    // Hidden by anything else (the race scene going away): time runs again all the same.
    Release();
}

void GUITutorial::Update() {
    if (!sprMobile)
        return;
    // The curve's span repeats.
    const auto& keys = curvMain.Keys();
    const float span = keys.empty() ? 0.0f : keys.back().time;
    // Unscaled time keeps the phone moving while the time scale is 0. With the default curve and
    // propCurv, 4.5 seconds wraps to 0.5 in the 2 second span, where the curve is 1, giving 20
    // degrees.
    float t = static_cast<float>(engine::Time::unscaledTime()) * propCurv.x;
    if (span > 0.0f)
        t = std::fmod(t, span);
    const float angle = propCurv.y * curvMain.Evaluate(t);
    sprMobile->transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void GUITutorialLink::Update() {
    if (MissionManager::Me && Tutorial && MissionManager::Me->Tutorial != Tutorial)
        MissionManager::Me->Tutorial = Tutorial;
}
