#include "game/tracks/TrackBaker.h"

#include "game/tracks/CentreLine.h"
#include "game/tracks/RadarPainter.h"
#include "game/tracks/TrackError.h"
#include "game/tracks/TrackLayers.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float MinMeshStep = 1.0f, MaxMeshStep = 5.0f; // metres between cross-sections
constexpr float MeshTurnPerStep = 0.07f;                // radians of heading per cross-section
constexpr float WaypointTurnPerStep = 0.45f;            // radians of heading per waypoint segment
constexpr float MinWaypointStep = 4.0f;                 // metres
// The reach of a waypoint (PathAI.MinDistToWaypoin): a bike this close to its next waypoint
// already steers for the one after. The segment lookup runs only every tenth physics step,
// so a bike at speed covers several metres between lookups; with a reach of a metre it would
// run past its lane point before the lookup moves it on, and the heading towards a point
// just behind it swings round and throws the steering. The reach is as long as MaxReach
// (about one lookup interval at 200 km/h) but never so long that a bike could be taken for
// near a waypoint it has already left behind, or one further along that is not its next.
constexpr float MaxReach = 12.0f;
constexpr float ReachClearance = 0.9f; // share of the nearest wrong waypoint's distance
// The first waypoint sits this far past the start line, so that a bike that steers early
// for the second waypoint has already crossed the line: the race order adds the lap being
// finished only while the start waypoint is a bike's next one and the line is still ahead.
constexpr float FirstWaypointPastStart = MaxReach + 2.0f;
constexpr float MinAxisDelta = 0.05f; // metres: waypoint segments never run exactly along an axis

// Corner radii (metres) below which the computer riders need the slower light classes; from
// the light speeds (85 / 135 / 190 km/h) at about 1.2 g of cornering.
constexpr float RedRadius = 120, OrangeRadius = 240, YellowRadius = 500;
// How the classes are laid out ahead of a corner: a rider is assumed to brake at BrakingDecel
// (m/s², below what the brakes give, to leave room for the computer riders' weaving and
// reaction), to be down to the corner's speed BrakeMargin metres before the corner, and to
// see a corner from CornerLeadIn metres behind the waypoint on (a waypoint inside a corner
// keeps its class). Green, which the riders take for no limit at all, is given only where a
// bike at GreenApproachKmh (about the fastest top speed) could still slow down in time.
constexpr float BrakingDecel = 6.0f, BrakeMargin = 25.0f, CornerLeadIn = 5.0f, ApproachLook = 800.0f;
constexpr float GreenApproachKmh = 300.0f;
// Signs: sharp below SharpRadius, mild below MildRadius, shown from SignLead metres before.
constexpr float SharpRadius = 90, MildRadius = 250, SignLead = 100;

glm::quat FrameRotation(const glm::vec3& forward, const glm::vec3& right, const glm::vec3& up) {
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

glm::quat LookRotation(const glm::vec3& forwardIn) {
    const glm::vec3 forward = glm::normalize(forwardIn);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    right = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    return FrameRotation(forward, right, glm::cross(forward, right));
}

std::string Metres(float d) {
    return std::to_string(static_cast<int>(std::lround(d))) + " m";
}

[[noreturn]] void Fail(const TrackDef& def, const std::string& field, const std::string& what) {
    throw TrackError(def.source + ": " + field + ": " + what);
}

void CheckDistance(const TrackDef& def, const std::string& field, float d, float length) {
    if (d >= length)
        Fail(def, field, Metres(d) + " is beyond the end of the line (" + Metres(length) + ")");
}

bool InZone(float d, const TrackLightZone& z) {
    return z.from <= z.to ? (d >= z.from && d <= z.to) : (d >= z.from || d <= z.to);
}

// Cross-section offsets to the right of the centre (negative: left), metres.
struct Section {
    glm::vec3 centre, right, up;
    float halfWidth;
};

void AddStrip(TrackMesh& mesh, const std::vector<Section>& sections, float innerExtra, float outerExtra,
              int side, float drop) {
    // side +1: right of the road, -1: left. The strip runs from halfWidth + innerExtra to
    // halfWidth + outerExtra on that side.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Section& s : sections) {
        const float a = s.halfWidth + innerExtra, b = s.halfWidth + outerExtra;
        const glm::vec3 down = -s.up * drop;
        mesh.vertices.push_back(s.centre + s.right * (a * static_cast<float>(side)) + down);
        mesh.vertices.push_back(s.centre + s.right * (b * static_cast<float>(side)) + down);
    }
    const auto n = static_cast<std::uint32_t>(sections.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        const std::uint32_t ia = base + 2 * i, ib = base + 2 * i + 1, ja = base + 2 * j,
                            jb = base + 2 * j + 1;
        // Keep the winding counter-clockwise seen from above on both sides.
        if (side > 0) {
            mesh.indices.insert(mesh.indices.end(), {ia, ib, jb, ia, jb, ja});
        } else {
            mesh.indices.insert(mesh.indices.end(), {ib, ia, ja, ib, ja, jb});
        }
    }
}

