// The packaged dictionaries against the game's message keys and the texts of
// the packaged database: every key and every player-visible database text is
// translated, and a translation keeps the placeholders of its English text.
#include "game/content/BuiltinContent.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"

#include "engine/core/Log.h"
#include "game/analytics/InvariantText.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ContentFile(const char* name) {
    return test_support::ReadFile(std::string(MC_SOURCE_DIR) + "/content/lang/" + name);
}

// Every player-visible text of the packaged database, as written there.
std::vector<std::string> DatabaseTexts() {
    // An empty dictionary is not the same as none: GameDic::db gives an unknown text back
    // unchanged, but gives an empty string when Lang is null.
    GameLang asWritten;
    GameLang* previous = GameDic::Lang;
    GameDic::Lang = &asWritten;
    CommonDB::ResetToBuiltIns();
    const bool loaded = CommonDB::LoadInfo(std::string(BuiltinCommonDBInfo()));
    // Lang must be put back before returning, since asWritten is a local and the static pointer
    // would outlive it.
    GameDic::Lang = previous;
    // An EXPECT, because the fatal ASSERT macros only work in functions that return void.
    EXPECT_TRUE(loaded);

    std::vector<std::string> texts;
    // Keeps each text once, in order of first appearance, so a name shared by several missions is
    // checked and reported a single time.
    auto add = [&texts](const std::string& text) {
        if (std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    };
    add(CommonDB::GameName);
    // The first comma-separated field of the row is the player-visible part. Without a comma, find
    // gives npos and the whole row is taken.
    const std::string& row = CommonDB::DefaultUserRow;
    add(std::string(InvariantText::Trim(row.substr(0, row.find(',')))));
    for (const std::string& tip : CommonDB::TipOfTheDays)
        add(tip);
    for (const auto& pack : CommonDB::ExGold2MoneyItems) {
        add(pack.Title);
        add(pack.Description);
    }
    for (const auto& league : CommonDB::Leagues)
        add(league.Name);
    for (const auto& mission : CommonDB::Missions) {
        add(mission.Name);
        for (const std::string& bot : mission.BotNames)
            add(bot);
    }
    for (const auto& bike : CommonDB::Bikes) {
        add(bike.Name);
        add(bike.Description);
    }
    for (const auto& reward : CommonDB::DailyRewards)
        add(reward.RewardDescription);
    // The tables are static, so they are reset once the texts are copied out, to keep the loaded
    // database from reaching other tests.
    CommonDB::ResetToBuiltIns();
    return texts;
}

// "{0}", "{1:N0}", ... of a format text, sorted.
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset, so a placeholder used twice in one text must also appear twice in the other.
    std::multiset<std::string> found;
    // The search resumes one character after each brace, so in "{{0}" the first brace is passed
    // over and "{0}" is still found.
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t i = open + 1;
        // The cast matters: bytes of non-ASCII UTF-8 text can be negative as char, which isdigit
        // does not accept.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == open + 1 || i >= text.size())
            continue;
        // In "{1:N0}" i stops at the colon and jumps to the closing brace, so the whole token is
        // kept and a changed format counts as a difference. Without a closing brace i becomes
        // npos, which the next check must rule out before it indexes the text.
        if (text[i] == ',' || text[i] == ':')
            i = text.find('}', i);
        if (i != std::string::npos && text[i] == '}')
            found.insert(text.substr(open, i - open + 1));
    }
    return found;
}

std::map<std::string, std::string> ByName(const std::vector<LangText>& list,
                                          std::vector<std::string>& problems, const std::string& where) {
    std::map<std::string, std::string> out;
    for (const LangText& entry : list) {
        // emplace keeps the first value of a repeated name, the same one GameDic::db returns for
        // duplicates.
        if (!out.emplace(entry.Name, entry.Value).second)
            problems.push_back(where + ": \"" + entry.Name + "\" twice");
    }
    return out;
}

