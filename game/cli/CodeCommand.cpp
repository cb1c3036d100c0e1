// motocircuit code encode N | code decode CODE: invite codes by hand, for
// support staff answering players.
#include "game/cli/Command.h"

#include "common/InviteCode.h"

#include <charconv>
#include <ostream>

namespace {

constexpr const char* Usage = "usage: motocircuit code encode ACCOUNT_NUMBER\n"
                              "       motocircuit code decode INVITE_CODE\n"
                              "encode prints the 7-character invite code of an account number (\"-\" for a\n"
                              "negative number); decode prints the account number of a code, or -1 (exit 1)\n"
                              "when the code is not valid. Codes are read in either case.\n";

int BadUsage(CommandIO& io, const std::string& message) {
    io.err << "code: " << message << "\n" << Usage;
    return ExitCode::Error;
}

} // namespace

int RunCodeCommand(const CommandArgs& args, CommandIO io) {
    // Help is recognised only as the first word; "encode --help" goes on to be parsed as an
    // account number and ends in bad usage.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        io.out << Usage;
        return ExitCode::Ok;
    }
    if (args.empty()) {
        return BadUsage(io, "missing action (encode or decode)");
    }
    const std::string& action = args[0];
    if (action != "encode" && action != "decode") {
        return BadUsage(io, "unknown action \"" + action + "\" (expected encode or decode)");
    }
    if (args.size() != 2) {
        // The action is itself in args, hence the minus one: "encode 5 6" has size 3 and reports 2
        // given.
        return BadUsage(io, action + " takes exactly one argument, " + std::to_string(args.size() - 1) +
                                " given");
    }
    const std::string& word = args[1];
    if (action == "encode") {
        int id = 0;
        const char* end = word.data() + word.size();
        // from_chars skips no leading space and stops at the first character that does not fit:
        // "12x" gives 12 with ptr on the x, so ptr != end rejects it. A value beyond int sets ec.
        // A minus sign is accepted.
        const auto [ptr, ec] = std::from_chars(word.data(), end, id);
        if (word.empty() || ec != std::errc() || ptr != end) {
            return BadUsage(io, "\"" + word + "\" is not an account number (an integer within int range)");
        }
        io.out << common::InviteCode::ClientNoToInvID(id) << "\n";
        return ExitCode::Ok;
    }
    // An invalid code still prints its negative number to out; the exit code carries the same
    // answer for scripts.
    const int id = common::InviteCode::InvID2ClientNo(word);
    io.out << id << "\n";
    return id < 0 ? ExitCode::Negative : ExitCode::Ok;
}
