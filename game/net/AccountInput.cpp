/*
 * Cleans what the player typed and decides whether it can be used. Codes go through CleanCode
 * before they are split, looked up or compared, and names go through NameInput before they are
 * measured. Bad input is reported by the return value (nullopt, -1 or false), so a popup can test
 * it directly.
 */
#include "game/net/AccountInput.h"

#include "game/menus/GUIManager.h"
#include "game/profile/GameClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string Trim(std::string_view text) {
    // The cast matters: isspace is undefined for negative values, which UTF-8 bytes become where
    // char is signed.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts once.
std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string AccountInput::CleanCode(std::string_view typed) {
    std::string out;
    for (char c : typed)
        if (c != '\n' && c != '\r')
            out += c;
    return Trim(out);
}

std::optional<RestoreCode> AccountInput::ParseRestoreCode(std::string_view typed) {
    const std::string code = CleanCode(typed);
    const auto dash = code.find('-');
    if (dash == std::string::npos || code.find('-', dash + 1) != std::string::npos)
        return std::nullopt;
    // A view into code, which must outlive it. For "Abc-42" the dash is at 3 and the size is 6 - 3
    // - 1 = 2, giving "42".
    const std::string_view number(code.data() + dash + 1, code.size() - dash - 1);
    // Digits only: from_chars would take no sign for an unsigned value, but a blank or a "+"
    // must not slip through either.
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return std::nullopt;
    std::uint64_t password = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), password);
    // Digits alone can still overflow: 18446744073709551616 is one past the 64-bit maximum and is
    // refused here.
    if (ec != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    const int clientNo = GameClient::InvID2ClientNo(Lower(code.substr(0, dash)));
    if (clientNo == -1)
        return std::nullopt;
    return RestoreCode{clientNo, password};
}

int AccountInput::ParseInviteCode(std::string_view typed) {
    return GameClient::InvID2ClientNo(Lower(CleanCode(typed)));
}

std::string AccountInput::StripDirectionMarks(std::string_view text) {
    static const char* const marks[] = {
        "\xE2\x80\x8E", "\xE2\x80\x8F",                                                 // LRM, RLM
        "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE", // LRE..RLO
        "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",                 // LRI..PDI
        "\xD8\x9C",                                                                     // ALM
    };
    std::string out(text);
    for (const char* mark : marks) {
        const std::string m(mark);
        // The search resumes at the erased position, not after it, so a mark that directly follows
        // another is found too.
        for (auto at = out.find(m); at != std::string::npos; at = out.find(m, at))
            out.erase(at, m.size());
    }
    return out;
}

// Trimming comes last because a mark at either end would otherwise shield the blanks behind it.
std::string AccountInput::NameInput(std::string_view typed) {
    return Trim(StripDirectionMarks(GUIManager::Unmark(std::string(typed))));
}

bool AccountInput::IsValidName(std::string_view typed) {
    const std::string name = NameInput(typed);
    const std::size_t chars = CodePoints(name);
    // Both limits are needed: 20 characters of four bytes each pass the first but take 80 bytes,
    // while 16 of them just fit in 64.
    return chars >= 1 && chars <= MaxNameChars && name.size() <= MaxNameBytes;
}

// Cleaning and lowering come first, so " NONE" with a trailing line break is refused as well.
bool AccountInput::IsRedeemableGiftCode(std::string_view code) {
    const std::string clean = Lower(CleanCode(code));
    return !clean.empty() && clean != "none";
}
