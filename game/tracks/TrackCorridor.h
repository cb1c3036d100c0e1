// Where a point lies relative to a baked track: the nearest sample of the centre line, the
// point's offset across the road (positive to the right) and its height above the road's
// banked surface there, and the limits of the corridor at that sample: the tarmac's half
// width, the outer edge of the run-off on each side and whether a barrier stands there.
// The race uses it to keep bikes inside the barriers and to notice a bike that has left the
// road, fallen below it or turned round. Metres.
#pragma once

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <vector>

struct BakedTrack;

class TrackCorridor {
public:
    explicit TrackCorridor(std::shared_ptr<const BakedTrack> track);

    struct Place {
        int sample = -1;            // index into the centre line; -1 on an empty track
        glm::vec3 centre{0};        // the centre line there, on the road surface
        glm::vec3 forward{0, 0, 1}; // direction of travel
        glm::vec3 right{1, 0, 0};
        glm::vec3 up{0, 1, 0};
        float distance = 0;                  // along the line, metres from the start line
        float lateral = 0;                   // across the road, positive right of the centre line
        float height = 0;                    // above the banked surface (negative below it)
        float halfRoad = 0;                  // half the tarmac's width
        float leftVerge = 0, rightVerge = 0; // outer edges of the verges, as positive offsets
        float leftEdge = 0, rightEdge = 0;   // outer edges of the run-off, as positive offsets
        bool leftBarrier = false, rightBarrier = false;
        // Offset of the road side face of the wall on the point's side (or of the run-off's
        // edge without one), as a positive number.
        float EdgeOnSide() const { return lateral < 0 ? leftEdge : rightEdge; }
        bool BarrierOnSide() const { return lateral < 0 ? leftBarrier : rightBarrier; }
        // On the tarmac or its verge (the kerbs a bike may use), within `margin` more.
        bool OnRoad(float margin) const {
            return std::abs(lateral) <= (lateral < 0 ? leftVerge : rightVerge) + margin;
        }
    };

    // The place of `point`. `hint` is a sample found before (-1: none): the search then
    // walks from there, which is cheap for a bike that moved a little since, and falls back
    // to a search of every sample when the walk lands far from the point.
    Place Locate(const glm::vec3& point, int hint = -1) const;

    const BakedTrack& track() const { return *m_track; }

private:
    Place At(int sample, const glm::vec3& point) const;
    float HorizontalDistance2(int sample, const glm::vec3& point) const;

    std::shared_ptr<const BakedTrack> m_track;
};
