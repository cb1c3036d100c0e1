/*
 * Drives the static tag store through its setters, adders, getters and restarts, and checks the
 * places where a change can show: the JSON in memory, the stored preferences, the recorded events
 * and the log. The fixture's Restart flushes and reopens the preferences, empties the memory and
 * calls Initialize, so a value seen afterwards must have come from disk. Where counts matter,
 * tests clear the recorder or open a log capture after preparing their tags, so that only the
 * calls under test are counted.
 */
#include "AnalyticsFixture.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {
class ZorvanAnalyticsTest : public AnalyticsFixture {};
} // namespace

// A missing tag is added to as if it were 0. The last check decrypts the stored text without any
// call to Save, which shows that the change itself writes the store.
TEST_F(ZorvanAnalyticsTest, AddTagOnAnEmptyStoreSetsOneAndSendsTheEvent) {
    ZorvanAnalytics::AddTag("sessions", 1);

    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, Json::parse(R"({"sessions":1})"));
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "sessions");
    EXPECT_EQ(events.events[0].parameter, "sessions");
    EXPECT_EQ(events.events[0].value, AnalyticsPlatform::Value(1));
    EXPECT_EQ(StoredTags(), ZorvanAnalytics::AnalyticsDic);
}

TEST_F(ZorvanAnalyticsTest, EveryKindIsStoredAndSentAsItsKind) {
    struct Case {
        const char* tag;
        std::function<void()> set;
        Json stored;
        AnalyticsPlatform::Value sent;
    };
    // Booleans are kept as the integers 1 and 0. The float 0.8f must be stored as 0.8; plain
    // widening to double would give about 0.800000012 and fail the comparison.
    const std::vector<Case> cases = {
        {"b", [] { ZorvanAnalytics::SetTag("b", true); }, 1, 1},
        {"b0", [] { ZorvanAnalytics::SetTag("b0", false); }, 0, 0},
        {"i", [] { ZorvanAnalytics::SetTag("i", -5); }, -5, -5},
        {"si", [] { ZorvanAnalytics::SetTag("si", SafeInt(7)); }, 7, 7},
        {"l", [] { ZorvanAnalytics::SetTag("l", 9L); }, 9, 9},
        {"f", [] { ZorvanAnalytics::SetTag("f", 0.8f); }, 0.8, 0.8},
        {"sf", [] { ZorvanAnalytics::SetTag("sf", SafeFloat(2.5f)); }, 2.5, 2.5},
        {"d", [] { ZorvanAnalytics::SetTag("d", 1.25); }, 1.25, 1.25},
        {"s", [] { ZorvanAnalytics::SetTag("s", std::string("Bazaar")); }, "Bazaar", std::string("Bazaar")},
        {"c", [] { ZorvanAnalytics::SetTag("c", "Myket"); }, "Myket", std::string("Myket")},
    };
    for (const Case& c : cases) {
        events.events.clear();
        c.set();
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ZorvanAnalytics::AnalyticsDic[c.tag], c.stored);
        // The JSON library treats 1 and 1.0 as equal, so the type is compared separately to catch
        // an integer stored as a float.
        EXPECT_EQ(ZorvanAnalytics::AnalyticsDic[c.tag].type(), c.stored.type());
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].value, c.sent);
    }
    // The stored JSON keeps the kinds across a restart.
    const Json before = ZorvanAnalytics::AnalyticsDic;
    // Compares after a round trip through encryption and JSON text. A float such as 2.5 must come
    // back as a float and -5 as an integer.
    Restart();
    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, before);
    EXPECT_TRUE(ZorvanAnalytics::AnalyticsDic["f"].is_number_float());
    EXPECT_TRUE(ZorvanAnalytics::AnalyticsDic["i"].is_number_integer());
}