// What is wrong with a dictionary file, judged against the English one (which is judged against the
// names it translates). Empty when nothing is.
std::vector<std::string> DictionaryProblems(const std::string& file, const std::string& englishFile,
                                            const std::vector<std::string>& databaseTexts) {
    std::vector<std::string> problems;
    // Captures the loader's messages so that the first of them can explain a failed read. A file
    // with too few lines fails without logging, hence the fallback text below.
    engine::ScopedLogCapture log;
    GameLang lang, english;
    if (!lang.LoadDicText(file) || !english.LoadDicText(englishFile)) {
        problems.push_back("does not read: " +
                           (log.Lines().empty() ? "fewer than 4 lines" : log.Lines()[0].text));
        return problems;
    }
    // Four lines need three newlines, and a trailing one is accepted, so the limit is four.
    if (std::count(file.begin(), file.end(), '\n') > 4)
        problems.push_back("more than four lines");

    const auto messages = ByName(lang.DyTexts, problems, "messages");
    const auto englishMessages = ByName(english.DyTexts, problems, "English messages");
    for (int i = 0; i < DicCount; ++i) {
        const std::string key = "%" + std::string(DicName(static_cast<Dic>(i))) + "%";
        const auto it = messages.find(key);
        if (it == messages.end()) {
            problems.push_back("no message " + key);
            continue;
        }
        if (it->second.empty())
            problems.push_back("empty message " + key);
        const auto en = englishMessages.find(key);
        // A key the English file lacks is compared with an empty text, so any placeholder in the
        // translation is then reported.
        const std::string reference = en == englishMessages.end() ? std::string() : en->second;
        if (Placeholders(it->second) != Placeholders(reference))
            problems.push_back("placeholders of " + key + " differ from English");
        if (std::count(it->second.begin(), it->second.end(), '#') !=
            std::count(reference.begin(), reference.end(), '#'))
            problems.push_back("line marks '#' of " + key + " differ from English");
    }
    // The reverse check, for messages that match no key. "%price%" is cut to "price" for the
    // lookup. The size test comes first because a lone "%" is both front and back, and size - 2
    // would wrap around.
    for (const auto& [name, value] : messages) {
        const bool isKey = name.size() > 2 && name.front() == '%' && name.back() == '%' &&
                           DicFromName(std::string_view(name).substr(1, name.size() - 2));
        if (!isKey)
            problems.push_back("unknown message " + name);
    }
    // Five places separated by commas make four commas.
    const auto positions = messages.find("%positions%");
    if (positions != messages.end() &&
        std::count(positions->second.begin(), positions->second.end(), ',') != 4)
        problems.push_back("%positions% must name five places");
    // count guards at, which throws on a missing name.
    for (const char* sprite : {"%spr_player%", "%spr_opp%"}) {
        if (messages.count(sprite) && englishMessages.count(sprite) &&
            messages.at(sprite) != englishMessages.at(sprite))
            problems.push_back(std::string(sprite) + " names a sprite: it must not be translated");
    }

    const auto texts = ByName(lang.DBTexts, problems, "database texts");
    // Database entries are named by the original text itself, so placeholders are compared with
    // that text and not with the English dictionary. Entries the database does not use are not
    // reported.
    for (const std::string& text : databaseTexts) {
        const auto it = texts.find(text);
        if (it == texts.end())
            problems.push_back("no database text \"" + text + "\"");
        else if (it->second.empty())
            problems.push_back("empty database text \"" + text + "\"");
        else if (Placeholders(it->second) != Placeholders(text))
            problems.push_back("placeholders of \"" + text + "\" differ");
    }
    return problems;
}

// Gives an empty string when there are no problems, so a test can compare with "" and a failure
// prints the full list.
std::string Join(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& problem : problems)
        out += "\n  " + problem;
    return out;
}

// Changes only the first occurrence, in its own copy. A text that is not found fails the test,
// because the case would otherwise run on an undamaged file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class DictionaryContent : public ::testing::Test {
protected:
    // The files and database texts are loaded once for the suite; the tests share them and only
    // read them.
    static void SetUpTestSuite() {
        fa = new std::string(ContentFile("Dicfa.txt"));
        en = new std::string(ContentFile("Dicen.txt"));
        database = new std::vector<std::string>(DatabaseTexts());
    }
    static void TearDownTestSuite() {
        delete fa;
        delete en;
        delete database;
    }
    static inline std::string* fa = nullptr;
    static inline std::string* en = nullptr;
    static inline std::vector<std::string>* database = nullptr;
};

} // namespace

TEST_F(DictionaryContent, PackagedDictionariesAreComplete) {
    // With an empty list the database checks below would pass without checking anything.
    ASSERT_GT(database->size(), 100u); // the packaged database has its texts
    EXPECT_EQ(Join(DictionaryProblems(*fa, *en, *database)), "");
    // Compared with itself, the English file cannot differ in message placeholders, but missing
    // keys, duplicates and database texts are still checked.
    EXPECT_EQ(Join(DictionaryProblems(*en, *en, *database)), "");
    // The built-in copies must match the files byte for byte, or the checks above would not speak
    // for the texts the game carries.
    EXPECT_EQ(BuiltinDicfa(), *fa);
    EXPECT_EQ(BuiltinDicen(), *en);
}

TEST_F(DictionaryContent, TheCheckFindsWhatIsMissing) {
    struct Case {
        const char* what;
        std::string file;
        const char* problem;
    };
    // Each case damages a copy of the Persian file in one place and names the problem that must
    // come out. The last two never get past loading, so their problem text starts with the read
    // failure.
    const Case cases[] = {
        {"a message key dropped", Replace(*fa, "{\"Name\":\"%sys_ok%\",\"Value\":\"باشه\"},", ""),
         "no message %sys_ok%"},
        {"an empty message", Replace(*fa, "\"Value\":\"باشه\"", "\"Value\":\"\""), "empty message %sys_ok%"},
        {"a lost placeholder", Replace(*fa, "{0} کیلومتر", "کیلومتر"), "placeholders of %milage_km% differ"},
        {"a database text missing", Replace(*fa, "\"Name\":\"Oil Drum\"", "\"Name\":\"Oil Barrel\""),
         "no database text \"Oil Drum\""},
        {"a database placeholder lost", Replace(*fa, "{0} روغن برای گاراژت بگیر", "روغن برای گاراژت بگیر"),
         "placeholders of \"Get {0} oil for your garage\" differ"},
        {"three lines", fa->substr(0, fa->rfind("\n[]")), "does not read"},
        {"bad JSON", Replace(*fa, "[{\"Name\":\"%price%\"", "[{\"Name\":%price%\""), "line 2 of the"},
    };
    for (const Case& c : cases) {
        const std::string problems = Join(DictionaryProblems(c.file, *en, *database));
        // Looks for the expected problem anywhere in the list, since one damage may cause several.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ":" << problems;
    }
}
