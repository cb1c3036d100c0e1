// motocircuit-racetrace: a headless race traced step by step, and two traces compared.
//   record --mission UID [--seed N] [--laps N] [--steps N] [--manual] [--out FILE]
//   compare A B      the first step and body where two traces part (exit 1), or none
//   golden           the golden races' lines (tests/tools/racetrace/golden-races.txt)
#include "game/mission/HeadlessRace.h"
#include "tools/racetrace/RaceTrace.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr const char* Usage =
    "usage: motocircuit-racetrace record --mission UID [--seed N] [--laps N] [--steps N] [--manual]\n"
    "                                    [--out FILE]\n"
    "       motocircuit-racetrace compare TRACE_A TRACE_B\n"
    "       motocircuit-racetrace golden\n"
    "record: runs the race headless with the computer driver on every bike (--manual: the player's\n"
    "bike at full throttle, no steering) and writes every moving body's state after each step.\n"
    "compare: names the first step and body where two traces part; exit 1 when they do.\n"
    "golden: prints the golden races' lines, the content of tests/tools/racetrace/golden-races.txt.\n";

// The whole text must be a number: "12x" stops early and "" takes no digits, so both are refused.
// strtoull would wrap "-1" round to a huge value, hence the look at the first character. A number
// too large comes back as the largest value, which the limit in Record() turns away.
bool ParseUnsigned(const char* text, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text && text[0] != '-';
}

int Record(int argc, char** argv) {
    HeadlessRaceOptions options;
    options.Autopilot = true;
    unsigned long long steps = 0;
    std::string out;
    bool haveMission = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long long v = 0;
        // The next argument is tried as a number whatever this one is; v counts only where value
        // is true.
        const bool value = i + 1 < argc && ParseUnsigned(argv[i + 1], v);
        if (a == "--manual") {
            options.Autopilot = false;
        } else if (a == "--out" && i + 1 < argc) {
            // The next argument is taken as the file name whatever it looks like, even if it
            // starts with dashes.
            out = argv[++i];
        } else if (value && v <= 1000000 &&
                   (a == "--mission" || a == "--seed" || a == "--laps" || a == "--steps")) {
            // Steps over the number just used. The limit of 1000000 keeps the casts to int in
            // range; a missing, malformed or larger number ends up at "bad argument".
            ++i;
            if (a == "--mission") {
                options.MissionUID = static_cast<int>(v);
                haveMission = true;
            } else if (a == "--seed") {
                options.Seed = v;
            } else if (a == "--laps") {
                options.LapCount = static_cast<int>(v);
            } else {
                // 0 means no limit, the same as leaving --steps out.
                steps = v;
            }
        } else {
            std::cerr << "racetrace: bad argument " << a << "\n" << Usage;
            return 2;
        }
    }
    // A flag is needed because 0 is a mission in use, so the value itself cannot show that none
    // was given.
    if (!haveMission) {
        std::cerr << Usage;
        return 2;
    }
    const racetrace::Trace trace = racetrace::Record(options, steps);
    if (out.empty()) {
        racetrace::Write(trace, std::cout);
        return std::cout ? 0 : 1;
    }
    std::ofstream file(out);
    racetrace::Write(trace, file);
    // Closing writes out what is still buffered, so the check has to come after it. The same check
    // catches a file that could not be opened, since the stream stays failed.
    file.close();
    if (!file) {
        std::cerr << "racetrace: could not write " << out << "\n";
        return 1;
    }
    return 0;
}

bool Load(const char* path, racetrace::Trace& trace) {
    std::ifstream in(path);
    std::string error;
    if (!in) {
        std::cerr << "racetrace: cannot read " << path << "\n";
        return false;
    }
    // The reader's message already names the line; the path tells which of the two traces is
    // meant.
    if (!racetrace::Read(in, trace, error)) {
        std::cerr << "racetrace: " << path << ": " << error << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Without arguments the command is empty, matches nothing below and ends at the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "record")
            return Record(argc, argv);
        if (command == "compare" && argc == 4) {
            racetrace::Trace a, b;
            // Exit code 2 keeps an unreadable trace apart from 1, two traces that differ. The
            // second file is not opened if the first fails.
            if (!Load(argv[2], a) || !Load(argv[3], b))
                return 2;
            const std::string difference = racetrace::FirstDifference(a, b);
            if (difference.empty()) {
                // The count includes the grid, so a run with --steps 60 shows 61 unless the race
                // ended sooner.
                std::cout << "identical: " << a.steps.size() << " steps\n";
                return 0;
            }
            std::cout << "the runs part at " << difference << "\n";
            return 1;
        }
        if (command == "golden" && argc == 2) {
            // Each line costs a whole race, so endl flushes it as soon as it is ready.
            for (const racetrace::GoldenRace& race : racetrace::GoldenRaces())
                std::cout << racetrace::GoldenLine(race) << std::endl;
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "racetrace: " << e.what() << "\n";
        return 1;
    }
    // Also reached when compare or golden gets the wrong number of arguments.
    std::cerr << Usage;
    return 2;
}