TEST_F(ZorvanAnalyticsTest, UnknownKindsChangeNothing) {
    ZorvanAnalytics::SetTag("x", 1);
    events.events.clear();
    engine::ScopedLogCapture log;

    ZorvanAnalytics::SetTag("x", std::vector<int>{1, 2});
    // Only the start of the type name is checked, because the rest of its spelling differs between
    // standard libraries.
    EXPECT_TRUE(log.Contains("SetTag : Unknown Tag Type : std::vector<int"));

    ZorvanAnalytics::AddTag("x", std::string("2"));
    EXPECT_TRUE(log.Contains("Can not Add Tag Type : std::"));

    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, Json::parse(R"({"x":1})"));
    EXPECT_TRUE(events.events.empty());
}

TEST_F(ZorvanAnalyticsTest, AddTagKeepsATagThatDoesNotParseAsTheAddedKind) {
    ZorvanAnalytics::SetTag("name", "abc");
    ZorvanAnalytics::SetTag("half", 2.5f);
    // The largest 32-bit int, so adding 1 below would overflow; the tag must stay as it is instead
    // of wrapping to a negative number.
    ZorvanAnalytics::SetTag("max", 2147483647);
    events.events.clear();
    engine::ScopedLogCapture log;

    ZorvanAnalytics::AddTag("name", 1);
    ZorvanAnalytics::AddTag("half", 1); // "2.5" is not an integer
    ZorvanAnalytics::AddTag("max", 1);  // the sum does not fit
    ZorvanAnalytics::AddTag("name", 1.0f);

    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, Json::parse(R"({"name":"abc","half":2.5,"max":2147483647})"));
    EXPECT_TRUE(events.events.empty());
    // One line for each of the four refused additions: text plus int, 2.5 plus int, the overflow,
    // and text plus float.
    EXPECT_EQ(log.Count("AddTag : "), 4u);

    // The same tag that refused an int accepts a float: 2.5 + 0.25 = 2.75. The new tag after it
    // starts from 0 and becomes 3.
    ZorvanAnalytics::AddTag("half", 0.25f);
    ZorvanAnalytics::AddTag("count", SafeInt(3));
    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic["half"], 2.75);
    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic["count"], 3);
}

TEST_F(ZorvanAnalyticsTest, AbsentTagGivesTheDefaultAndLogsOnlyAtExtendedDebug) {
    for (DebugMODE level : {DebugMODE::NoDebug, DebugMODE::DefaultDebug, DebugMODE::ExtendedDebug}) {
        debugMode = level;
        // A new capture in each pass keeps the lines of one level from counting for the next.
        engine::ScopedLogCapture log;
        // The caller's default comes back at each level; the level changes only what is logged.
        EXPECT_EQ(ZorvanAnalytics::GetTag<int>("tut_showed", 4), 4);
        const bool extended = level == DebugMODE::ExtendedDebug;
        EXPECT_EQ(log.Contains("Tag tut_showed: "), extended);
        EXPECT_EQ(log.Contains("Default Value will be used Instead"), extended);
        EXPECT_EQ(log.Contains("GetTag: tut_showed=4"), extended);
    }
}

TEST_F(ZorvanAnalyticsTest, GetTagConvertsThroughTheText) {
    ZorvanAnalytics::SetTag("on", true);
    ZorvanAnalytics::SetTag("n", 12);
    ZorvanAnalytics::SetTag("f", 12.5f);
    ZorvanAnalytics::SetTag("s", "abc");
    engine::ScopedLogCapture log;

    // The tag is stored as the number 1, so reading it as a bool has to accept that text as true.
    EXPECT_TRUE(ZorvanAnalytics::GetTag<bool>("on", false));
    EXPECT_EQ(ZorvanAnalytics::GetTag<std::string>("n", ""), "12");
    EXPECT_EQ(ZorvanAnalytics::GetTag<float>("f", 0.0f), 12.5f);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("f", -1), -1); // "12.5" is not an integer
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("s", -1), -1);
    EXPECT_EQ(ZorvanAnalytics::GetTag("s", "x"), "abc");
    EXPECT_EQ(ZorvanAnalytics::GetTag("missing", Json(3)), Json(3));
    // The two lines come from reading "12.5" and "abc" as int. The missing tag returns its default
    // without such a line.
    EXPECT_EQ(log.Count("does not convert"), 2u);
}