void AddWall(TrackMesh& mesh, const std::vector<Section>& sections, float offset, float thickness,
             float height, int side) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 worldUp(0, 1, 0);
    for (const Section& s : sections) {
        const float sgn = static_cast<float>(side);
        const glm::vec3 inner = s.centre + s.right * ((s.halfWidth + offset) * sgn);
        const glm::vec3 outer = s.centre + s.right * ((s.halfWidth + offset + thickness) * sgn);
        mesh.vertices.push_back(inner - worldUp * 0.5f);   // 0 inner foot, below the surface
        mesh.vertices.push_back(inner + worldUp * height); // 1 inner top
        mesh.vertices.push_back(outer + worldUp * height); // 2 outer top
        mesh.vertices.push_back(outer - worldUp * 0.5f);   // 3 outer foot
    }
    const auto n = static_cast<std::uint32_t>(sections.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        for (std::uint32_t f = 0; f < 3; ++f) {
            const std::uint32_t a = base + 4 * i + f, b = base + 4 * i + f + 1;
            const std::uint32_t c = base + 4 * j + f + 1, d = base + 4 * j + f;
            if (side > 0)
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            else
                mesh.indices.insert(mesh.indices.end(), {b, a, d, b, d, c});
        }
    }
}

// The longest reach (up to MaxReach) at which the lookup's "near a waypoint" test can only
// find the segment a bike is on or the one after it: for points across the corridor between
// each pair of waypoints, the distance to every waypoint that is neither of the two nor the
// one after them.
float WaypointReach(const BakedTrack& t, const CentreLine& line) {
    const std::size_t n = t.waypoints.size();
    if (n < 4)
        return 1.0f;
    // Waypoints sorted by X, so that each point only looks at those within reach along X.
    std::vector<std::pair<float, std::size_t>> byX;
    for (std::size_t j = 0; j < n; ++j)
        byX.emplace_back(t.waypoints[j].position.x, j);
    std::sort(byX.begin(), byX.end());
    const float offsets[] = {-0.5f * t.PathWidth, -t.WaypointWidth, 0.0f, t.WaypointWidth,
                             0.5f * t.PathWidth};
    float nearest = MaxReach / ReachClearance;
    for (std::size_t i = 0; i < n; ++i) {
        const float from = t.waypoints[i].distance;
        float to = t.waypoints[(i + 1) % n].distance;
        if (to <= from)
            to += t.length;
        for (float d = from; d <= to; d += 2.0f) {
            glm::vec3 f, r, u;
            line.Frame(d, f, r, u);
            const glm::vec3 c = line.At(d).position;
            for (float o : offsets) {
                const glm::vec3 p = c + r * o;
                auto it =
                    std::lower_bound(byX.begin(), byX.end(), std::make_pair(p.x - nearest, std::size_t{0}));
                for (; it != byX.end() && it->first <= p.x + nearest; ++it) {
                    const std::size_t j = it->second;
                    const std::size_t ahead = (j + n - i) % n; // 0: w_i, 1: w_i+1, 2: w_i+2
                    if (ahead <= 2)
                        continue;
                    nearest = std::min(nearest, glm::distance(p, t.waypoints[j].position));
                }
            }
        }
    }
    return std::max(1.0f, nearest * ReachClearance);
}

