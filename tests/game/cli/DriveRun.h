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
    // Extra arguments of `play` ("--store", "CafeBazaar").
    std::vector<std::string> args;
};

// `motocircuit --data-dir DATA play [--headless] --drive` with `script` (lines joined by
// line breaks) on standard input. A line of output that is not JSON fails the test.
DriveRun RunDrive(const std::filesystem::path& data, const std::vector<std::string>& script,
                  const DriveOptions& options = {});

} // namespace drive_test

namespace drive_test {

// The game binary driven a line at a time, for scripts that choose their next command from
// the answers: the game stands still between commands, so the choices are as repeatable as a
// fixed script. `Sent()` is the script that was played.
class LiveDrive {
public:
    explicit LiveDrive(const std::filesystem::path& data, const DriveOptions& options = {});
    ~LiveDrive();
    LiveDrive(const LiveDrive&) = delete;
    LiveDrive& operator=(const LiveDrive&) = delete;

    // Sends one command and waits for its answer (an answer {"ok":false,"error":"..."} when
    // the game has gone or wrote something that is not JSON).
    nlohmann::ordered_json Send(const std::string& line);
    // Closes the game's input and waits for it; the exit status.
    int Finish();
    // Ends the game at once with `signal` (a crash, a phone killing the app), unsaved.
    void Kill(int signal);
    const std::vector<std::string>& Sent() const { return m_sent; }
    // Everything the game answered, one line each, as written.
    const std::string& Out() const { return m_out; }

private:
    int m_pid = -1, m_in = -1, m_outFd = -1;
    std::string m_buffer, m_out;
    std::vector<std::string> m_sent;
};

} // namespace drive_test
