/*
 * Finds the centre line sample nearest to a point and describes the point in that sample's frame.
 * Locate chooses the sample, by a walk from the hint or a full scan, and At fills the Place from
 * it. No result is remembered here, so a caller passes the last Place::sample back as the next
 * hint.
 */
#include "game/tracks/TrackCorridor.h"

#include "game/tracks/BakedTrack.h"

#include <cmath>
#include <utility>

namespace {

// Beyond this horizontal distance from the hinted sample the walk is not trusted.
constexpr float kWalkTrust = 30.0f;

} // namespace

TrackCorridor::TrackCorridor(std::shared_ptr<const BakedTrack> track) : m_track(std::move(track)) {}

// Squared distance with height differences halved: 4 m of height counts like 2 m sideways, which
// still separates stacked stretches of road.
float TrackCorridor::HorizontalDistance2(int sample, const glm::vec3& point) const {
    const glm::vec3 d = point - m_track->centreLine[static_cast<std::size_t>(sample)].position;
    return d.x * d.x + d.z * d.z + 0.25f * d.y * d.y;
}

TrackCorridor::Place TrackCorridor::Locate(const glm::vec3& point, int hint) const {
    const int n = static_cast<int>(m_track->centreLine.size());
    if (n == 0)
        return Place{};
    int best = -1;
    if (hint >= 0 && hint < n) {
        // Walk downhill in distance from the hint, both ways round the loop.
        best = hint;
        float bestD = HorizontalDistance2(best, point);
        for (int dir : {1, -1}) {
            for (;;) {
                // Adding n keeps the remainder from going negative: stepping back from sample 0
                // gives n - 1.
                const int next = (best + dir + n) % n;
                const float d = HorizontalDistance2(next, point);
                if (d >= bestD)
                    break;
                best = next;
                bestD = d;
            }
        }
        // The walk can stop at a local minimum, so a far result is dropped and every sample is
        // searched.
        if (bestD > kWalkTrust * kWalkTrust)
            best = -1;
    }
    if (best < 0) {
        float bestD = 0;
        for (int i = 0; i < n; ++i) {
            const float d = HorizontalDistance2(i, point);
            if (best < 0 || d < bestD) {
                best = i;
                bestD = d;
            }
        }
    }
    return At(best, point);
}

TrackCorridor::Place TrackCorridor::At(int sample, const glm::vec3& point) const {
    const TrackSample& s = m_track->centreLine[static_cast<std::size_t>(sample)];
    Place p;
    p.sample = sample;
    p.centre = s.position;
    p.forward = s.forward;
    p.right = s.right;
    p.up = s.up;
    p.distance = s.distance;
    const glm::vec3 d = point - s.position;
    p.lateral = glm::dot(d, s.right);
    p.height = glm::dot(d, s.up);
    p.halfRoad = s.width * 0.5f;
    const BakedTrack& t = *m_track;
    p.leftVerge = p.halfRoad + t.left.verge;
    p.rightVerge = p.halfRoad + t.right.verge;
    // A 10 m road with a 1 m verge and 3 m run-off gives 5, 6 and 9 m for half road, verge and
    // edge.
    p.leftEdge = p.halfRoad + t.left.verge + t.left.runoff;
    p.rightEdge = p.halfRoad + t.right.verge + t.right.runoff;
    p.leftBarrier = t.left.barrier;
    p.rightBarrier = t.right.barrier;
    return p;
}
