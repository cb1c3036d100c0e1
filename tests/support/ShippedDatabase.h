// The database document that ships in content/, loaded once per process for tests and
// benchmarks that need the real bikes and missions.
#pragma once

#include "game/db/CommonDB.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {

inline void LoadShippedDatabaseOnce() {
    static bool loaded = false;
    if (loaded)
        return;
    std::ifstream in(std::string(MC_SOURCE_DIR) + "/content/db/CommonDB.info", std::ios::binary);
    if (!in)
        throw std::runtime_error("content/db/CommonDB.info not found");
    std::stringstream ss;
    ss << in.rdbuf();
    if (!CommonDB::LoadInfo(ss.str()))
        throw std::runtime_error("the database refused this build");
    loaded = true;
}

} // namespace test_support
