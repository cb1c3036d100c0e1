// Content built into the app: the last fall-back when nothing newer is on the
// device or the server.
#pragma once

#include <string_view>

// The packaged copy of the game database document (content/db/CommonDB.info).
std::string_view BuiltinCommonDBInfo();

// The packaged dictionary files (content/lang/Dicfa.txt and Dicen.txt): the
// first device copy of each, and the lists used until a device copy reads.
std::string_view BuiltinDicfa();
std::string_view BuiltinDicen();