// The wanted speeds of the classes (the database's light speeds), km/h.
constexpr float LightSpeedKmh[] = {400, 190, 135, 85}; // Green, Yellow, Orange, Red

Waypoint::LIGHT LightForApproach(const CentreLine& line, float d) {
    float allowed = 1e9f; // (m/s)² at the waypoint
    for (float x = -CornerLeadIn; x <= ApproachLook; x += 2.0f) {
        const float k = line.MaxCurvature(d + x, d + x + 2.0f);
        if (k <= 0.0f)
            continue;
        const float corner = LightSpeedKmh[static_cast<int>(LightForRadius(1.0f / k))] / 3.6f;
        allowed = std::min(allowed, corner * corner + 2.0f * BrakingDecel * std::max(x - BrakeMargin, 0.0f));
    }
    for (int c = 0; c < 4; ++c) {
        const float v = (c == 0 ? GreenApproachKmh : LightSpeedKmh[c]) / 3.6f;
        if (v * v <= allowed)
            return static_cast<Waypoint::LIGHT>(c);
    }
    return Waypoint::LIGHT::Red;
}

} // namespace

Waypoint::LIGHT LightForRadius(float radius) {
    if (radius < RedRadius)
        return Waypoint::LIGHT::Red;
    if (radius < OrangeRadius)
        return Waypoint::LIGHT::Orange;
    if (radius < YellowRadius)
        return Waypoint::LIGHT::Yellow;
    return Waypoint::LIGHT::Green;
}

