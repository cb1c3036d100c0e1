// Shared set-up of the database tests: a fresh CommonDB with hooks that
// record what the loader asked for, the fixture documents, and small text
// edits to build broken variants of a document.
#pragma once

#include "engine/core/Log.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace dbtest {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::filesystem::path FixturePath() {
    return std::filesystem::path(MC_SOURCE_DIR) / "tests/game/db/fixtures/CommonDB.full.info";
}

// The complete fixture document: every section, 3 missions, 3 bikes, 13 bike tables.
inline const std::string& FixtureDocument() {
    static const std::string text = ReadText(FixturePath());
    return text;
}

// The document built into the game when it is there, else the complete fixture.
inline const std::string& BuiltinOrFixtureDocument() {
    static const std::string text = [] {
        const auto builtin = std::filesystem::path(MC_SOURCE_DIR) / "content/db/CommonDB.info";
        return std::filesystem::exists(builtin) ? ReadText(builtin) : FixtureDocument();
    }();
    return text;
}

// Where the body of the first section `name` (the lines after its title) begins and ends.
inline bool FindBody(const std::string& doc, std::string_view name, std::size_t& begin, std::size_t& end) {
    const std::string title = "#" + std::string(name) + "\n";
    std::size_t at = doc.rfind(title, 0) == 0 ? 0 : doc.find("\n" + title);
    if (at == std::string::npos)
        return false;
    begin = (at == 0 ? 0 : at + 1) + title.size();
    end = doc.find("\n#", begin);
    end = end == std::string::npos ? doc.size() : end + 1;
    return true;
}

// `doc` with the body of section `name` replaced by `body` (heading row included, lines ending in "\n").
inline std::string WithBody(std::string doc, std::string_view name, std::string_view body) {
    std::size_t begin = 0, end = 0;
    if (!FindBody(doc, name, begin, end)) {
        ADD_FAILURE() << "no section " << name;
        return doc;
    }
    doc.replace(begin, end - begin, body);
    return doc;
}

// `doc` with the data rows of section `name` replaced, keeping a heading row "h".
inline std::string WithRows(const std::string& doc, std::string_view name,
                            std::initializer_list<std::string_view> rows) {
    std::string body = "h\n";
    for (std::string_view row : rows)
        body.append(row).push_back('\n');
    return WithBody(doc, name, body);
}

// `doc` without section `name` (title and body).
inline std::string Without(std::string doc, std::string_view name) {
    std::size_t begin = 0, end = 0;
    if (!FindBody(doc, name, begin, end)) {
        ADD_FAILURE() << "no section " << name;
        return doc;
    }
    const std::size_t title = begin - name.size() - 2;
    doc.erase(title, end - title);
    return doc;
}

// A fresh database for each test: built-in values, texts kept as written, hooks that count.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousLang = GameDic::Lang;
        GameDic::Lang = &lang;
        CommonDB::ResetToBuiltIns();
        CommonDB::DatabaseInfo.clear();
        CommonDB::AppBuildNumber = [this] { return build; };
        CommonDB::OnForceUpgrade = [this] { ++forceUpgrades; };
        CommonDB::OnDebugSwitches = [this] { ++debugSwitches; };
        CommonDB::PlayerTrophy = [this] { return trophy; };
    }
    void TearDown() override {
        CommonDB::AppBuildNumber = [] { return BuildConfig::BuildNumber; };
        CommonDB::OnForceUpgrade = nullptr;
        CommonDB::OnDebugSwitches = nullptr;
        CommonDB::PlayerTrophy = [] { return 0; };
        CommonDB::ResetToBuiltIns();
        CommonDB::DatabaseInfo.clear();
        GameDic::Lang = m_previousLang;
    }

    // The message of the CommonDBError `LoadInfo(doc)` throws, or "" when it does not throw.
    static std::string LoadError(const std::string& doc) {
        try {
            CommonDB::LoadInfo(doc);
        } catch (const CommonDBError& e) {
            return e.what();
        }
        return "";
    }

    GameLang lang; // no entries: database texts stay as written
    int build = 100;
    int forceUpgrades = 0;
    int debugSwitches = 0;
    int trophy = 0;
    engine::ScopedLogCapture log;

private:
    GameLang* m_previousLang = nullptr;
};

} // namespace dbtest
