// Notices a race bike that needs putting back on the track: below the road, outside the
// corridor, off the tarmac for a while, riding the wrong way for a while or (when asked)
// standing still for a while. Fed the bike's place on the baked road every few physics
// steps; pure arithmetic, so each rule is testable on its own. Seconds, km/h, metres.
#pragma once

#include "game/tracks/TrackCorridor.h"

#include <glm/glm.hpp>

class RecoveryWatch {
public:
    enum class Cause { None, Below, Outside, OffRoad, WrongWay, Still };

    float OffRoadSeconds = 2.0f;  // beyond the tarmac and its verge (on the run-off)
    float WrongWaySeconds = 3.0f; // moving against the direction of travel
    float BelowDepth = 1.5f;      // metres under the road surface that count as fallen
    float OutsideMargin = 0.5f;   // metres beyond the run-off's outer edge
    float RoadMargin = 0.5f;      // metres of run-off still counted as road

    // `still` seconds standing below 2 km/h before recovery; 0 leaves standing still alone.
    Cause Update(const TrackCorridor::Place& place, const glm::vec3& velocity, const glm::vec3& forward,
                 float speedKMH, float delTime, float still);
    void Reset();

    float offRoad() const { return m_offRoad; }
    float wrongWay() const { return m_wrongWay; }

private:
    float m_offRoad = 0, m_wrongWay = 0, m_still = 0;
};

const char* ToString(RecoveryWatch::Cause cause);
