// The track path of a race scene: the waypoints in driving order (children of this object),
// the lap checkpoints, the start grid and the corridor sizes the segment lookup uses. It is
// the only knowledge of the track the race logic has. All lengths in metres.
//
// Lifecycle: Awake sets Me and every waypoint's DesSpeed from its light class (the four
// light speeds of CommonDB); Start appends the first waypoint once more, so the list of n
// authored waypoints holds n + 1 entries and the last segment closes the loop.
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class CheckPoint; // the lap trigger component of the race (game/ride)
class StartPositions;
class TrackCorridor;
class Waypoint;

class PathAI : public engine::ComponentT<PathAI> {
public:
    static inline PathAI* Me = nullptr; // the path of the loaded race scene

    bool ShowGizmos = false; // editor markers of the checkpoints
    std::string ArrowMesh;   // editor marker mesh (name only)
    // Grid spacing: x the sideways offset of every second slot, y the depth of the whole grid
    // along the grid's Z axis (negative: the later slots lie behind the first).
    glm::vec2 StartPosHW{0, 0};
    int StartPosCount = 6; // number of grid slots
    StartPositions* StartPosition = nullptr;
    // Width of the corridor: a point counts as on a segment only within half of it from the
    // segment's line (measured in the horizontal plane).
    float PathWidth = 10;
    std::vector<CheckPoint*> CheckPoints; // lap checkpoints in order; filled by the race set-up
    bool ShowWay = false;
    float DesWayLength = 30;
    bool ShowWaypointIndices = false;
    float MinDistToWaypoin = 1;       // radius around a waypoint that counts as being at it
    float WaypointWidth = 10;         // half-width of the lane fan at each waypoint
    int WaypointPositionCnt = 5;      // number of lanes (at least 2)
    std::vector<Waypoint*> Waypoints; // driving order; after Start the first one repeated at the end
    float TotalMilage = 0;            // length of the path, metres (data, not computed here)
    // The baked road around the path (none for paths built by hand in tests).
    std::shared_ptr<const TrackCorridor> Corridor;

    // Finds the segment (i, i + 1) that contains motoPos and writes its waypoints to cur and
    // nxt: first any waypoint within MinDistToWaypoin (3D), then the first segment whose
    // perpendicular band and corridor (horizontal plane) hold the point. Writes nothing and
    // logs "No WayPoint Detected" when no segment matches. Segments with |dx| < 0.01 log
    // "DX Must Not be near zero" and are still tested.
    void NextWaypoint(const glm::vec3& motoPos, Waypoint*& cur, Waypoint*& nxt) const;
    // The same lookup without the log: false (and nothing written) when no segment matches.
    // For callers that ask again and again and keep the last segment meanwhile.
    bool FindSegment(const glm::vec3& motoPos, Waypoint*& cur, Waypoint*& nxt) const;
    // The waypoint closest to motoPos (the first of equally near ones); nullptr when the list is
    // empty or every waypoint is farther than 10,000,000 squared metres.
    Waypoint* NearestWaypoint(const glm::vec3& motoPos) const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
