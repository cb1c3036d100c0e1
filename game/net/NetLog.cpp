/*
 * Masks credentials by running text through a chain of regular expressions, most of which keep a
 * captured prefix and put Mask in place of the value. Each pattern is a function-local static,
 * compiled on first use and shared by later calls. RedactText masks JSON members first, then hands
 * its result to RedactUrl.
 */
#include "game/net/NetLog.h"

#include <regex>

namespace {

const std::regex& RestorePath() {
    static const std::regex re(R"(client_restore/([^/?&#\s]*)/[^?&#\s"]*)");
    return re;
}
const std::regex& KeyArgument() {
    static const std::regex re(R"(([?&])p=[^&#\s"]*)");
    return re;
}
// The client id is a bearer credential for the profile: the paths that carry it, its query
// argument and the "_id" member of account answers.
const std::regex& IdPath() {
    static const std::regex re(R"(((?:^|/)(?:client_id|later|client_update)/)[^/?&#\s"]+)");
    return re;
}
const std::regex& LeaderBoardPath() {
    static const std::regex re(R"(((?:^|/)leader_board/[^/?&#\s"]*/[^/?&#\s"]*/)[^/?&#\s"]+)");
    return re;
}
const std::regex& IdArgument() {
    static const std::regex re(R"((^|[?&])id=[^&#\s"]*)");
    return re;
}
const std::regex& IdMember() {
    // The \\. alternative consumes escaped characters, so a value containing \" is masked up to
    // its real closing quote.
    static const std::regex re(R"re("(_id|client_id)"\s*:\s*"(?:[^"\\]|\\.)*")re");
    return re;
}
const std::regex& SaveCodeMember() {
    static const std::regex re(R"("client_un"\s*:\s*"(?:[^"\\]|\\.)*")");
    return re;
}

} // namespace

std::string NetLog::RedactUrl(std::string_view text) {
    std::string out =
        std::regex_replace(std::string(text), RestorePath(), std::string("client_restore/$1/") + Mask);
    out = std::regex_replace(out, KeyArgument(), std::string("$1p=") + Mask);
    out = std::regex_replace(out, IdPath(), std::string("$1") + Mask);
    out = std::regex_replace(out, LeaderBoardPath(), std::string("$1") + Mask);
    return std::regex_replace(out, IdArgument(), std::string("$1id=") + Mask);
}

std::string NetLog::RedactText(std::string_view text) {
    std::string out = std::regex_replace(std::string(text), SaveCodeMember(),
                                         std::string("\"client_un\":\"") + Mask + "\"");
    out = std::regex_replace(out, IdMember(), std::string("\"$1\":\"") + Mask + "\"");
    return RedactUrl(out);
}
