/*
 * Turns a headless race into a trace that can be stored, hashed and compared bit for bit. Record()
 * drives the race and takes a Snapshot() of the physics world after the start and after each
 * frame. Write() and Read() carry the trace through text, with the body values as hex bits so that
 * none is rounded. FirstDifference() walks two traces in step order, and Digest() folds one into
 * 64 bits for GoldenLine().
 */
#include "tools/racetrace/RaceTrace.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/mission/HeadlessRace.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include <btBulletDynamicsCommon.h>

namespace racetrace {
namespace {

// The order must match the values array in Snapshot(): FirstDifference() finds the name by the
// value's position, so a swap in one place alone would report the wrong quantity.
const char* const kValueNames[kValues] = {
    "position.x",         "position.y",         "position.z",        "rotation.x", "rotation.y",
    "rotation.z",         "rotation.w",         "velocity.x",        "velocity.y", "velocity.z",
    "angular_velocity.x", "angular_velocity.y", "angular_velocity.z"};

Step Snapshot(const engine::PhysicsWorld& physics, double raceTime) {
    Step step;
    step.index = physics.stepCount();
    step.raceTime = raceTime;
    const btCollisionObjectArray& objects = physics.bulletWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        // upcast gives null for collision objects that are not rigid bodies, so that test comes
        // first. The user index must be checked before the cast below, which takes the user
        // pointer for an engine::Rigidbody.
        if (!rb || rb->isStaticOrKinematicObject() || rb->getUserIndex() != engine::physics_detail::kKindBody)
            continue;
        const auto* body = static_cast<const engine::Rigidbody*>(rb->getUserPointer());
        BodyState s;
        // The place in Bullet's object array keeps bodies with the same object name apart, as in
        // "3:bike" and "4:bike". It also makes a changed object order show up as a difference in
        // names.
        s.name = std::to_string(i) + ":" + body->gameObject().name();
        const btTransform& t = rb->getWorldTransform();
        const btQuaternion q = t.getRotation();
        const btVector3 p = t.getOrigin(), v = rb->getLinearVelocity(), w = rb->getAngularVelocity();
        const float values[kValues] = {p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.w(),
                                       v.x(), v.y(), v.z(), w.x(), w.y(), w.z()};
        std::copy(std::begin(values), std::end(values), s.values);
        step.bodies.push_back(std::move(s));
    }
    return step;
}

std::string Hex(float f) {
    char buf[16];
    // Zero padding gives the fixed width that Read() insists on: 1.0f becomes "3f800000" and 0.0f
    // "00000000".
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
    return buf;
}

std::string Number(double v) {
    char buf[64];
    // Nine significant digits are enough to tell any two floats apart, so 0.1f prints as
    // 0.100000001. A double may lose its last digits.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

} // namespace

// Race time and the race line stay out of the hash. Race time is rounded in the text form, so
// leaving it out lets a trace that was read back keep its digest.
std::uint64_t Trace::Digest() const {
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is xored in before the multiplication, so the result depends on the order of the
    // data. Changing the order or width of what is mixed changes every stored golden digest.
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const Step& step : steps) {
        mix(&step.index, sizeof step.index);
        for (const BodyState& b : step.bodies) {
            mix(b.name.data(), b.name.size());
            for (float v : b.values) {
                const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
                mix(&bits, sizeof bits);
            }
        }
    }
    mix(resultJson.data(), resultJson.size());
    return h;
}

// FirstDifference() compares this line to decide whether two traces are of the same race, so an
// option left out here would not be noticed there. The step limit is not part of it: a run cut
// short can still be compared with a full one.
std::string Describe(const HeadlessRaceOptions& o) {
    std::ostringstream s;
    s << "mission " << o.MissionUID << " seed " << o.Seed << " laps " << o.LapCount << " autopilot "
      << (o.Autopilot ? 1 : 0) << " frame " << Number(o.FrameTime);
    return s.str();
}

Trace Record(const HeadlessRaceOptions& options, std::uint64_t maxSteps) {
    Trace trace;
    trace.race = Describe(options);
    HeadlessRace race(options);
    race.Start();
    const engine::PhysicsWorld& physics = *engine::PhysicsWorld::For(race.world());
    // The grid is stored before any frame is run, so a limit of 60 frames gives up to 61 steps.
    trace.steps.push_back(Snapshot(physics, race.raceTime()));
    std::uint64_t frames = 0;
    // The limit is tested first, so no frame is run beyond it. When StepFrame() returns false the
    // loop ends without another snapshot.
    while ((maxSteps == 0 || frames < maxSteps) && race.StepFrame()) {
        ++frames;
        trace.steps.push_back(Snapshot(physics, race.raceTime()));
    }
    trace.resultJson = RaceResultJson(race.Result());
    return trace;
}

void Write(const Trace& trace, std::ostream& out) {
    out << "race " << trace.race << "\n";
    for (const Step& step : trace.steps) {
        out << "step " << step.index << " " << Number(step.raceTime) << "\n";
        for (const BodyState& b : step.bodies) {
            out << "body " << b.name << "\t";
            for (int i = 0; i < kValues; ++i)
                out << (i ? " " : "") << Hex(b.values[i]);
            out << "\n";
        }
    }
    out << "result " << trace.resultJson << "\n";
}