namespace {

// Every distance along the line that the definition gives lies on the line.
void CheckDistances(const TrackDef& def, float length) {
    for (std::size_t i = 0; i < def.checkpoints.size(); ++i)
        CheckDistance(def, "checkpoints[" + std::to_string(i) + "]", def.checkpoints[i], length);
    for (std::size_t i = 0; i < def.lights.size(); ++i) {
        CheckDistance(def, "lights.zones[" + std::to_string(i) + "].from", def.lights[i].from, length);
        CheckDistance(def, "lights.zones[" + std::to_string(i) + "].to", def.lights[i].to, length);
    }
    for (std::size_t i = 0; i < def.signs.size(); ++i)
        CheckDistance(def, "signs.marks[" + std::to_string(i) + "].at", def.signs[i].at, length);
    for (std::size_t i = 0; i < def.scenery.size(); ++i) {
        CheckDistance(def, "scenery[" + std::to_string(i) + "].from", def.scenery[i].from, length);
        CheckDistance(def, "scenery[" + std::to_string(i) + "].to", def.scenery[i].to, length);
    }
    for (std::size_t i = 0; i < def.intro.size(); ++i) {
        CheckDistance(def, "intro[" + std::to_string(i) + "].at", def.intro[i].at, length);
        CheckDistance(def, "intro[" + std::to_string(i) + "].lookAt", def.intro[i].lookAt, length);
    }
}

// Centre line samples (and the track's width range), one every few metres, closer where the
// line turns; returns the cross-sections the meshes are made of.
std::vector<Section> SampleCentreLine(BakedTrack& t, const CentreLine& line) {
    const float length = t.length;
    std::vector<Section> sections;
    t.minWidth = 1e9f;
    t.maxWidth = 0;
    for (float d = 0; d < length;) {
        TrackSample s;
        const CentreLine::Point p = line.At(d);
        s.position = p.position;
        line.Frame(d, s.forward, s.right, s.up);
        s.distance = d;
        s.width = p.width;
        s.bank = p.bank;
        s.curvature = line.Curvature(d);
        t.centreLine.push_back(s);
        sections.push_back({s.position, s.right, s.up, s.width * 0.5f});
        t.minWidth = std::min(t.minWidth, s.width);
        t.maxWidth = std::max(t.maxWidth, s.width);
        float step = MaxMeshStep;
        const float k = line.MaxCurvature(d, d + MaxMeshStep);
        if (k > 1e-6f)
            step = std::clamp(MeshTurnPerStep / k, MinMeshStep, MaxMeshStep);
        // Finish on a full step rather than a sliver before the start line.
        if (length - (d + step) < MinMeshStep * 0.5f)
            break;
        d += step;
    }
    return sections;
}

// The road, verge, run-off and barrier meshes.
void BuildMeshes(BakedTrack& t, const TrackDef& def, const std::vector<Section>& sections) {
    t.road.tag = "Road";
    t.road.layer = TrackLayers::Road;
    {
        // The tarmac as one strip from the left edge to the right edge.
        const auto n = static_cast<std::uint32_t>(sections.size());
        for (const Section& s : sections) {
            t.road.vertices.push_back(s.centre - s.right * s.halfWidth);
            t.road.vertices.push_back(s.centre + s.right * s.halfWidth);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t j = (i + 1) % n;
            const std::uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * j, r1 = 2 * j + 1;
            t.road.indices.insert(t.road.indices.end(), {l0, r0, r1, l0, r1, l1});
        }
    }
    t.verge.tag = "Verge";
    t.verge.layer = TrackLayers::Ground;
    if (def.right.verge > 0)
        AddStrip(t.verge, sections, 0, def.right.verge, 1, 0);
    if (def.left.verge > 0)
        AddStrip(t.verge, sections, 0, def.left.verge, -1, 0);
    t.runoff.tag = "RunOff";
    t.runoff.layer = TrackLayers::Ground;
    if (def.right.runoff > 0)
        AddStrip(t.runoff, sections, def.right.verge, def.right.verge + def.right.runoff, 1, 0);
    if (def.left.runoff > 0)
        AddStrip(t.runoff, sections, def.left.verge, def.left.verge + def.left.runoff, -1, 0);
    t.barrier.tag = "Barrier";
    t.barrier.layer = TrackLayers::Barrier;
    if (def.right.barrier)
        AddWall(t.barrier, sections, def.right.verge + def.right.runoff, def.barrierThickness,
                def.barrierHeight, 1);
    if (def.left.barrier)
        AddWall(t.barrier, sections, def.left.verge + def.left.runoff, def.barrierThickness,
                def.barrierHeight, -1);
}

// The waypoints' distances: every waypointSpacing metres, closer where the line turns.
std::vector<float> WaypointDistances(const TrackDef& def, const CentreLine& line, float length) {
    std::vector<float> wpDist;
    const float firstWaypoint = std::min(FirstWaypointPastStart, length * 0.05f);
    for (float d = firstWaypoint; d < length;) {
        wpDist.push_back(d);
        float step = def.waypointSpacing;
        for (int pass = 0; pass < 4; ++pass) {
            const float k = line.MaxCurvature(d, d + step);
            if (k * step <= WaypointTurnPerStep)
                break;
            step = std::max(MinWaypointStep, WaypointTurnPerStep / k);
        }
        if (length - (d + step) < MinWaypointStep)
            break;
        d += step;
    }
    return wpDist;
}

// The waypoint at distance d, with its light class and sign.
BakedWaypoint MakeWaypoint(const TrackDef& def, const CentreLine& line, int index, float d) {
    BakedWaypoint w;
    w.index = index;
    w.distance = d;
    w.position = line.At(d).position;
    glm::vec3 f, r, u;
    line.Frame(d, f, r, u);
    w.rotation = FrameRotation(f, r, u);

    // Light class: the fastest class from which a rider braking at BrakingDecel still
    // comes down to what every corner ahead needs by the time it gets there; so a fast
    // straight ends in a staircase of classes (yellow, orange, red) before a tight corner.
    w.light = Waypoint::LIGHT::Green;
    if (def.autoLights)
        w.light = LightForApproach(line, d);
    for (const TrackLightZone& z : def.lights)
        if (InZone(d, z))
            w.light = z.light;

    w.sign = Waypoint::SIGN::None;
    if (def.autoSigns) {
        const float k = line.SharpestCurvature(d - 5, d + SignLead);
        if (std::fabs(k) * SharpRadius > 1)
            w.sign = k > 0 ? Waypoint::SIGN::SharpRight : Waypoint::SIGN::SharpLeft;
        else if (std::fabs(k) * MildRadius > 1)
            w.sign = k > 0 ? Waypoint::SIGN::MildRight : Waypoint::SIGN::MildLeft;
    }
    return w;
}

// The segment lookup divides by each segment's run along X: keep it away from zero.
void KeepSegmentsOffTheAxis(std::vector<BakedWaypoint>& waypoints) {
    const std::size_t wn = waypoints.size();
    for (std::size_t i = 1; i < wn; ++i) {
        glm::vec3& p = waypoints[i].position;
        const float prev = waypoints[i - 1].position.x;
        if (std::fabs(p.x - prev) < MinAxisDelta)
            p.x = prev + (p.x >= prev ? MinAxisDelta : -MinAxisDelta);
    }
    if (wn >= 3) {
        glm::vec3& last = waypoints[wn - 1].position;
        const float first = waypoints[0].position.x, before = waypoints[wn - 2].position.x;
        if (std::fabs(last.x - first) < MinAxisDelta) {
            const float up = first + MinAxisDelta * 1.2f, down = first - MinAxisDelta * 1.2f;
            last.x = std::fabs(up - before) >= MinAxisDelta ? up : down;
        }
    }
}

// The waypoints with their light classes and signs (authored sign marks on the nearest one),
// and the reach of a waypoint.
void PlaceWaypoints(BakedTrack& t, const TrackDef& def, const CentreLine& line) {
    const std::vector<float> wpDist = WaypointDistances(def, line, t.length);
    for (std::size_t i = 0; i < wpDist.size(); ++i)
        t.waypoints.push_back(MakeWaypoint(def, line, static_cast<int>(i), wpDist[i]));
    for (const TrackSignMark& m : def.signs) {
        auto nearest =
            std::min_element(t.waypoints.begin(), t.waypoints.end(), [&](const auto& a, const auto& b) {
                return std::fabs(a.distance - m.at) < std::fabs(b.distance - m.at);
            });
        nearest->sign = m.sign;
    }
    KeepSegmentsOffTheAxis(t.waypoints);
    t.MinDistToWaypoin = WaypointReach(t, line);
}

// The checkpoint triggers: boxes across the whole corridor, upright.
void PlaceCheckpoints(BakedTrack& t, const TrackDef& def, const CentreLine& line) {
    const float corridor = t.maxWidth + def.left.verge + def.left.runoff + def.right.verge + def.right.runoff;
    for (std::size_t i = 0; i < def.checkpoints.size(); ++i) {
        BakedCheckpoint c;
        c.index = static_cast<int>(i);
        c.distance = def.checkpoints[i];
        glm::vec3 f, r, u;
        line.Frame(c.distance, f, r, u);
        const glm::vec3 flatForward = glm::normalize(glm::vec3(f.x, 0, f.z));
        c.rotation = LookRotation(flatForward);
        c.size = glm::vec3(corridor, 6, 3);
        c.position = line.At(c.distance).position + glm::vec3(0, c.size.y * 0.5f - 0.5f, 0);
        t.checkpoints.push_back(c);
    }
}

// The start grid: behind the start line, the two columns either side of the centre.
void PlaceStartGrid(BakedTrack& t, const TrackDef& def, const CentreLine& line) {
    const float d = -def.grid.behind;
    glm::vec3 f, r, u;
    line.Frame(d, f, r, u);
    const glm::vec3 flatForward = glm::normalize(glm::vec3(f.x, 0, f.z));
    t.grid.rotation = LookRotation(f);
    const glm::vec3 flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), flatForward));
    t.grid.position = line.At(d).position - flatRight * (def.grid.side * 0.5f);
    t.grid.StartPosCount = def.grid.slots;
    t.grid.StartPosHW = glm::vec2(def.grid.side, -def.grid.spacing * static_cast<float>(def.grid.slots));
    const glm::mat3 basis = glm::mat3_cast(t.grid.rotation);
    for (int j = 0; j < def.grid.slots; ++j) {
        const glm::vec3 local(t.grid.StartPosHW.x * static_cast<float>(j % 2), 0,
                              t.grid.StartPosHW.y * static_cast<float>(j) /
                                  static_cast<float>(def.grid.slots));
        t.grid.slots.push_back(t.grid.position + basis * local);
    }
}

