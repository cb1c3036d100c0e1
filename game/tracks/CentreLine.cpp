/*
 * Turns the control points of a track into dense samples and answers queries by distance along
 * them. The constructor works in a fixed order: it samples the curve, measures its length, rotates
 * the samples so that the start line comes first, and then fills the curvature table by calling
 * At. At is the base of the position, direction and frame queries, while the curvature queries
 * read the table. Nothing changes after construction.
 */
#include "game/tracks/CentreLine.h"

#include "game/tracks/TrackError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float DenseStep = 0.5f; // metres between dense samples
constexpr float Deg = 3.14159265358979f / 180.0f;

// Eases from 0 to 1 with zero slope at both ends, so widths and banking change gently.
float Ease(float u) {
    return u * u * (3 - 2 * u);
}

// Gives a at ta and b at tb, and extrapolates outside that range, which the curve below needs:
// with ta = 0, tb = 2 and t = 3 the result is -0.5 a + 1.5 b. ta and tb must differ.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float ta, float tb, float t) {
    return (tb - t) / (tb - ta) * a + (t - ta) / (tb - ta) * b;
}

} // namespace

CentreLine::CentreLine(const TrackDef& def) {
    const std::size_t n = def.points.size();
    if (n < 4)
        throw TrackError(def.source + ": points: must hold at least 4 entries");
    auto pos = [&](std::size_t i) {
        const TrackControlPoint& p = def.points[i % n];
        return glm::vec3(p.x, p.y, p.z);
    };
    // The index wraps, so the closing pair (last point, first point) is tested too. The minimum
    // distance also keeps the knots t0 to t3 below apart, so Lerp never divides by zero.
    for (std::size_t i = 0; i < n; ++i) {
        if (glm::distance(pos(i), pos(i + 1)) < 0.5f)
            throw TrackError(def.source + ": points[" + std::to_string((i + 1) % n) +
                             "]: closer than 0.5 m to points[" + std::to_string(i) + "]");
    }

    // Centripetal Catmull-Rom, segment by segment (Barry and Goldman's pyramid).
    float s = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from running below zero at i = 0.
        const glm::vec3 p0 = pos(i + n - 1), p1 = pos(i), p2 = pos(i + 1), p3 = pos(i + 2);
        const float t0 = 0;
        // Knots are spaced by the square root of the chord: a 4 m chord gives an interval of 2, a
        // 9 m chord one of 3.
        const float t1 = t0 + std::sqrt(glm::distance(p0, p1));
        const float t2 = t1 + std::sqrt(glm::distance(p1, p2));
        const float t3 = t2 + std::sqrt(glm::distance(p2, p3));
        // The factor 1.2 allows for a curve longer than its chord. An 11 m chord gives 26.4, so 27
        // steps of about 0.41 m.
        const int steps = std::max(4, static_cast<int>(std::ceil(glm::distance(p1, p2) / DenseStep * 1.2f)));
        const TrackControlPoint& a = def.points[i];
        const TrackControlPoint& b = def.points[(i + 1) % n];
        for (int k = 0; k < steps; ++k) {
            // u stays below 1, because the end of this segment is the first sample of the next and
            // would otherwise be stored twice.
            const float u = static_cast<float>(k) / static_cast<float>(steps);
            const float t = t1 + (t2 - t1) * u;
            const glm::vec3 a1 = Lerp(p0, p1, t0, t1, t), a2 = Lerp(p1, p2, t1, t2, t),
                            a3 = Lerp(p2, p3, t2, t3, t);
            const glm::vec3 b1 = Lerp(a1, a2, t0, t2, t), b2 = Lerp(a2, a3, t1, t3, t);
            const glm::vec3 c = Lerp(b1, b2, t1, t2, t);
            if (!m_pos.empty())
                s += glm::distance(m_pos.back(), c);
            m_pos.push_back(c);
            m_dist.push_back(s);
            m_width.push_back(a.width + (b.width - a.width) * Ease(u));
            m_bank.push_back(a.bank + (b.bank - a.bank) * Ease(u));
        }
    }
    // Includes the gap from the last sample back to the first, so the length is greater than the
    // last stored distance.
    m_length = s + glm::distance(m_pos.back(), m_pos.front());

    // Re-base the distances on the start/finish line.
    if (def.startAt >= m_length)
        throw TrackError(def.source + ": start: " + std::to_string(static_cast<int>(def.startAt)) +
                         " m is beyond the end of the line (" + std::to_string(static_cast<int>(m_length)) +
                         " m)");
    // The start line moves to the first sample at or after startAt. When startAt lies in the
    // closing gap there is no such sample, and the order stays as it is.
    const auto first = static_cast<std::size_t>(std::lower_bound(m_dist.begin(), m_dist.end(), def.startAt) -
                                                m_dist.begin());
    if (first > 0 && first < m_pos.size()) {
        const float offset = m_dist[first];
        std::rotate(m_pos.begin(), m_pos.begin() + static_cast<long>(first), m_pos.end());
        std::rotate(m_width.begin(), m_width.begin() + static_cast<long>(first), m_width.end());
        std::rotate(m_bank.begin(), m_bank.begin() + static_cast<long>(first), m_bank.end());
        std::rotate(m_dist.begin(), m_dist.begin() + static_cast<long>(first), m_dist.end());
        // Leaves the distances ascending from 0, as the binary search in At requires. With a
        // length of 100 and an offset of 30, 30 becomes 0 and 29.5 becomes 99.5.
        for (float& d : m_dist)
            d = d >= offset ? d - offset : d + m_length - offset;
    }

    // Rounded up so that a last partial metre has an entry: a length of 1000.4 gives 1001 entries,
    // indices 0 to 1000.
    const int metres = static_cast<int>(std::ceil(m_length));
    m_curv.resize(static_cast<std::size_t>(metres));
    for (int m = 0; m < metres; ++m) {
        const float d = static_cast<float>(m);
        const glm::vec3 a = At(d - 3).position, b = At(d).position, c = At(d + 3).position;
        glm::vec2 f1(b.x - a.x, b.z - a.z), f2(c.x - b.x, c.z - b.z);
        const float l1 = glm::length(f1), l2 = glm::length(f2);
        if (l1 < 1e-4f || l2 < 1e-4f)
            continue;
        f1 /= l1;
        f2 /= l2;
        // The signed angle between the two headings. Going from +Z, (0, 1), to +X, (1, 0), gives
        // +90 degrees, a right turn. Divided by the mean chord it becomes curvature: 0.1 rad over
        // 3 m is about 0.033, a radius of 30 m.
        const float angle = std::atan2(f1.y * f2.x - f1.x * f2.y, glm::dot(f1, f2));
        m_curv[static_cast<std::size_t>(m)] = angle / (0.5f * (l1 + l2));
    }
}