bool Read(std::istream& in, Trace& trace, std::string& error) {
    // Nothing of the caller's old trace survives. After a failure it holds whatever was read up to
    // the bad line.
    trace = Trace{};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    bool haveRace = false, haveResult = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (haveResult)
            return fail("text after the result");
        // Only the first line can match here; a second "race" line falls through to "unknown
        // line".
        if (line.rfind("race ", 0) == 0 && !haveRace) {
            trace.race = line.substr(5);
            haveRace = true;
        } else if (!haveRace) {
            return fail("not a race trace (no \"race\" line first)");
        } else if (line.rfind("step ", 0) == 0) {
            Step step;
            std::istringstream s(line.substr(5));
            // Skipping blanks must reach the end of the line, so "step 1 0 x" is refused while
            // trailing spaces pass.
            if (!(s >> step.index >> step.raceTime) || !(s >> std::ws).eof())
                return fail("a step line needs an index and a race time");
            trace.steps.push_back(std::move(step));
        } else if (line.rfind("body ", 0) == 0) {
            // The body is added to the last step, so there has to be one.
            if (trace.steps.empty())
                return fail("a body before the first step");
            const auto tab = line.find('\t');
            // The name starts at position 5, so a tab there means an empty name. In "body 3:bike"
            // followed by a tab, the tab is at 11 and the name has 11 - 5 = 6 characters. Spaces
            // inside a name are kept.
            if (tab == std::string::npos || tab == 5)
                return fail("a body line needs a name and a tab");
            BodyState b;
            b.name = line.substr(5, tab - 5);
            std::istringstream s(line.substr(tab + 1));
            for (int i = 0; i < kValues; ++i) {
                std::string word;
                // Checking width and digits first means stoul below cannot throw and its value
                // fits in 32 bits. Capital hex digits are refused.
                if (!(s >> word) || word.size() != 8 ||
                    word.find_first_not_of("0123456789abcdef") != std::string::npos)
                    return fail("a body line needs 13 values of 8 hex digits");
                b.values[i] = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
            }
            if (!(s >> std::ws).eof())
                return fail("more than 13 values on a body line");
            trace.steps.back().bodies.push_back(std::move(b));
        } else if (line.rfind("result ", 0) == 0) {
            trace.resultJson = line.substr(7);
            haveResult = true;
        } else {
            return fail("unknown line");
        }
    }
    if (!haveRace)
        return fail("empty: not a race trace");
    if (!haveResult)
        return fail("cut short: no result line");
    return true;
}

std::string FirstDifference(const Trace& a, const Trace& b) {
    if (a.race != b.race)
        return "not the same race: \"" + a.race + "\" and \"" + b.race + "\"";
    // The shared steps are compared before the lengths, so a real difference is reported ahead of
    // one run merely being longer.
    const std::size_t steps = std::min(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < steps; ++i) {
        const Step& sa = a.steps[i];
        const Step& sb = b.steps[i];
        const std::string where =
            "step " + std::to_string(sa.index) + " (race time " + Number(sa.raceTime) + " s)";
        if (sa.index != sb.index)
            return where + ": the other run is at step " + std::to_string(sb.index);
        const std::size_t bodies = std::min(sa.bodies.size(), sb.bodies.size());
        for (std::size_t j = 0; j < bodies; ++j) {
            const BodyState& ba = sa.bodies[j];
            const BodyState& bb = sb.bodies[j];
            if (ba.name != bb.name)
                return where + ": body " + ba.name + " against " + bb.name;
            for (int k = 0; k < kValues; ++k) {
                // Bits are compared, not floats: 0.0 and -0.0 count as different, and a NaN equals
                // another with the same bits.
                if (std::bit_cast<std::uint32_t>(ba.values[k]) != std::bit_cast<std::uint32_t>(bb.values[k]))
                    return where + ", body " + ba.name + ": " + kValueNames[k] + " " + Number(ba.values[k]) +
                           " (" + Hex(ba.values[k]) + ") against " + Number(bb.values[k]) + " (" +
                           Hex(bb.values[k]) + ")";
            }
        }
        // Reached only when the bodies both steps share agree in name and value.
        if (sa.bodies.size() != sb.bodies.size())
            return where + ": " + std::to_string(sa.bodies.size()) + " moving bodies against " +
                   std::to_string(sb.bodies.size());
    }
    if (a.steps.size() != b.steps.size())
        return "the same for " + std::to_string(steps) +
               " steps, then one run ends: " + std::to_string(a.steps.size()) + " steps against " +
               std::to_string(b.steps.size());
    if (a.resultJson != b.resultJson)
        return "the same steps, different results: " + a.resultJson + " against " + b.resultJson;
    return {};
}

const std::vector<GoldenRace>& GoldenRaces() {
    // The golden test looks up its stored line by mission, seed and laps, "7/2/1" for the second
    // race, so a changed entry needs a new line in the file.
    static const std::vector<GoldenRace> races = {{0, 1, 1}, {7, 2, 1}, {19, 3, 1}, {36, 1, 1}};
    return races;
}

HeadlessRaceOptions OptionsOf(const GoldenRace& race) {
    // Options not set here, the frame time among them, keep their defaults; changing a default can
    // therefore change the golden races.
    HeadlessRaceOptions o;
    o.MissionUID = race.mission;
    o.Seed = race.seed;
    o.LapCount = race.laps;
    o.Autopilot = true;
    return o;
}

std::string GoldenLine(const GoldenRace& race) {
    // Without a step limit the race runs until StepFrame() ends it.
    const Trace trace = Record(OptionsOf(race));
    char digest[32];
    // The cast matches %llx on platforms where uint64_t is unsigned long. The padding keeps 16
    // digits, which matters because the lines are compared as text.
    std::snprintf(digest, sizeof digest, "0x%016llx", static_cast<unsigned long long>(trace.Digest()));
    return "mission " + std::to_string(race.mission) + " seed " + std::to_string(race.seed) + " laps " +
           std::to_string(race.laps) + " digest " + digest + " " + trace.resultJson;
}

} // namespace racetrace
