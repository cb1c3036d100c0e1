// The smoothed centre line of a track: a closed centripetal Catmull-Rom curve through the
// control points (no cusps or loops between close points), with width and banking eased
// between the points. Queried by distance along the line from the start/finish line.
// Metres and degrees.
#pragma once

#include "game/tracks/TrackDef.h"

#include <glm/glm.hpp>

#include <vector>

class CentreLine {
public:
    // Throws TrackError for control points closer than 0.5 m to their neighbour or a start
    // beyond the end of the line.
    explicit CentreLine(const TrackDef& def);

    float length() const { return m_length; }

    struct Point {
        glm::vec3 position{0};
        float width = 0;
        float bank = 0;
    };
    // `distance` wraps around the loop (any value, also negative).
    Point At(float distance) const;
    // Unit tangent in 3D, direction of travel.
    glm::vec3 Forward(float distance) const;
    // Signed horizontal curvature (1/metres; positive turns right), over +-3 m.
    float Curvature(float distance) const;
    // Largest |curvature| over [from, to] (sampled every metre).
    float MaxCurvature(float from, float to) const;
    // Signed curvature of the sharpest point over [from, to].
    float SharpestCurvature(float from, float to) const;

    // The banked frame of the road at `distance`: forward, right and up, all unit length.
    void Frame(float distance, glm::vec3& forward, glm::vec3& right, glm::vec3& up) const;

private:
    float Wrap(float distance) const;

    std::vector<glm::vec3> m_pos; // dense samples about every 0.5 m, from the start line
    std::vector<float> m_width, m_bank, m_dist;
    std::vector<float> m_curv; // curvature at every metre, index = floor(distance)
    float m_length = 0;
};