float CentreLine::Wrap(float distance) const {
    float d = std::fmod(distance, m_length);
    // fmod keeps the sign of its first argument: on a 100 m line, -3 stays -3 and becomes 97 here.
    if (d < 0)
        d += m_length;
    return d;
}

CentreLine::Point CentreLine::At(float distance) const {
    const float d = Wrap(distance);
    const std::size_t count = m_pos.size();
    // Finds the first sample beyond d, so the one before it starts the segment that holds d. After
    // the last sample j wraps to 0, and the segment ends at m_length instead of at the first
    // sample's distance of 0.
    auto it = std::upper_bound(m_dist.begin(), m_dist.end(), d);
    std::size_t i = it == m_dist.begin() ? 0 : static_cast<std::size_t>(it - m_dist.begin()) - 1;
    const std::size_t j = (i + 1) % count;
    const float d0 = m_dist[i];
    const float d1 = j == 0 ? m_length : m_dist[j];
    const float u = d1 > d0 ? std::clamp((d - d0) / (d1 - d0), 0.0f, 1.0f) : 0.0f;
    Point p;
    p.position = m_pos[i] + (m_pos[j] - m_pos[i]) * u;
    p.width = m_width[i] + (m_width[j] - m_width[i]) * u;
    p.bank = m_bank[i] + (m_bank[j] - m_bank[i]) * u;
    return p;
}

// Uses the chord between the points 0.75 m behind and ahead, which smooths over the corners
// between dense samples.
glm::vec3 CentreLine::Forward(float distance) const {
    const glm::vec3 d = At(distance + 0.75f).position - At(distance - 0.75f).position;
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : glm::vec3(0, 0, 1);
}

float CentreLine::Curvature(float distance) const {
    if (m_curv.empty())
        return 0;
    // The modulo covers a wrapped distance that rounds up to exactly m_length, which would index
    // one past the end when the length is a whole number.
    const auto m = static_cast<std::size_t>(std::floor(Wrap(distance))) % m_curv.size();
    return m_curv[m];
}

float CentreLine::SharpestCurvature(float from, float to) const {
    float best = 0;
    // Returns 0 when to is less than from. Of equally sharp points the first is kept, and a range
    // past the end of the line wraps through Curvature.
    for (float d = from; d <= to; d += 1.0f) {
        const float k = Curvature(d);
        if (std::fabs(k) > std::fabs(best))
            best = k;
    }
    return best;
}

float CentreLine::MaxCurvature(float from, float to) const {
    return std::fabs(SharpestCurvature(from, to));
}

void CentreLine::Frame(float distance, glm::vec3& forward, glm::vec3& right, glm::vec3& up) const {
    forward = Forward(distance);
    const glm::vec3 worldUp(0, 1, 0);
    glm::vec3 flatRight = glm::cross(worldUp, forward);
    const float l = glm::length(flatRight);
    flatRight = l > 1e-6f ? flatRight / l : glm::vec3(1, 0, 0);
    const glm::vec3 up0 = glm::normalize(glm::cross(forward, flatRight));
    const float bank = At(distance).bank * Deg;
    // Tilts the level right vector about the direction of travel. On a flat road a bank of 10
    // degrees gives right.y = -0.17, so the right edge drops; up is then rebuilt from the tilted
    // vector.
    right = std::cos(bank) * flatRight - std::sin(bank) * up0;
    up = glm::normalize(glm::cross(forward, right));
}
