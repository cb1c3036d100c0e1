// What the network code may write to the log. Request addresses and answers
// can carry the player's save code (the restore path, "client_un" in account
// answers), the client id (a bearer credential for the profile) and the
// server key; those are masked before any log line or toast.
#pragma once

#include <string>
#include <string_view>

class NetLog {
public:
    static constexpr const char* Mask = "***";
    // Masks the save code of a restore path, the client id of the paths that carry it
    // ("client_id/", "later/", "client_update/", the last segment of "leader_board/"), and the
    // values of the "p" and "id" query arguments.
    static std::string RedactUrl(std::string_view text);
    // Masks the value of every "client_un", "_id" and "client_id" member, and whatever RedactUrl masks.
    static std::string RedactText(std::string_view text);
};
