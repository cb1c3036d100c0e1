#include "game/visuals/RoadsideSpots.h"

#include "game/tracks/BakedTrack.h"

#include <cmath>

namespace {

// The outer edge of one side, as an offset from the centre line: tarmac, verge, run-off and
// the wall's thickness.
float OuterEdge(const BakedTrack& t, const TrackSample& s, int side) {
    const TrackSideDef& d = side > 0 ? t.right : t.left;
    return s.width * 0.5f + d.verge + d.runoff + (d.barrier ? t.barrierThickness : 0.0f);
}

glm::vec3 FlatRight(const TrackSample& s) {
    const glm::vec3 f = glm::normalize(glm::vec3(s.forward.x, 0.0f, s.forward.z) + glm::vec3(1e-6f, 0, 0));
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
}

RoadsideSpot At(const BakedTrack& t, const TrackSample& s, int side, float clearance, RoadsideSpot::Kind kind,
                std::uint32_t seed) {
    RoadsideSpot spot;
    spot.kind = kind;
    const float offset = static_cast<float>(side) * (OuterEdge(t, s, side) + clearance);
    // Across the banked surface to the edge, then flat: the foot stays on the ground there.
    spot.position = s.position + FlatRight(s) * offset;
    spot.position.y = (s.position + s.right * offset).y;
    const glm::vec3 towardRoad = -FlatRight(s) * static_cast<float>(side);
    spot.yaw = glm::degrees(std::atan2(towardRoad.x, towardRoad.z));
    spot.seed = seed;
    return spot;
}

} // namespace

std::vector<RoadsideSpot> RoadsideSpots(const BakedTrack& track) {
    std::vector<RoadsideSpot> spots;
    const auto& line = track.centreLine;
    if (line.size() < 2 || track.length <= 0.0f)
        return spots;
    float nextPost = 0.0f, nextCrowd = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const TrackSample& s = line[i];
        if (s.distance >= nextPost) {
            for (int side : {-1, 1})
                spots.push_back(At(track, s, side, RoadsidePostClearance, RoadsideSpot::Kind::Post,
                                   static_cast<std::uint32_t>(i)));
            nextPost = s.distance + RoadsidePostSpacing;
        }
        if (std::fabs(s.curvature) * RoadsideCrowdRadius > 1.0f && s.distance >= nextCrowd) {
            // On the outside of the turn, where the riders come at them.
            const int outside = s.curvature > 0.0f ? -1 : 1;
            spots.push_back(At(track, s, outside, RoadsideCrowdClearance, RoadsideSpot::Kind::Spectator,
                               static_cast<std::uint32_t>(i * 2654435761u)));
            nextCrowd = s.distance + RoadsideCrowdSpacing;
        }
    }
    return spots;
}
