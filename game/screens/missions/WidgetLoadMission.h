// The loading screen: a random tip and picture, and once it has fully faded in, the one scene
// load its argument asks for: "MainBase" (the garage, with the paced interstitial first),
// "Campagin;UID" or "Online;UID" (a race). A race whose UID does not read as a mission of the
// table, or that the game manager refuses to load, is not started: the player is told and
// taken back.
#pragma once

#include "game/menus/FadingWidget.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class UILabel;
class UIProgressBar;
class UISprite;
} // namespace engine

class WidgetLoadMission : public engine::ComponentT<WidgetLoadMission, FadingWidget> {
public:
    // The pictures shown while loading (sprite names), one picked at random per show.
    std::vector<std::string> RaceTextures = {"Mission (1)", "Mission (2)", "Mission (3)", "Mission (4)",
                                             "Mission (5)", "Mission (6)", "Mission (7)", "Mission (8)"};
    engine::UISprite* texMainSplash = nullptr;
    engine::UILabel* lblTipOfTheDay = nullptr;
    // The bar and its percentage follow the game manager's load progress
    // (GUIManager::LoadMissionPercent).
    engine::UIProgressBar* barProgress = nullptr;
    engine::UILabel* lblPercent = nullptr;
    bool LoadLevel = false; // a load is pending

    void SetData(const std::string& serializedData) override;
    // The load's progress, reported by the game manager; the bar reads it from the manager.
    void SetPercent(float /*percent*/) {}

    // A mission UID as the argument writes it: decimal digits only, a row of the table.
    static std::optional<int> ParseMissionUid(const std::string& field);

protected:
    void Awake() override;
    void Update() override;

private:
    void StartLoad();
    void Fail(SECTION back, const std::string& why);
};
