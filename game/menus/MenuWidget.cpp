#include "game/menus/MenuWidget.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIWidget.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MainBaseLink.h"

double MenuWidget::Now() {
    return engine::Time::unscaledTime();
}

float MenuWidget::RealDeltaTime() {
    return engine::Time::unscaledDeltaTime();
}

void MenuWidget::Show(float delay, const std::string& serializedData) {
    if (!ShowQueue.empty() && ShowQueue.front().Show)
        return;
    ShowQueue.push_back({true, Now() + delay, serializedData});
    // Update deactivates a hidden widget, so the object has to be made active again for the queue
    // to move.
    gameObject().SetActive(true);
}

void MenuWidget::Hide() {
    // From the moment it is asked to go, the screen takes no more presses: a second tap on a
    // button that closed it must not run that button again while it fades.
    SetInputIgnored(true);
    if (!ShowQueue.empty() && !ShowQueue.front().Show)
        return;
    ShowQueue.push_back({false, Now(), std::string()});
}

void MenuWidget::SetInputIgnored(bool ignored) {
    if (auto* widget = GetComponent<engine::UIWidget>())
        widget->ignoreInput = ignored;
}

void MenuWidget::SetData(const std::string& serializedData) {
    widgetData.clear();
    std::size_t start = 0;
    while (true) {
        const auto end = serializedData.find(';', start);
        // Empty fields are kept: "a;;b" gives three entries, and an empty argument gives one empty
        // string, so widgetData[0] exists after any call.
        widgetData.push_back(serializedData.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    DataWasSet = true;
    // The 3D background comes on as soon as a screen that wants it starts to show.
    if (GUIManager::CurrentSection && GUIManager::CurrentSection->ShowGarageCam)
        MainBaseLink::SetGarageVisible(true);
}

void MenuWidget::SettledDown() {
    // ... and goes off only when a screen that does not want it has fully appeared.
    if (GUIManager::CurrentSection && !GUIManager::CurrentSection->ShowGarageCam)
        MainBaseLink::SetGarageVisible(false);
}

void MenuWidget::ChangeBackSection(SECTION backSection) {
    if (!GUIManager::Me)
        return;
    for (SectionStruct& row : GUIManager::Me->SectionStructs)
        if (row.SectionWidget == this)
            row.BackSection = backSection;
}

void MenuWidget::Update() {
    const double now = Now();
    if (!ShowQueue.empty()) {
        SHOW& front = ShowQueue.front();
        if (front.Show) {
            SetInputIgnored(false);
            if (!PrevStat) {
                // Copied: SetData may queue requests of its own (the toast hides itself).
                const std::string data = front.Data;
                SetData(data);
                UpdateGUIInfo();
                PrevStat = true;
            }
            if (LastStateIsShow) {
                ShowQueue.pop_front();
            } else {
                ShowPercent =
                    ShowCurve.Evaluate(AnimationTimeMultiplyer * static_cast<float>(now - front.Delay));
                IsShowing = true;
                if (ShowPercent > 0.99f) {
                    ShowQueue.pop_front();
                    IsShowing = false;
                    ShowPercent = 1.0f;
                    LastStateIsShow = true;
                    SettledDown();
                }
            }
        } else {
            PrevStat = false;
            SetInputIgnored(true);
            if (LastStateIsShow) {
                ShowPercent = 1.0f - HideCurve.Evaluate(AnimationTimeMultiplyer *
                                                        static_cast<float>(now - front.Delay));
                if (ShowPercent < 0.01f) {
                    ShowQueue.pop_front();
                    ShowPercent = 0.0f;
                    LastStateIsShow = false;
                }
            } else {
                ShowQueue.pop_front();
            }
        }
    } else if (!LastStateIsShow) {
        gameObject().SetActive(false);
    }

    SecondTimer += RealDeltaTime();
    UpdateOnSecond = false;
    if (SecondTimer >= 1.0f) {
        UpdateOnSecond = DataWasSet;
        SecondTimer = 0.0f;
    }
}
