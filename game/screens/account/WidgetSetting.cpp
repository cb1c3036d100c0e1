/*
 * Connects the settings registry to the buttons, indicators and sliders of three pages. Bind gives
 * the registry's controls access to this screen's objects and shows the stored values; clicks and
 * drags then go through those controls, Apply passes on the effect, and Prefs is flushed. Objects
 * are found by names built from the setting's name, so the layout, the registry and the two name
 * lists must agree. Unbind takes the pointers out again before the screen is destroyed.
 */
#include "game/screens/account/WidgetSetting.h"

#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuText.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/settings/GameSettings.h"

#include <algorithm>

namespace {

// How many states each state setting offers on the screen (its row's buttons).
int StateCount(const std::string& name) {
    // The count decides which buttons are looked up: "Graphics" gives btnGraphics1 to btnGraphics4
    // for states 0 to 3.
    if (name == "Graphics")
        return 4;
    if (name == "CameraPos")
        return 3;
    return 2; // "Unit", "Control"
}

// Name and kind must both match. The result points into AllSettings, so use it at once and do not
// keep it.
GameSettings::GameSetting* Find(GameSettings* registry, const std::string& name, SettingKind kind) {
    if (!registry)
        return nullptr;
    for (GameSettings::GameSetting& s : registry->AllSettings)
        if (s.Name == name && s.Kind == kind)
            return &s;
    return nullptr;
}

} // namespace

// A new name also needs its count in StateCount unless it has two states.
const std::vector<std::string>& WidgetSetting::StateSettings() {
    static const std::vector<std::string> names = {"Graphics", "Unit", "CameraPos", "Control"};
    return names;
}

// "Acc" leads to the slider sldAcc and the label lblAccValue.
const std::vector<std::string>& WidgetSetting::SliderSettings() {
    static const std::vector<std::string> names = {"Acc", "AudioVol", "MusicVol"};
    return names;
}

WidgetSetting* WidgetSetting::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("setting", root);
    // Rows read from the right in Persian: captions lead on the right, bars fill leftwards.
    if (engine::GameObject* centre = MenuFind::Child(object, "Center Container"))
        ScreenMirror::MirrorForReading(*centre);
    return &object.AddComponent<WidgetSetting>();
}

void WidgetSetting::Awake() {
    engine::GameObject& root = gameObject();
    objDisplayContainer = MenuFind::Child(root, "objDisplayContainer");
    objControlContainer = MenuFind::Child(root, "objControlContainer");
    objAudioContainer = MenuFind::Child(root, "objAudioContainer");
    TopContainer = MenuFind::Get<engine::UIWidget>(root, "Top Container");
    MainContainer = MenuFind::Get<engine::UIWidget>(root, "Center Container");
    // Keeps the layout's offset as the resting position. It must be read before Update runs, which
    // overwrites the anchor with scaled values.
    if (TopContainer)
        InitValueTop = static_cast<int>(TopContainer->bottomAnchor.absolute);
    MenuFind::OnClick(root, "btnPrivacyPolicy", [this] { btnPrivacyPolicy_Clicked(); });
    // Buttons count from 1 and states from 0, so btnUnit2 selects state 1. Name and k are captured
    // by value because the callbacks outlive the loop.
    for (const std::string& name : StateSettings())
        for (int k = 0; k < StateCount(name); ++k)
            MenuFind::OnClick(root, "btn" + name + std::to_string(k + 1),
                              [this, name, k] { StateClicked(name, k); });
    // Added here rather than in Bind, which runs at every showing and would add another callback
    // each time.
    for (const std::string& name : SliderSettings())
        if (auto* slider = MenuFind::Get<engine::UISlider>(root, "sld" + name))
            slider->onChange.push_back([this, name](float) { SliderMoved(name); });
    // These hooks capture this screen, so OnDestroy has to clear them.
    GUIBottom::VisibleSettingsPage = [this] { return VisiblePage(); };
    GUIBottom::ShowSettingsPage = [this](int page) { ShowPage(page); };
}

