// The race scene's assets that other parts of the race need: the road material (whose
// "_Speed" follows the player's speed), the billboard materials, the radar calibration,
// the race music and the intro animation's camera anchor. One per race scene.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

// The parameters of one material that the game logic writes (the renderer reads them).
struct RaceMaterial {
    std::string Name;
    std::string MainTex; // texture "_MainTex"
    float Speed = 0;     // float "_Speed", 0..1
};

// A rectangle in map pixels.
struct RadarRectangle {
    float x = 0, y = 0, width = 0, height = 0;
};

class MissionAssets : public engine::ComponentT<MissionAssets> {
public:
    static inline MissionAssets* Me = nullptr;

    glm::vec4 RefPoses{0.0f};               // map points of the two references: (x1, y1, x2, y2)
    RadarRectangle RadarRect;               // computed at creation from RefPoses
    engine::Transform* RadarRef1 = nullptr; // the two references in the world
    engine::Transform* RadarRef2 = nullptr;
    glm::vec3 WH{0.0f}; // world -> map scale (X, 0, Z), computed at creation
    std::string BackgroundMusicClip;
    std::vector<RaceMaterial> matBillboards; // in the order of the server's billboard list
    RaceMaterial matRoad, matRoad2;
    float StartAnimLength = 30;                    // length of the intro animation, seconds
    engine::Transform* tranCamStartAnim = nullptr; // the intro camera's animated anchor

    // Where the downloaded billboard textures come from (the bootstrap's list, by billboard
    // index; an empty entry means "not downloaded"). Empty hook: nothing was downloaded.
    static inline std::function<const std::vector<std::string>*()> DownloadedBillboards;

    // Applies the downloaded billboard textures; runs when the scene starts.
    void LoadBillboardTextures();
    // Gives matBillboards[i] the texture textures[i] wherever that entry exists and is not
    // empty; the other billboards keep the scene's texture.
    void ApplyBillboardTextures(const std::vector<std::string>& textures);

    // Map coordinates (pixels) of a world position, by the radar calibration.
    glm::vec2 WorldToMap(const glm::vec3& worldPos) const;
    // Recomputes RadarRect and WH from RefPoses and the reference points.
    void Calibrate();

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override { LoadBillboardTextures(); }
    void OnDestroy() override;
};
