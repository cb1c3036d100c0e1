/*
 * Publishes the scene's assets through Me, derives the world-to-map scale from two reference
 * points on waking, and puts downloaded textures on the billboards at start.
 */
#include "game/mission/MissionAssets.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/Transform.h"

void MissionAssets::Awake() {
    Me = this;
    Calibrate();
}

void MissionAssets::OnDestroy() {
    // An instance that has since replaced this one in Me is left in place.
    if (Me == this)
        Me = nullptr;
}

void MissionAssets::Calibrate() {
    // RefPoses (10, 20, 110, 220) gives a rectangle at (10, 20) sized 100 by 200; references 500
    // apart in x then give WH.x = 0.2.
    RadarRect = {RefPoses.x, RefPoses.y, RefPoses.z - RefPoses.x, RefPoses.w - RefPoses.y};
    WH = glm::vec3(0.0f);
    if (!RadarRef1 || !RadarRef2)
        return;
    const glm::vec3 a = RadarRef1->position();
    const glm::vec3 b = RadarRef2->position();
    // Reference points on one line give no scale on that axis rather than an infinite one.
    if (b.x != a.x)
        WH.x = RadarRect.width / (b.x - a.x);
    if (b.z != a.z)
        WH.z = RadarRect.height / (b.z - a.z);
}

glm::vec2 MissionAssets::WorldToMap(const glm::vec3& worldPos) const {
    // When Calibrate lacked a reference, WH is zero and every position maps to the rectangle's
    // corner.
    const glm::vec3 ref = RadarRef1 ? RadarRef1->position() : glm::vec3(0.0f);
    return {RadarRect.x + WH.x * (worldPos.x - ref.x), RadarRect.y + WH.z * (worldPos.z - ref.z)};
}

void MissionAssets::LoadBillboardTextures() {
    if (!DownloadedBillboards)
        return;
    if (const std::vector<std::string>* textures = DownloadedBillboards())
        ApplyBillboardTextures(*textures);
}

void MissionAssets::ApplyBillboardTextures(const std::vector<std::string>& textures) {
    for (std::size_t i = 0; i < matBillboards.size() && i < textures.size(); ++i)
        if (!textures[i].empty())
            matBillboards[i].MainTex = textures[i];
}

void MissionAssets::RemapReferences(const engine::CloneMap& map) {
    map.Remap(RadarRef1);
    map.Remap(RadarRef2);
    map.Remap(tranCamStartAnim);
}
