/*
 * Checks a baked track and gathers everything it finds into one report instead of stopping at the
 * first problem. CheckTrack goes through the length, waypoint path, centre line, checkpoints and
 * grid slots in turn, and each finding carries a code, a message and an error or warning flag.
 * Closeness is measured on the ground plane (x and z), with height compared separately. IsOnRoad
 * is the shared test for checkpoints and grid slots, and ok() afterwards reads only the flags.
 */
#include "game/tracks/TrackCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string Metres(float d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f m", static_cast<double>(d));
    return buffer;
}
std::string Decimal(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

// Horizontal distance between segments ab and cd, with the parameters of the closest points.
float SegmentDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float& s, float& t) {
    const glm::vec2 u = b - a, v = d - c, w = a - c;
    const float uu = glm::dot(u, u), vv = glm::dot(v, v), uv = glm::dot(u, v), uw = glm::dot(u, w),
                vw = glm::dot(v, w);
    // den is zero when the segments are parallel or one of them is a single point. s then starts
    // at 0, and the next two steps still slide both points to a closest pair.
    const float den = uu * vv - uv * uv;
    s = den > 1e-9f ? std::clamp((uv * vw - vv * uw) / den, 0.0f, 1.0f) : 0.0f;
    t = vv > 1e-9f ? std::clamp((uv * s + vw) / vv, 0.0f, 1.0f) : 0.0f;
    // s is solved again because clamping t may have moved the point on cd, which can change the
    // closest point on ab.
    s = uu > 1e-9f ? std::clamp((uv * t - uw) / uu, 0.0f, 1.0f) : 0.0f;
    return glm::length(a + u * s - (c + v * t));
}

glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}

// Distance along a closed loop between two distances.
float LoopGap(float a, float b, float length) {
    // Both distances must lie within one lap. On a 3000 m loop, 100 and 2950 differ by 2850, but
    // the way over the start line is 150, so 150 is returned.
    const float d = std::fabs(a - b);
    return std::min(d, length - d);
}

} // namespace

bool TrackCheckReport::ok() const {
    // Warnings do not count, so a report holding only "bridge" or "steep" entries is still ok, as
    // is an empty one.
    return std::none_of(problems.begin(), problems.end(), [](const TrackProblem& p) { return p.error; });
}

// Finds the point of the closed centre line nearest in plan, then compares the distance with half
// the road width there and the height with the road height there. The height allowance grows with
// the distance: 4 m from the centre it is 1.5 + 4 * 0.27 = 2.58 m.
bool IsOnRoad(const BakedTrack& track, const glm::vec3& point) {
    const std::size_t n = track.centreLine.size();
    if (n < 2)
        return false;
    float best = 1e30f, halfWidth = 0, height = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSample& a = track.centreLine[i];
        const TrackSample& b = track.centreLine[(i + 1) % n];
        const glm::vec2 ab = Flat(b.position) - Flat(a.position);
        const float len2 = glm::dot(ab, ab);
        const float u =
            len2 > 1e-9f ? std::clamp(glm::dot(Flat(point) - Flat(a.position), ab) / len2, 0.0f, 1.0f) : 0;
        const glm::vec3 c = a.position + (b.position - a.position) * u;
        const float dist = glm::length(Flat(point) - Flat(c));
        if (dist < best) {
            best = dist;
            // Width is interpolated at the same u as the position: halfway between samples 8 m and
            // 12 m wide the road is 10 m wide, so the half width is 5 m.
            halfWidth = (a.width + (b.width - a.width) * u) * 0.5f;
            height = c.y;
        }
    }
    // The banked surface rises or falls across the road: allow for it in the height.
    return best <= halfWidth && std::fabs(point.y - height) <= 1.5f + best * 0.27f;
}

