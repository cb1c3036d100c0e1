// motocircuit track check FILE...: reads and bakes track files the way the race scene does
// and reports, per file, one JSON object on its own line: what was built and every problem
// found. Content authors and CI run it before a track ships.
#include "game/cli/TrackCommand.h"

#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackCheck.h"
#include "game/tracks/TrackError.h"
#include "game/tracks/TrackReader.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ostream>

namespace {

// Checks the whole command line before opening a file, then passes the files one by one to
// CheckFile, which reads, bakes and checks the track and prints a JSON line for it. A track that
// cannot be read or baked arrives as a TrackError and still gets its line, so one broken file does
// not hide the others. The exit code is good only if every file passed.
constexpr const char* Usage =
    "usage: motocircuit track check FILE...\n"
    "Reads and bakes each track file (content/tracks/levelN.track) and prints one JSON object per\n"
    "file on its own line: file, ok, name, scene, length_m, width_m (min, max), waypoints,\n"
    "checkpoints, grid_slots, triangles, bake_ms and problems (code, severity, message).\n"
    "A track is broken when it cannot be read or baked, when parts of the line are too close for the\n"
    "segment lookup to tell apart, a checkpoint or grid slot is off the road, there are fewer than 20\n"
    "grid slots on the road, the road folds over in a corner, or the length is outside 1.5 to 6 km.\n"
    "Warnings (bridges, steep grades) do not break a track.\n"
    "Exit 0 when every file is good, 2 when any is broken or on bad usage.\n";

// Returns the error code so that callers can print the message and leave in one statement.
int BadUsage(CommandIO& io, const std::string& message) {
    io.err << "track: " << message << "\n" << Usage;
    return ExitCode::Error;
}

// To `decimals` places, so the report shows 3.07 rather than 3.0700000000000003.
double Round(double v, int decimals) {
    // For 3.0700000000000003 and 2 places the scale is 100: 307.00000000000003 rounds to 307, and
    // dividing gives 3.07.
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

bool CheckFile(const std::string& file, CommandIO& io) {
    // The ordered kind prints its keys in the order they are set below, not sorted by name.
    nlohmann::ordered_json out;
    // Set before anything can throw, so the line for an unreadable file names it too.
    out["file"] = file;
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const TrackDef def = ReadTrackFile(file);
        const BakedTrack track = BakeTrack(def);
        // Taken before CheckTrack, so bake_ms covers reading and baking but not the check.
        const auto t1 = std::chrono::steady_clock::now();
        const TrackCheckReport report = CheckTrack(track);

        out["ok"] = report.ok();
        out["name"] = track.name;
        out["scene"] = track.scene;
        out["length_m"] = Round(track.length, 1);
        out["width_m"] = {Round(track.minWidth, 1), Round(track.maxWidth, 1)};
        out["waypoints"] = track.waypoints.size();
        out["checkpoints"] = track.checkpoints.size();
        out["grid_slots"] = track.grid.slots.size();
        out["triangles"] = track.road.triangleCount() + track.verge.triangleCount() +
                           track.runoff.triangleCount() + track.barrier.triangleCount();
        out["bake_ms"] = Round(std::chrono::duration<double, std::milli>(t1 - t0).count(), 2);
        auto problems = nlohmann::ordered_json::array();
        for (const TrackProblem& p : report.problems) {
            nlohmann::ordered_json j;
            j["code"] = p.code;
            // Warnings are listed beside the errors; whether the file counts as good is left to
            // report.ok().
            j["severity"] = p.error ? "error" : "warning";
            j["message"] = p.message;
            problems.push_back(j);
        }
        // Set even when the list is empty, so readers of a baked track's line always find the key.
        out["problems"] = problems;
        io.out << out.dump() << "\n";
        return report.ok();
    } catch (const TrackError& e) {
        // An object that ends here has "error" in place of the "problems" list.
        out["ok"] = false;
        out["error"] = e.what();
        io.out << out.dump() << "\n";
        return false;
    }
}

} // namespace

int RunTrackCommand(const CommandArgs& args, CommandIO io) {
    if (args.empty())
        return BadUsage(io, "missing subcommand");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        io.out << Usage;
        return ExitCode::Ok;
    }
    if (args[0] != "check")
        return BadUsage(io, "unknown subcommand \"" + args[0] + "\"");
    if (args.size() < 2)
        return BadUsage(io, "missing FILE");
    bool allGood = true;
    // A pass of its own before any file is read: a bad option at the end of the line prints the
    // usage and no JSON at all.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        }
        // The test for an empty argument protects the look at its first character. A file whose
        // name starts with a dash has to be given with a path, such as ./-a.track.
        if (!args[i].empty() && args[i][0] == '-')
            return BadUsage(io, "unknown option " + args[i]);
    }
    // CheckFile stands to the left of && so that it runs for every file; the other way round, the
    // first broken track would end the checking.
    for (std::size_t i = 1; i < args.size(); ++i)
        allGood = CheckFile(args[i], io) && allGood;
    return allGood ? ExitCode::Ok : ExitCode::Error;
}