void WidgetSetting::OnDestroy() {
    Unbind();
    // Catches slider moves that neither Hide nor the once-a-second write has saved yet.
    if (m_unsaved)
        engine::Prefs::Flush();
    GUIBottom::VisibleSettingsPage = nullptr;
    GUIBottom::ShowSettingsPage = nullptr;
}

void WidgetSetting::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    Bind();
    // The page is chosen before the bottom bar updates, so a bar that asks for the visible page
    // gets the display page.
    ShowDiplayContainer();
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
}

void WidgetSetting::Hide() {
    MenuWidget::Hide();
    if (m_unsaved) {
        engine::Prefs::Flush();
        m_unsaved = false;
    }
}

// Can run repeatedly: the state lists are rebuilt and the slider functions replaced, so nothing
// piles up.
void WidgetSetting::Bind() {
    GameSettings* registry = GameSettings::Me;
    if (registry != m_bound)
        Unbind();
    m_bound = registry;
    if (!registry)
        return;
    engine::GameObject& root = gameObject();
    // Setting a slider can raise its onChange; while this flag is set SliderMoved ignores that, so
    // showing stored values does not count as a change.
    m_binding = true;
    for (const std::string& name : StateSettings()) {
        GameSettings::GameSetting* s = Find(registry, name, SettingKind::State);
        if (!s || !s->objState)
            continue;
        GUISettingState& control = *s->objState;
        control.States.clear();
        for (int k = 0; k < StateCount(name); ++k) {
            engine::GameObject* button = MenuFind::Child(root, "btn" + name + std::to_string(k + 1));
            // A missing button still takes a slot as null, which keeps index k equal to state k.
            control.States.push_back(button ? &button->transform() : nullptr);
        }
        engine::GameObject* indicator = MenuFind::Child(root, "Indicator " + name);
        control.Indicator = indicator ? &indicator->transform() : nullptr;
        // A stored state the screen has no button for keeps its value; the marker hides.
        const auto state = static_cast<std::size_t>(control.State());
        // "Graphics" has four slots, so states 0 to 3 show the marker and 4 hides it.
        if (indicator)
            indicator->SetActive(state < control.States.size());
        // Sets the state to its own value, after the new buttons and indicator are in place, so
        // the control works with this screen's objects.
        control.SetState(control.State());
    }
    for (const std::string& name : SliderSettings()) {
        GameSettings::GameSetting* s = Find(registry, name, SettingKind::Slider);
        auto* slider = MenuFind::Get<engine::UISlider>(root, "sld" + name);
        if (!s || !s->objSlider || !slider)
            continue;
        // Both functions hold a raw pointer to this screen's slider, which is why Unbind empties
        // them.
        s->objSlider->Slider.get = [slider] { return slider->value(); };
        s->objSlider->Slider.set = [slider](float v) { slider->SetValue(v); };
        // A stored 1.3 becomes 1 and shows as 100%; the limited value also goes back to the
        // control.
        const float value = std::clamp(s->objSlider->Value(), 0.0f, 1.0f);
        s->objSlider->SetValue(value);
        ShowSliderValue(name, value);
    }
    m_binding = false;
}

void WidgetSetting::Unbind() {
    // The registry outlives a screen only sometimes: it must never keep pointers into this one.
    GameSettings* registry = GameSettings::Me == m_bound ? m_bound : nullptr;
    // If the registry has been replaced, the local pointer is null and Find returns null each
    // time, so the old registry is never dereferenced.
    for (const std::string& name : StateSettings())
        if (GameSettings::GameSetting* s = Find(registry, name, SettingKind::State); s && s->objState) {
            s->objState->Indicator = nullptr;
            s->objState->States.clear();
        }
    for (const std::string& name : SliderSettings())
        if (GameSettings::GameSetting* s = Find(registry, name, SettingKind::Slider); s && s->objSlider)
            s->objSlider->Slider = {};
    m_bound = nullptr;
}