TrackCheckReport CheckTrack(const BakedTrack& track, const TrackCheckLimits& limits) {
    TrackCheckReport report;
    // Entries are errors unless the caller passes false.
    auto add = [&](std::string code, std::string message, bool error = true) {
        report.problems.push_back({std::move(code), std::move(message), error});
    };

    if (track.length < limits.minLength || track.length > limits.maxLength)
        add("length_out_of_range", "the line is " + Metres(track.length) + " long, outside " +
                                       Metres(limits.minLength) + " to " + Metres(limits.maxLength));

    // Segments of the path that the lookup would confuse: corridors of parts of the line that
    // are far apart along it but close on the ground.
    const auto& wp = track.waypoints;
    const std::size_t n = wp.size();
    if (n < 3)
        add("too_few_waypoints", "the path has " + std::to_string(n) + " waypoints; at least 3 are needed");
    const float corridor = track.PathWidth;
    int ambiguous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const BakedWaypoint& a = wp[i];
        const BakedWaypoint& b = wp[(i + 1) % n];
        if (std::fabs(b.position.x - a.position.x) < 0.01f)
            add("dx_near_zero", "the segment from waypoint " + std::to_string(i) + " (" + Metres(a.distance) +
                                    ") runs along the Z axis; the lookup cannot use it");
        // Starting at i + 2 visits each pair once and leaves out the next segment, which shares a
        // waypoint with this one. The test below leaves out the other neighbour, where the last
        // segment closes the loop onto segment 0.
        for (std::size_t j = i + 2; j < n; ++j) {
            if ((j + 1) % n == i)
                continue;
            const BakedWaypoint& c = wp[j];
            const BakedWaypoint& d = wp[(j + 1) % n];
            const float segLen =
                glm::distance(a.position, b.position) + glm::distance(c.position, d.position);
            // Segments near each other along the line are naturally close on the ground, so they
            // are not compared. With a 15 m corridor and two 20 m segments, starts less than 2 *
            // 15 + 40 = 70 m apart are skipped.
            if (LoopGap(a.distance, c.distance, track.length) < 2 * corridor + segLen)
                continue;
            float s, u;
            const float gap =
                SegmentDistance(Flat(a.position), Flat(b.position), Flat(c.position), Flat(d.position), s, u);
            if (gap >= corridor)
                continue;
            const float h1 = a.position.y + (b.position.y - a.position.y) * s;
            const float h2 = c.position.y + (d.position.y - c.position.y) * u;
            // The fmod keeps the segment length right where the loop closes: from 2980 to 0 on a
            // 3000 m track it gives 20, not -2980.
            const float at1 =
                a.distance + (std::fmod(b.distance - a.distance + track.length, track.length)) * s;
            const float at2 =
                c.distance + (std::fmod(d.distance - c.distance + track.length, track.length)) * u;
            // More than 5 m of height between the lines makes the place a warning and keeps it out
            // of the ambiguous count.
            if (std::fabs(h1 - h2) > 5) {
                add("bridge",
                    "the line at " + Metres(at1) + " passes " + Decimal(std::fabs(h1 - h2)) +
                        " m over or under the line at " + Metres(at2) +
                        "; the segment lookup ignores height, so bikes there may be placed on the other one",
                    false);
            } else if (++ambiguous <= 20) {
                add("ambiguous_segments", "the line at " + Metres(at1) + " and at " + Metres(at2) + " are " +
                                              Decimal(gap) + " m apart, less than the " + Decimal(corridor) +
                                              " m corridor: the segment lookup cannot tell them apart");
            }
        }
    }
    // Counting went on after the 20th message, so 27 places give 20 entries and one saying 7 more.
    if (ambiguous > 20)
        add("ambiguous_segments",
            std::to_string(ambiguous - 20) + " more places where segments are too close");

    // The road and its sides must not fold over on the inside of a corner.
    int folds = 0;
    for (const TrackSample& s : track.centreLine) {
        if (std::fabs(s.curvature) < 1e-6f)
            continue;
        // Positive curvature is taken as a right-hand bend, so the right side is the inner one.
        const TrackSideDef& inner = s.curvature > 0 ? track.right : track.left;
        // A 10 m road with 1 m verge, 3 m run-off and a 0.6 m barrier reaches 5 + 1 + 3 + 0.6 =
        // 9.6 m inwards. Curvature 0.1 (radius 10 m) passes, while 0.11 (about 9.1 m) is reported.
        const float extent =
            s.width * 0.5f + inner.verge + inner.runoff + (inner.barrier ? track.barrierThickness : 0);
        const float radius = 1 / std::fabs(s.curvature);
        if (radius < extent && ++folds <= 5)
            add("road_folds", "at " + Metres(s.distance) + " the corner radius " + Decimal(radius) +
                                  " m is smaller than the " + Decimal(extent) +
                                  " m from the centre to the inner edge");
    }

    // Grades.
    const std::size_t m = track.centreLine.size();
    float steepest = 0, steepAt = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const TrackSample& a = track.centreLine[i];
        const TrackSample& b = track.centreLine[(i + 1) % m];
        const float run = glm::length(Flat(b.position) - Flat(a.position));
        // Samples almost on top of each other would turn a tiny height step into a huge grade.
        if (run < 0.5f)
            continue;
        const float grade = std::fabs(b.position.y - a.position.y) / run;
        if (grade > steepest) {
            steepest = grade;
            steepAt = a.distance;
        }
    }
    // One warning covers the whole track, naming the steepest place: 4 m of height over a 20 m run
    // reads as 20.0 %.
    if (steepest > limits.maxGrade)
        add("steep", "the road climbs or falls " + Decimal(steepest * 100) + " % at " + Metres(steepAt),
            false);

    for (const BakedCheckpoint& c : track.checkpoints) {
        // Lowers the test point by half the box height less 0.5 m, since IsOnRoad compares
        // heights: a 4 m tall checkpoint is tested 1.5 m below its position.
        const glm::vec3 ground = c.position - glm::vec3(0, c.size.y * 0.5f - 0.5f, 0);
        if (!IsOnRoad(track, ground))
            add("checkpoint_off_road", "checkpoint " + std::to_string(c.index) + " at " + Metres(c.distance) +
                                           " is not on the road");
    }

    const int slots = static_cast<int>(track.grid.slots.size());
    int onRoad = 0;
    for (int j = 0; j < slots; ++j) {
        if (IsOnRoad(track, track.grid.slots[static_cast<std::size_t>(j)]))
            ++onRoad;
        else
            add("grid_slot_off_road", "grid slot " + std::to_string(j) + " is not on the road");
    }
    // Slots off the road do not count here, so with 20 slots and 20 needed, one bad slot gives two
    // errors.
    if (onRoad < limits.minGridSlots)
        add("too_few_grid_slots", std::to_string(onRoad) + " grid slots on the road, at least " +
                                      std::to_string(limits.minGridSlots) + " are needed");
    return report;
}