// The scenery items along their stretches, beyond the barrier and facing the road; the
// billboards numbered in order.
void PlaceScenery(BakedTrack& t, const TrackDef& def, const CentreLine& line) {
    const float length = t.length;
    int billboards = 0;
    for (const TrackSceneryDef& s : def.scenery) {
        const float span = s.from <= s.to ? s.to - s.from : s.to + length - s.from;
        for (float a = 0; a <= span; a += s.spacing) {
            const float d = s.from + a;
            glm::vec3 f, r, u;
            line.Frame(d, f, r, u);
            const glm::vec3 flatForward = glm::normalize(glm::vec3(f.x, 0, f.z));
            const glm::vec3 flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), flatForward));
            const CentreLine::Point p = line.At(d);
            for (int side : {1, -1}) {
                if ((side > 0 && s.side == "left") || (side < 0 && s.side == "right"))
                    continue;
                const TrackSideDef& sd = side > 0 ? def.right : def.left;
                const float out = p.width * 0.5f + sd.verge + sd.runoff + def.barrierThickness + s.offset;
                SceneryItem item;
                item.kind = s.kind;
                item.position = p.position + flatRight * (out * static_cast<float>(side));
                // Face the road.
                const glm::vec3 toRoad = -flatRight * static_cast<float>(side);
                item.yaw = glm::degrees(std::atan2(toRoad.x, toRoad.z));
                item.scale = s.scale;
                if (s.kind == "billboard")
                    item.billboardIndex = billboards++;
                t.scenery.push_back(item);
            }
        }
    }
}