TEST_F(ZorvanAnalyticsTest, SetTagIsLoggedAtExtendedDebugOnly) {
    engine::ScopedLogCapture log;
    ZorvanAnalytics::SetTag("store", "Myket");
    EXPECT_FALSE(log.Contains("SetTag: store=Myket"));
    debugMode = DebugMODE::ExtendedDebug;
    ZorvanAnalytics::SetTag("store", "Myket");
    ZorvanAnalytics::SetTag("milage", 0.8f);
    EXPECT_TRUE(log.Contains("SetTag: store=Myket"));
    EXPECT_TRUE(log.Contains("SetTag: milage=0.8"));
    // Two toasts for three SetTag calls: the first was made at the default level and shows none.
    EXPECT_EQ(host.CountOf("showToast"), 2u);
}

TEST_F(ZorvanAnalyticsTest, PlainCopyOnlyWhileADebugGameManagerExists) {
    struct Case {
        bool manager;
        DebugMODE level;
        bool plain;
    };
    const Case cases[] = {{false, DebugMODE::ExtendedDebug, false},
                          {true, DebugMODE::NoDebug, false},
                          {true, DebugMODE::DefaultDebug, true},
                          {true, DebugMODE::ExtendedDebug, true}};
    for (const Case& c : cases) {
        // Removes the copy left by the previous case, which would otherwise make a case without
        // one look wrong.
        engine::Prefs::DeleteKey(ZorvanAnalytics::PlainPrefKey);
        debugMode = c.level;
        // A null pointer stands for no game manager. The first case sets the highest level with no
        // manager, which proves that the level alone is not enough.
        ZorvanDebug::GameManagerDebugMode = c.manager ? &debugMode : nullptr;
        engine::ScopedLogCapture quiet;
        ZorvanAnalytics::SetTag("version", 100);
        EXPECT_EQ(engine::Prefs::HasKey(ZorvanAnalytics::PlainPrefKey), c.plain);
        if (c.plain) {
            // Both copies must hold the same tags, one read as plain JSON and the other after
            // decryption.
            EXPECT_EQ(Json::parse(engine::Prefs::GetString(ZorvanAnalytics::PlainPrefKey)), StoredTags());
        }
        // The enciphered copy is always written and never readable as plain JSON.
        EXPECT_FALSE(Json::accept(engine::Prefs::GetString(ZorvanAnalytics::PrefKey)));
    }
}

TEST_F(ZorvanAnalyticsTest, SessionsContinueAfterARestart) {
    ZorvanAnalytics::AddTag("sessions", 1);
    ZorvanAnalytics::SetTag("store", "Myket");
    // Empties the memory, so the count of 1 read next comes from the file, and the AddTag after it
    // must reach 2 instead of starting over.
    Restart();
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), 1);
    ZorvanAnalytics::AddTag("sessions", 1);
    Restart();
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), 2);
    EXPECT_EQ(ZorvanAnalytics::GetTag<std::string>("store", ""), "Myket");

    // Tags changed before Initialize give way to the stored ones.
    ZorvanAnalytics::AnalyticsDic = Json::object({{"early", 1}, {"sessions", 40}});
    // Initialize replaces the tags in memory and does not merge them: "early" disappears and
    // sessions goes from 40 back to the stored 2.
    ZorvanAnalytics::Initialize();
    EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, Json::parse(R"({"sessions":2,"store":"Myket"})"));
}

