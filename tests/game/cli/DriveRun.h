// Runs the game binary with a drive script: the script's lines on its standard input, its
// answer lines back, its standard error and exit status kept for the failure messages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drive_test {

struct DriveRun {
    int status = -1;                             // exit status (-1: it did not exit normally)
    std::string out, err;                        // standard output and error as written
    std::vector<nlohmann::ordered_json> answers; // one per line of standard output
};

struct DriveOptions {
    bool headless = true;
    // Extra environment, "NAME=value" (the window test's SDL drivers).
    std::vector<std::string> env;
};

// `motocircuit --data-dir DATA play [--headless] --drive` with `script` (lines joined by
// line breaks) on standard input. A line of output that is not JSON fails the test.
DriveRun RunDrive(const std::filesystem::path& data, const std::vector<std::string>& script,
                  const DriveOptions& options = {});

} // namespace drive_test
