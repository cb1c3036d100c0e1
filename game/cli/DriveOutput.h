// Where the drive protocol's answers go. On the process's standard output, the answers get
// that output to themselves: anything else written to it while the game is driven (a library's
// message) goes to standard error instead, so that a script reads nothing but answers.
#pragma once

#include <iosfwd>
#include <string>

class DriveOutput {
public:
    explicit DriveOutput(std::ostream& out);
    ~DriveOutput(); // gives standard output back
    DriveOutput(const DriveOutput&) = delete;
    DriveOutput& operator=(const DriveOutput&) = delete;

    // One answer line (the line break is added), written at once.
    void Write(const std::string& line);

private:
    std::ostream& m_out;
    int m_fd = -1; // the real standard output while it is claimed
};
