// What the account popups read from the player's typing before a request is
// made: codes with pasted line breaks and surrounding blanks removed, the save
// code split into client number and password, and the name as it will be
// stored and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RestoreCode {
    int ClientNo = -1;
    std::uint64_t Password = 0;
};

class AccountInput {
public:
    // Line breaks removed anywhere, then blanks trimmed.
    static std::string CleanCode(std::string_view typed);
    // "invitecode-password": exactly one "-", a valid invite code (any letter case) before it,
    // an unsigned 64-bit decimal number after it. nullopt otherwise.
    static std::optional<RestoreCode> ParseRestoreCode(std::string_view typed);
    // The client number of a typed invite code (any letter case), -1 when it is not one.
    static int ParseInviteCode(std::string_view typed);
    // The typed name without the shaper's display marks and direction marks, trimmed.
    static std::string NameInput(std::string_view typed);
    // 1 to 20 characters and at most 64 bytes (the server's bound), checked on NameInput.
    static bool IsValidName(std::string_view typed);
    static constexpr std::size_t MaxNameChars = 20;
    static constexpr std::size_t MaxNameBytes = 64;
    // A gift code worth sending: not empty and not "none" (no campaign running).
    static bool IsRedeemableGiftCode(std::string_view code);
    // Removes the Unicode direction marks the text shaper adds for display.
    static std::string StripDirectionMarks(std::string_view text);
};
