// A race traced step by step: after the grid placement and after every frame, the state of
// every moving body as the physics holds it (position, rotation, velocity, angular velocity).
// Two traces of the same race, from two builds or two processors, name the first step and
// body where the runs part; a digest of the whole trace stands for the race in the golden
// races, which every processor must reproduce bit for bit.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct HeadlessRaceOptions;

namespace racetrace {

constexpr int kValues = 13; // position xyz, rotation xyzw, velocity xyz, angular velocity xyz

struct BodyState {
    std::string name;
    float values[kValues] = {};
};

struct Step {
    std::uint64_t index = 0; // physics steps since the world was made
    double raceTime = 0;     // seconds since the start signal
    std::vector<BodyState> bodies;
};

struct Trace {
    std::string race; // the race's options, one line
    std::vector<Step> steps;
    std::string resultJson; // the race command's JSON, one line

    // FNV-1a over every value's bits, the bodies' names and the result.
    std::uint64_t Digest() const;
};

// Runs the race; maxSteps > 0 stops it after that many frames.
Trace Record(const HeadlessRaceOptions& options, std::uint64_t maxSteps = 0);
std::string Describe(const HeadlessRaceOptions& options);

// The text form: "race ...", then per step "step INDEX RACE_TIME" and one line per body,
// "body NAME<TAB>HEX HEX ..." (the float bits), then "result JSON".
void Write(const Trace& trace, std::ostream& out);
// False, with a message, on text that is not a trace.
bool Read(std::istream& in, Trace& trace, std::string& error);

// Empty when the traces agree; otherwise the first step and body where they part, which value
// and both values.
std::string FirstDifference(const Trace& a, const Trace& b);

// The golden races: a fixed set of short races over several tracks, with the computer driver
// on every bike.
struct GoldenRace {
    int mission = 0;
    std::uint64_t seed = 1;
    int laps = 1;
};
const std::vector<GoldenRace>& GoldenRaces();
HeadlessRaceOptions OptionsOf(const GoldenRace& race);
// "mission M seed S laps L digest 0x... JSON": the line of tests/tools/racetrace/golden-races.txt.
std::string GoldenLine(const GoldenRace& race);

} // namespace racetrace
