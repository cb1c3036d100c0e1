// motocircuit race --mission UID --headless [--seed N] [--autopilot] [--json]: loads the
// mission's race scene, runs the start sequence and the race with the player's bike driven
// by the computer driver (--autopilot) or with full throttle and no steering, and prints the
// result. No server, no menus, no real-time pacing: the same seed gives the same output.
#include "game/cli/RaceCommand.h"

#include "game/mission/HeadlessRace.h"

#include <charconv>
#include <exception>
#include <ostream>

namespace {

constexpr const char* Usage =
    "usage: motocircuit race --mission UID --headless [--seed N] [--autopilot] [--json]\n"
    "                        [--bike UID] [--level L] [--laps N] [--max-seconds S]\n"
    "Runs one race of a campaign mission with no window and prints one JSON object: mission,\n"
    "seed, finished, total_time, lap_times, final_place and one entry per bike (name, bike_uid,\n"
    "place, laps, distance_km, top_speed in km/h, recoveries). The race goes on after the\n"
    "player's finish until every bike has completed its laps.\n"
    "  --seed N         the random source's seed (default 1); the same seed, the same output\n"
    "  --autopilot      the computer driver rides the player's bike (otherwise: full throttle,\n"
    "                   no steering)\n"
    "  --json           the object on one line (otherwise indented)\n"
    "  --bike UID       the player's bike (default: the mission's computer bike type)\n"
    "  --level L        the player's upgrade levels 0..5 (default: the mission's BotLevel)\n"
    "  --laps N         laps instead of the mission's\n"
    "  --max-seconds S  race time limit (default: 60 s plus one lap at 36 km/h per lap)\n";

template <class T> bool ParseNumber(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

int RunRaceCommand(const CommandArgs& args, CommandIO io) {
    HeadlessRaceOptions options;
    bool haveMission = false, headless = false, json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto intValue = [&](int& out, int min, int max) {
            int v = 0;
            if (!hasValue || !ParseNumber(args[i + 1], v) || v < min || v > max)
                return false;
            out = v;
            ++i;
            return true;
        };
        if (a == "--help" || a == "-h") {
            io.out << Usage;
            return ExitCode::Ok;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--autopilot") {
            options.Autopilot = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--mission" && intValue(options.MissionUID, 0, 1 << 20)) {
            haveMission = true;
        } else if (a == "--seed" && hasValue && ParseNumber(args[i + 1], options.Seed)) {
            ++i;
        } else if (a == "--bike" && intValue(options.PlayerBikeUID, 0, 1 << 20)) {
        } else if (a == "--level" && intValue(options.PlayerLevel, 0, 5)) {
        } else if (a == "--laps" && intValue(options.LapCount, 1, 100)) {
        } else if (a == "--max-seconds" && hasValue && ParseNumber(args[i + 1], options.MaxSeconds) &&
                   options.MaxSeconds > 0 && options.MaxSeconds <= 86400) {
            ++i;
        } else {
            io.err << "race: unexpected argument '" << a << "'\n" << Usage;
            return ExitCode::Error;
        }
    }
    if (!haveMission) {
        io.err << "race: --mission UID is required\n" << Usage;
        return ExitCode::Error;
    }
    if (!headless) {
        io.err << "race: only --headless races are available in this build\n";
        return ExitCode::Error;
    }
    try {
        HeadlessRace race(options);
        const HeadlessRaceResult result = race.Run();
        io.out << RaceResultJson(result, json ? -1 : 2) << "\n";
    } catch (const std::exception& e) {
        io.err << "race: " << e.what() << "\n";
        return ExitCode::Error;
    }
    return ExitCode::Ok;
}