void WidgetSetting::StateClicked(const std::string& name, int state) {
    GameSettings::GameSetting* s = Find(GameSettings::Me, name, SettingKind::State);
    if (!s || !s->objState || state < 0 || state >= StateCount(name))
        return;
    // A registry replaced since the last showing does not know this screen's objects yet.
    if (m_bound != GameSettings::Me)
        Bind();
    s->objState->SetState(static_cast<SettingState>(state));
    // Bind may have hidden the marker for a state without a button; a click always gives a state
    // in range.
    if (engine::GameObject* indicator = MenuFind::Child(gameObject(), "Indicator " + name))
        indicator->SetActive(true);
    Apply(name);
    // A click is written at once, unlike a drag, which only sets m_unsaved.
    engine::Prefs::Flush();
}

void WidgetSetting::SliderMoved(const std::string& name) {
    if (m_binding)
        return; // the screen is setting its sliders from the registry
    GameSettings::GameSetting* s = Find(m_bound, name, SettingKind::Slider);
    if (!s || !s->objSlider || !s->objSlider->Slider.bound())
        return;
    // The control takes the slider's position first, because the label and Apply depend on the new
    // value.
    s->objSlider->Slider_Changed();
    ShowSliderValue(name, s->objSlider->Value());
    Apply(name);
    m_unsaved = true;
}

// "Acc", "CameraPos" and "Control" have no branch: their new value is stored and nothing is
// refreshed here.
void WidgetSetting::Apply(const std::string& name) {
    if ((name == "AudioVol" || name == "MusicVol") && AudioManager::Me)
        AudioManager::Me->RefreshAudio();
    else if (name == "Graphics" && GameManager::Me)
        GameManager::Me->RefreshGraphicsQuality();
    else if (name == "Unit" && GUIManager::Me)
        GUIManager::Me->UpdateClientInfo();
}

// The value is a fraction: 0.5 passes 50 to N0 and shows as "50%".
void WidgetSetting::ShowSliderValue(const std::string& name, float value) {
    if (auto* label = MenuFind::Get<engine::UILabel>(gameObject(), "lbl" + name + "Value"))
        label->text = MenuText::N0(std::clamp(value, 0.0f, 1.0f) * 100.0f) + "%";
}

// A number that matches no page hides all three, and VisiblePage then returns -1.
void WidgetSetting::ShowPage(int page) {
    if (objDisplayContainer)
        objDisplayContainer->SetActive(page == Display);
    if (objControlContainer)
        objControlContainer->SetActive(page == Control);
    if (objAudioContainer)
        objAudioContainer->SetActive(page == Audio);
}

void WidgetSetting::ShowDiplayContainer() {
    ShowPage(Display);
}
void WidgetSetting::ShowControlContainer() {
    ShowPage(Control);
}
void WidgetSetting::ShowAudioContainer() {
    ShowPage(Audio);
}

int WidgetSetting::VisiblePage() const {
    // The order must follow the Page enum, since the index is returned as the page.
    const engine::GameObject* pages[] = {objDisplayContainer, objControlContainer, objAudioContainer};
    for (int i = 0; i < 3; ++i)
        if (pages[i] && pages[i]->activeSelf())
            return i;
    return -1;
}

void WidgetSetting::btnPrivacyPolicy_Clicked() {
    const std::string& url = GameDic::Store.PrivacyPolicyURL;
    if (url.empty()) {
        ZorvanDebug::LogWarning("No privacy policy address in this store record");
        return;
    }
    AndroidPlugin::CallPluginFunc("openUrl", {url});
}

void WidgetSetting::Update() {
    MenuWidget::Update();
    // Slides the top bar in without changing its height. With InitValueTop at -80, bottom and top
    // are 0 and 80 at ShowPercent 0, -40 and 40 at 0.5, and -80 and 0 at 1.
    if (TopContainer) {
        TopContainer->bottomAnchor.absolute = ShowPercent * static_cast<float>(InitValueTop);
        TopContainer->topAnchor.absolute = (ShowPercent - 1.0f) * static_cast<float>(InitValueTop);
    }
    if (MainContainer)
        MainContainer->alpha = ShowPercent;
    // Slider moves are written once a second rather than on every step of a drag.
    if (m_unsaved && UpdateOnSecond) {
        engine::Prefs::Flush();
        m_unsaved = false;
    }
}