// The intro camera path and its length.
void PlaceIntroPath(BakedTrack& t, const TrackDef& def, const CentreLine& line) {
    for (const TrackCameraKeyDef& k : def.intro) {
        IntroCameraKey key;
        key.time = k.time;
        glm::vec3 f, r, u;
        line.Frame(k.at, f, r, u);
        const glm::vec3 flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(f.x, 0, f.z)));
        key.position = line.At(k.at).position + flatRight * k.side + glm::vec3(0, k.height, 0);
        glm::vec3 target = line.At(k.lookAt).position + glm::vec3(0, 1, 0);
        if (glm::distance(target, key.position) < 0.5f)
            target = key.position + f;
        key.rotation = LookRotation(target - key.position);
        t.intro.push_back(key);
    }
    t.StartAnimLength = t.intro.empty() ? 0 : t.intro.back().time;
}

} // namespace

BakedTrack BakeTrack(const TrackDef& def) {
    const CentreLine line(def);
    const float length = line.length();

    BakedTrack t;
    t.source = def.source;
    t.name = def.name;
    t.character = def.character;
    t.scene = def.scene;
    t.length = length;
    t.left = def.left;
    t.right = def.right;
    t.barrierHeight = def.barrierHeight;
    t.barrierThickness = def.barrierThickness;

    CheckDistances(def, length);
    const std::vector<Section> sections = SampleCentreLine(t, line);
    BuildMeshes(t, def, sections);

    // Path settings.
    t.PathWidth = t.maxWidth + def.left.verge + def.right.verge;
    t.WaypointWidth = def.laneFraction * t.minWidth;
    t.WaypointPositionCnt = def.lanes;

    PlaceWaypoints(t, def, line);
    PlaceCheckpoints(t, def, line);
    PlaceStartGrid(t, def, line);
    PlaceScenery(t, def, line);
    PlaceIntroPath(t, def, line);
    t.radar = PaintRadarMap(t);
    return t;
}