TEST_F(ZorvanAnalyticsTest, AQuitBeforeTheStoredTagsAreReadKeepsThem) {
    ZorvanAnalytics::AddTag("sessions", 1);
    ZorvanAnalytics::SetTag("rate_us", 1);
    Restart();
    // The next run quits (or sets a tag) before the start has read the stored tags.
    engine::Prefs::Flush();
    engine::Prefs::Open(prefsFile);
    ZorvanAnalytics::AnalyticsDic = Json::object();
    // Puts the store in the state of a process that has not called Initialize yet. The flag guards
    // the stored tags: while it is false and a stored value exists, saving must not overwrite that
    // value.
    ZorvanAnalytics::StoredTagsKnown = false;
    ZorvanAnalytics::SetTag("early", 1);
    // Both ways of writing are tried, the save that follows a change and a direct Save. If either
    // one wrote, the stored tags would be replaced by "early" alone and the two checks below would
    // fail.
    ZorvanAnalytics::Save();
    Restart();
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), 1);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("rate_us", 0), 1);
    // With nothing stored yet (a first start) the tags are saved as they come.
    engine::Prefs::DeleteKey(ZorvanAnalytics::PrefKey);
    // The flag is false again, but now the key is gone, so there is nothing to protect and the new
    // tag has to reach the disk.
    ZorvanAnalytics::StoredTagsKnown = false;
    ZorvanAnalytics::SetTag("first", 1);
    Restart();
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("first", 0), 1);
}

TEST_F(ZorvanAnalyticsTest, UnreadableStoredTagsAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::function<std::string()> stored;
    };
    // The cases fail at different stages: decoding, decryption, JSON parsing and, for the array,
    // the demand that the top level be an object.
    const std::vector<Case> cases = {
        {"not Base64", [] { return std::string("%%% not base64 %%%"); }},
        {"too short", [] { return std::string("AAECAwQFBgc="); }},
        {"empty", [] { return std::string(); }},
        {"wrong pass phrase", [] { return common::Cipher::Encrypt(R"({"sessions":5})", "another phrase"); }},
        {"not JSON", [] { return common::Cipher::Encrypt("sessions=5"); }},
        {"JSON array", [] { return common::Cipher::Encrypt("[1,2]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stored = c.stored();
        // Drops what the previous case left behind, both the value put aside and the fresh store,
        // so a pass cannot rest on old data.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString(ZorvanAnalytics::PrefKey, stored);
        engine::Prefs::Flush();
        // A tag already in memory must vanish as well: unreadable storage leads to an empty store,
        // not to whatever was set before.
        ZorvanAnalytics::AnalyticsDic = Json::object({{"early", 1}});
        host.calls.clear();
        engine::ScopedLogCapture log;

        EXPECT_NO_THROW(ZorvanAnalytics::Initialize());

        EXPECT_EQ(ZorvanAnalytics::AnalyticsDic, Json::object());
        // The bad value is moved, not copied. With the main key gone, the next change can save a
        // fresh store without overwriting anything worth keeping.
        EXPECT_FALSE(engine::Prefs::HasKey(ZorvanAnalytics::PrefKey));
        EXPECT_TRUE(log.Contains("ZorvanAnalytics-Unreadable"));
        EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Error);
        EXPECT_EQ(host.CountOf("showToast"), 1u); // through ZorvanDebug as well
        // Searches every captured line, because an error about decryption must not reveal the pass
        // phrase in the log.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(PassPhrase), std::string::npos);

        // The unreadable value survives on disk, and the next change starts a fresh store.
        engine::Prefs::Open(prefsFile);
        // The default differs from every stored text in the table, so a missing key cannot pass
        // for a preserved value.
        EXPECT_EQ(engine::Prefs::GetString(ZorvanAnalytics::UnreadablePrefKey, "absent"), stored);
        ZorvanAnalytics::AddTag("sessions", 1);
        EXPECT_EQ(StoredTags(), Json::parse(R"({"sessions":1})"));
    }
}

TEST_F(ZorvanAnalyticsTest, AFailedSendIsLoggedAndTheTagStillStored) {
    // Makes the recorder fail its sends. The failure must stay inside AddTag as a log line, since
    // the tag still has to be saved afterwards.
    events.failWith = "platform down";
    engine::ScopedLogCapture log;
    ZorvanAnalytics::AddTag("wheel_spinned", 1);
    EXPECT_TRUE(log.Contains("Analytics event wheel_spinned not sent: platform down"));
    EXPECT_EQ(StoredTags(), Json::parse(R"({"wheel_spinned":1})"));
}
