// Command-line tools built into the game binary. Each command gets the words
// after its own name and the process's streams, and returns the exit code.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct CommandIO {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using CommandArgs = std::vector<std::string>;

// Exit codes shared by the tools: 0 done, 1 a negative answer (too old, not
// found), 2 an error (bad input, bad usage).
namespace ExitCode {
inline constexpr int Ok = 0;
inline constexpr int Negative = 1;
inline constexpr int Error = 2;
} // namespace ExitCode

int RunDbCommand(const CommandArgs& args, CommandIO io);     // motocircuit db ...
int RunCodeCommand(const CommandArgs& args, CommandIO io);   // motocircuit code ...
int RunCipherCommand(const CommandArgs& args, CommandIO io); // motocircuit cipher ...
int RunPlayCommand(const CommandArgs& args, CommandIO io);   // motocircuit [play] ...
int RunGarageCommand(const CommandArgs& args, CommandIO io); // motocircuit garage ...
int RunUiCommand(const CommandArgs& args, CommandIO io);     // motocircuit ui ...
