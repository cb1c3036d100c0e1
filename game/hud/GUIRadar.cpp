/*
 * Draws the radar by moving the map under a fixed window. Awake finds the parts and clones the bot
 * icons from a sample. Each frame Update turns world positions into map fractions with
 * WorldPosToRelative, anchors the icons there, then turns and shifts the map so that the player's
 * fraction lands on the origin. Without race assets, a mission or a player bike, the last picture
 * stays as it was.
 */
#include "game/hud/GUIRadar.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/flow/GameManager.h"
#include "game/hud/HudMath.h"
#include "game/menus/MenuFind.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"
#include "game/ride/Bike.h"

#include <algorithm>
#include <cmath>

namespace {

// Opposite anchors get the same fraction, so the icon hangs from a single point and its absolute
// offsets alone give its size.
void PlaceIcon(engine::UISprite& icon, float rx, float ry) {
    icon.leftAnchor.relative = icon.rightAnchor.relative = rx;
    icon.bottomAnchor.relative = icon.topAnchor.relative = ry;
}

} // namespace

void GUIRadar::Awake() {
    engine::GameObject& root = gameObject();
    TexMap = MenuFind::Get<engine::UITexture>(root, "TexMap");
    icnDebugRef1 = MenuFind::Get<engine::UISprite>(root, "icnDebugRef1");
    icnDebugRef2 = MenuFind::Get<engine::UISprite>(root, "icnDebugRef2");
    iconPlayer = MenuFind::Get<engine::UISprite>(root, "iconPlayer");
    iconBotSample = MenuFind::Get<engine::UISprite>(root, "iconBotSample");
    // A parent frame of 200 by 300 gives a radius of 100; without a parent widget the default
    // stays.
    if (TexMap && TexMap->transform().parent())
        if (const auto* frame = TexMap->transform().parent()->gameObject().GetComponent<engine::UIWidget>())
            WindowRadius = 0.5f * std::min(frame->width(), frame->height());
    const bool debug = DebugRadar && ZorvanDebug::IsEnabled(DebugMODE::DefaultDebug) &&
                       !ZorvanDebug::IsEnabled(DebugMODE::ExtendedDebug);
    for (engine::UISprite* ref : {icnDebugRef1, icnDebugRef2})
        if (ref)
            ref->gameObject().SetActive(debug);
    // A filled first slot means the copies exist already; a second pass would add another set.
    if (!iconBotSample || iconBots[0])
        return;
    engine::GameObject& sample = iconBotSample->gameObject();
    // Copies go beside the sample, so their relative anchors refer to the same rectangle as the
    // sample's.
    engine::GameObject* parent =
        sample.transform().parent() ? &sample.transform().parent()->gameObject() : &root;
    for (std::size_t i = 0; i < iconBots.size(); ++i) {
        engine::GameObject& copy = world().Instantiate(sample, parent);
        copy.SetName("iconBot " + std::to_string(i));
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        copy.SetActive(false);
        iconBots[i] = copy.GetComponent<engine::UISprite>();
    }
    // Hidden only after the copying, as the sample serves purely as a template.
    sample.SetActive(false);
}

void GUIRadar::ResetFromDB(std::shared_ptr<engine::Texture> texMap) {
    if (TexMap)
        TexMap->texture = std::move(texMap);
}

void GUIRadar::WorldPosToRelative(const glm::vec3& worldPos, float& rx, float& ry) const {
    const MissionAssets* assets = MissionAssets::Me;
    if (!assets) {
        rx = ry = 0.5f;
        return;
    }
    const glm::vec3 ref = assets->RadarRef1 ? assets->RadarRef1->position() : glm::vec3(0.0f);
    // Offset plus scale times distance from the reference. With RadarRect.x 100, WH.x 2 and a
    // point 50 m along +X from it, rx is 200, or 0.5 on a map 400 pixels wide.
    rx = assets->RadarRect.x + assets->WH.x * (worldPos.x - ref.x);
    ry = assets->RadarRect.y + assets->WH.z * (worldPos.z - ref.z);
    const engine::Texture* map = TexMap ? TexMap->texture.get() : nullptr;
    if (map && map->width() > 0 && map->height() > 0) {
        rx /= static_cast<float>(map->width());
        // Picture rows count downwards while anchors count upwards, hence the flip: row 100 of 400
        // becomes 0.75.
        ry = 1.0f - ry / static_cast<float>(map->height());
    }
}

void GUIRadar::Update() {
    const MissionManager* mission = MissionManager::Me;
    if (!MissionAssets::Me || !mission || GameManager::GameMode == Game_MODE::MainBase ||
        !mission->PlayerBike)
        return;
    const engine::Transform& player = mission->PlayerBike->transform();
    const float a = HudMath::YawDegrees(player.localRotation());
    float rx = 0.5f, ry = 0.5f;
    WorldPosToRelative(player.position(), rx, ry);
    if (iconPlayer) {
        PlaceIcon(*iconPlayer, rx, ry);
        iconPlayer->transform().SetLocalRotation(HudMath::ScreenTurn(-a));
    }
    if (TexMap) {
        // Yaw is clockwise and ScreenTurn counter-clockwise, so the same angle undoes the heading:
        // at yaw 90 the map's right side comes to the top.
        TexMap->transform().SetLocalRotation(HudMath::ScreenTurn(a));
        // The player's offset from the map's centre, before the turn. It is rotated like the map
        // and then negated: with bx 50, by 0 and yaw 90 the point lies at (0, 50), so the map
        // moves to (0, -50).
        const float bx = (rx - 0.5f) * TexMap->width();
        const float by = (ry - 0.5f) * TexMap->height();
        const float ar = a * 0.017453f;
        TexMap->transform().SetLocalPosition(
            -glm::vec3(std::cos(ar) * bx - std::sin(ar) * by, std::sin(ar) * bx + std::cos(ar) * by, 0.0f));
        // The map shows through the radar's round window: the disc inscribed in its frame,
        // centred on the player's point, which the turn and the slide keep in the middle.
        TexMap->circleCentre = glm::vec2(bx, by);
        TexMap->circleRadius = WindowRadius;
    }
    // Starts at 1 because bike 0 gets no bot icon; bike k uses slot k - 1, so ten slots cover
    // bikes 1 to 10.
    for (std::size_t k = 1; k < iconBots.size() + 1; ++k) {
        engine::UISprite* icon = iconBots[k - 1];
        if (!icon)
            continue;
        // BikeNo and the vector's size are both checked, since either may be the smaller, and a
        // slot may hold no bike.
        const bool used =
            static_cast<int>(k) < mission->BikeNo && k < mission->Bikes.size() && mission->Bikes[k];
        if (icon->gameObject().activeSelf() != used)
            icon->gameObject().SetActive(used);
        if (!used)
            continue;
        const engine::Transform& bot = mission->Bikes[k]->transform();
        float bx = 0.5f, by = 0.5f;
        WorldPosToRelative(bot.position(), bx, by);
        PlaceIcon(*icon, bx, by);
        icon->transform().SetLocalRotation(HudMath::ScreenTurn(-HudMath::YawDegrees(bot.localRotation())));
    }
}
