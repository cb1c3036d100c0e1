// Content checks of a baked track, as `motocircuit track check` reports them: the segment
// lookup can tell the parts of the line apart, checkpoints and grid slots lie on the road,
// the road does not fold over itself, the length is in range.
#pragma once

#include "game/tracks/BakedTrack.h"

#include <string>
#include <vector>

struct TrackProblem {
    std::string code;    // "ambiguous_segments", "checkpoint_off_road", "grid_slot_off_road",
                         // "too_few_grid_slots", "length_out_of_range", "road_folds", "bridge",
                         // "steep", "dx_near_zero", "too_few_waypoints"
    std::string message; // one line for people, with the place along the line
    bool error = true;   // false: a warning, the track still counts as good
};

struct TrackCheckReport {
    std::vector<TrackProblem> problems;
    bool ok() const; // no errors
};

struct TrackCheckLimits {
    float minLength = 1500, maxLength = 6000; // metres
    int minGridSlots = 20;
    float maxGrade = 0.15f; // rise over run; steeper is a warning
};

TrackCheckReport CheckTrack(const BakedTrack& track, const TrackCheckLimits& limits = {});

// Is the point within the tarmac of the track (horizontal distance to the centre line below
// half the width, height within 1.5 m of the road)?
bool IsOnRoad(const BakedTrack& track, const glm::vec3& point);
