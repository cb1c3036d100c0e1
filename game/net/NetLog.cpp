/*
 * Masks private values by regular expression substitution; RedactText replaces its JSON member
 * first, then passes the result through RedactUrl.
 */
#include "game/net/NetLog.h"

#include <regex>

namespace {

const std::regex& RestorePath() {
    // The segment after client_restore/ is captured and kept; the one behind it is masked.
    static const std::regex re(R"(client_restore/([^/?&#\s]*)/[^?&#\s"]*)");
    return re;
}
const std::regex& KeyArgument() {
    static const std::regex re(R"(([?&])p=[^&#\s"]*)");
    return re;
}
const std::regex& SaveCodeMember() {
    // An escaped quote inside the value does not end the match.
    static const std::regex re(R"("client_un"\s*:\s*"(?:[^"\\]|\\.)*")");
    return re;
}

} // namespace

std::string NetLog::RedactUrl(std::string_view text) {
    std::string out =
        std::regex_replace(std::string(text), RestorePath(), std::string("client_restore/$1/") + Mask);
    return std::regex_replace(out, KeyArgument(), std::string("$1p=") + Mask);
}

std::string NetLog::RedactText(std::string_view text) {
    std::string out = std::regex_replace(std::string(text), SaveCodeMember(),
                                         std::string("\"client_un\":\"") + Mask + "\"");
    return RedactUrl(out);
}
