// Content built into the app: the last fall-back when nothing newer is on the
// device or the server.
#pragma once

#include <string_view>

// The packaged copy of the game database document (content/db/CommonDB.info).
std::string_view BuiltinCommonDBInfo();
