// Where the small roadside things stand that stream past a rider and tell the speed: marker
// posts on both sides every few metres, and knots of spectators on the outside of the corners.
// All placed from the baked track alone (the same track, the same spots), just beyond the
// outer edge on each side: past the wall where there is one, past the run-off otherwise.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

struct BakedTrack;

struct RoadsideSpot {
    enum class Kind { Post, Spectator };
    Kind kind = Kind::Post;
    glm::vec3 position{0}; // foot, on the ground beside the road
    float yaw = 0;         // degrees about +Y; faces the road
    std::uint32_t seed = 0;
};

constexpr float RoadsidePostSpacing = 20.0f;   // metres along the line, each side
constexpr float RoadsidePostClearance = 0.6f;  // metres beyond the outer edge
constexpr float RoadsideCrowdClearance = 2.0f; // metres beyond the outer edge
constexpr float RoadsideCrowdRadius = 160.0f;  // corners tighter than this get spectators
constexpr float RoadsideCrowdSpacing = 45.0f;  // metres between two knots of spectators

std::vector<RoadsideSpot> RoadsideSpots(const BakedTrack& track);
