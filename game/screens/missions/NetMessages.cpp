#include "game/screens/missions/NetMessages.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/net/NetUI.h"
#include "game/screens/missions/WidgetMissionEnding.h"

namespace NetMessages {

// Long enough to read a sentence.
constexpr float ToastSeconds = 2.0f;

void Install() {
    NetUI::ShowToast = [](const std::string& text) {
        if (GUIManager::Me)
            GUIManager::ShowToast(GUIManager::LangFix(text), ToastSeconds);
    };
    NetUI::GoBack = [] {
        if (GUIManager::Me)
            GUIManager::GoBacK();
    };
    NetUI::PlayGathered = [] {
        if (AudioManager::audGathered)
            AudioManager::audGathered->Play();
    };
    NetUI::DoubledRewardMarker = [] {
        if (auto* ending = GUIManager::Section<WidgetMissionEnding>())
            ending->ShowDoubledRewardMarker();
    };
    // The home screen's marker, an object of that name under the menus when the screen has one.
    NetUI::SupportMarker = [](bool shown) {
        if (GUIManager::Me && GUIManager::Me->_UIRoot)
            if (engine::GameObject* marker =
                    MenuFind::Child(*GUIManager::Me->_UIRoot, "objNewSupportMessage"))
                marker->SetActive(shown);
    };
}

} // namespace NetMessages
