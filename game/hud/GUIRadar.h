// The rotating track radar of the race HUD: the track map turns and slides so that the
// player's point sits at the centre with the heading up; icons mark the player and the other
// bikes. The map calibration comes from the race scene (MissionAssets).
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace engine {
class Texture;
class UISprite;
class UITexture;
} // namespace engine

class GUIRadar : public engine::ComponentT<GUIRadar> {
public:
    bool DebugRadar = false;
    engine::UITexture* TexMap = nullptr; // the track map (the child "TexMap")
    engine::UISprite* icnDebugRef1 = nullptr;
    engine::UISprite* icnDebugRef2 = nullptr;
    engine::UISprite* iconPlayer = nullptr;
    engine::UISprite* iconBotSample = nullptr;
    std::array<engine::UISprite*, 10> iconBots{};
    // Radius of the round window the map shows through (virtual pixels): half the smaller
    // side of the map's parent frame, taken at Awake.
    float WindowRadius = 104.0f;

    void ResetFromDB(std::shared_ptr<engine::Texture> texMap);
    // A world position as a point of the map, 0..1 from its bottom-left. The calibration gives
    // map pixels (row 0 at the top) when a map picture is set; they are turned into that
    // picture's relative units. Without a picture the calibration's own values are returned.
    void WorldPosToRelative(const glm::vec3& worldPos, float& rx, float& ry) const;

protected:
    void Awake() override;
    void Update() override;
};
