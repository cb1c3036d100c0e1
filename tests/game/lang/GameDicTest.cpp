/*
 * Checks text lookup by database string and by message key, the store records built from the build
 * configuration, and how initialisation settles on a store and a language. Init works from the
 * static EnumStoreSet, Stores and Langs plus two preferences, and leaves its result in the static
 * Store and Lang, which db and tr then read. Since that state outlives a test, the fixture resets
 * it before and after each of its tests. The needed order is to set the store and the preferences,
 * call Init, then look texts up. Lookup tests that need no preferences install a hand-made
 * GameLang instead.
 */
#include "game/lang/GameDic.h"

#include "StoreBuildConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/World.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Lang points into this object rather than owning a copy, so it must be cleared before the object
// dies. The destructor does that even when a failed ASSERT leaves the test early.
struct LangScope {
    GameLang lang;
    LangScope() { GameDic::Lang = &lang; }
    ~LangScope() { GameDic::Lang = nullptr; }
};

// Fresh preferences and the build's store records and languages for every test.
class GameDicInit : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Open(temp / "prefs.json");
        GameDic::ResetToBuildDefaults();
        GameDic::OnStoreSelected = nullptr;
    }
    // The hook goes first because a test may have installed a lambda that refers to its own local
    // variables, which are gone by now. Preferences close here, while the temporary folder that
    // holds their file still exists.
    void TearDown() override {
        GameDic::OnStoreSelected = nullptr;
        GameDic::ResetToBuildDefaults();
        engine::Prefs::Close();
    }
    // An empty value deletes the key, so an empty column in a test table means "not set" and not
    // "set to an empty text".
    static void SetPref(const char* key, const std::string& value) {
        if (value.empty())
            engine::Prefs::DeleteKey(key);
        else
            engine::Prefs::SetString(key, value);
    }

    // Destroyed with the fixture, which happens after TearDown has closed the preferences file
    // inside it.
    test_support::TempFolder temp;
};
} // namespace

TEST(GameDic, NoLanguageGivesEmptyTexts) {
    // No language at all differs from a missing entry: the result is empty, not the key or the
    // original text.
    GameDic::Lang = nullptr;
    EXPECT_EQ(GameDic::db("Harbour Sprint"), "");
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "");
}

TEST(GameDic, DatabaseTextsTranslateOrStayAsWritten) {
    LangScope scope;
    // Three rules in one table: a backslash followed by n in the stored text comes out as a real
    // line break, an empty translation counts as missing, and the first of two entries with the
    // same key wins.
    scope.lang.DBTexts = {
        {"Harbour Sprint", "Sprint\\nHarbour"}, {"Empty", ""}, {"Harbour Sprint", "second"}};
    EXPECT_EQ(GameDic::db("Harbour Sprint"), "Sprint\nHarbour");
    EXPECT_EQ(GameDic::db("Empty"), "Empty");
    EXPECT_EQ(GameDic::db("Unknown, with comma"), "Unknown, with comma");
}

TEST(GameDic, MessagesFallBackToTheirKeyText) {
    LangScope scope;
    // Message keys are stored between percent signs, and the fallback shows them that way, so an
    // untranslated message stands out on screen.
    scope.lang.DyTexts = {{"%sys_ok%", "OK"}, {"%sys_upgrade%", ""}};
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "OK");
    EXPECT_EQ(GameDic::tr(Dic::sys_upgrade), "%sys_upgrade%");
    EXPECT_EQ(GameDic::tr(Dic::special_prize), "%special_prize%");
}

TEST(Dic, NamesAndPositionsAgree) {
    EXPECT_EQ(DicName(Dic::price), "price");
    // Pins the position of an existing key. Inserting a key before it would shift the number and
    // fail here.
    EXPECT_EQ(static_cast<int>(Dic::special_prize), 63);
    EXPECT_EQ(DicFromName("account_locked"), Dic::account_locked);
    EXPECT_FALSE(DicFromName("nope").has_value());
    // Keys added after the original set take the next positions.
    EXPECT_EQ(DicName(Dic::too_many_attempts), "too_many_attempts");
    // One past the last key gives an empty name instead of reading beyond the names.
    EXPECT_EQ(DicName(static_cast<Dic>(DicCount)), "");
}

TEST(GameDic, CodesAndStoreNames) {
    EXPECT_EQ(EnumLangFromName("fa"), EnumLangs::fa);
    EXPECT_EQ(EnumLangFromName("ru"), EnumLangs::ru);
    // Names are matched exactly: another case or an empty text gives no value, not a default
    // language.
    EXPECT_FALSE(EnumLangFromName("FA").has_value());
    EXPECT_FALSE(EnumLangFromName("").has_value());
    EXPECT_EQ(static_cast<int>(EnumStores::Myket), 3);
    EXPECT_EQ(EnumStoreFromName(EnumStoreName(EnumStores::AppleStore)), EnumStores::AppleStore);
    EXPECT_EQ(std::string(EnumStoreName(static_cast<EnumStores>(7))), "");
}

TEST(GameDic, StoreRecordsCarryTheBuildSettings) {
    const std::vector<AppStore> records = AppStore::BuildRecords();
    // An ASSERT, because the indexed checks below would read past the end of a shorter list.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].EnumStore, EnumStores::CafeBazaar);
    EXPECT_EQ(records[1].EnumStore, EnumStores::Myket);
    EXPECT_EQ(records[2].EnumStore, EnumStores::GooglePlay);
    for (const AppStore& record : records) {
        // Google Play is the one record for the World region with English as its default; the two
        // others are Iran with Persian.
        const bool iran = record.EnumStore != EnumStores::GooglePlay;
        EXPECT_EQ(record.Region, iran ? MarketRegion::Iran : MarketRegion::World);
        EXPECT_EQ(record.DefaultEnumLang, iran ? EnumLangs::fa : EnumLangs::en);
        EXPECT_EQ(record.ProjectName, StoreBuildConfig::ProjectName);
        EXPECT_EQ(record.PortNo, StoreBuildConfig::PortNo);
        EXPECT_EQ(record.IpAddress, StoreBuildConfig::IpAddress);
        EXPECT_EQ(record.Website, StoreBuildConfig::Website);
        EXPECT_EQ(record.PrivacyPolicyURL, StoreBuildConfig::PrivacyPolicyURL);
    }
    EXPECT_EQ(GameDic::EnumStoreSet, EnumStoreFromName(StoreBuildConfig::Store));
}

TEST_F(GameDicInit, LanguageFollowsRegionAndPreferences) {
    struct Case {
        EnumStores store;
        std::string overrideLang, systemLang;
        EnumLangs expected;
    };
    // The override is looked at first, then the system language, then the store's default. With
    // override "xx" and system "fa", the override is set but names no language, so the result is
    // the default en and the system value is not tried. In the Iran region neither preference
    // counts.
    const Case cases[] = {
        {EnumStores::GooglePlay, "", "", EnumLangs::en},
        {EnumStores::GooglePlay, "fa", "", EnumLangs::fa},
        {EnumStores::GooglePlay, "", "fa", EnumLangs::fa},
        {EnumStores::GooglePlay, "en", "fa", EnumLangs::en}, // the override wins
        {EnumStores::GooglePlay, "xx", "fa", EnumLangs::en}, // a bad override is not skipped over
        {EnumStores::GooglePlay, "FA", "", EnumLangs::en},   // codes are exact
        {EnumStores::GooglePlay, "fr", "fa", EnumLangs::en}, // no French dictionary
        {EnumStores::CafeBazaar, "en", "en", EnumLangs::fa}, // Iran: always the default
        {EnumStores::CafeBazaar, "", "", EnumLangs::fa},
        {EnumStores::Myket, "", "en", EnumLangs::fa},
    };
    for (const Case& c : cases) {
        // Both keys are written or deleted for each row, so no row inherits a preference from the
        // one before.
        SetPref(GameDic::OverrideLangKey, c.overrideLang);
        SetPref(GameDic::SystemLangKey, c.systemLang);
        GameDic::EnumStoreSet = c.store;
        GameDic::Init();
        const std::string what = std::string(EnumStoreName(c.store)) + " override '" + c.overrideLang +
                                 "' system '" + c.systemLang + "'";
        EXPECT_EQ(GameDic::Store.EnumStore, c.store) << what;
        ASSERT_NE(GameDic::Lang, nullptr) << what;
        EXPECT_EQ(GameDic::Lang->EnumLang, c.expected) << what;
    }
}

TEST_F(GameDicInit, BuiltInLanguagesTranslate) {
    SetPref(GameDic::OverrideLangKey, "fa");
    // Google Play is chosen because its region honours the override; an Iran store would stay
    // Persian in the second half of the test.
    GameDic::EnumStoreSet = EnumStores::GooglePlay;
    GameDic::Init();
    ASSERT_NE(GameDic::Lang, nullptr);
    EXPECT_EQ(GameDic::Lang->LangAlign, Alignment::RightToLeft);
    EXPECT_EQ(GameDic::tr(Dic::last_lap), "دور آخر!");
    EXPECT_EQ(GameDic::db("Oil Drum"), "بشکه روغن");
    EXPECT_EQ(GameDic::db("not a database text"), "not a database text");

    SetPref(GameDic::OverrideLangKey, "en");
    GameDic::Init();
    EXPECT_EQ(GameDic::Lang->LangAlign, Alignment::LeftToRight);
    EXPECT_EQ(GameDic::tr(Dic::last_lap), "Last lap!");
    EXPECT_EQ(GameDic::db("Oil Drum"), "Oil Drum");
}

TEST_F(GameDicInit, MissingLanguageLeavesNone) {
    // A default GameLang counts as English, and having one entry in the list keeps Init from
    // adding the built-in dictionaries.
    GameDic::Langs.push_back(std::make_unique<GameLang>()); // English only
    GameDic::EnumStoreSet = EnumStores::CafeBazaar;         // wants fa
    engine::ScopedLogCapture log;
    GameDic::Init();
    // Another available language is not used as a substitute: Lang stays null, and the lookups
    // below then give empty texts.
    EXPECT_EQ(GameDic::Lang, nullptr);
    EXPECT_TRUE(log.Contains("No dictionary for the language fa"));
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "");
    EXPECT_EQ(GameDic::db("Rider"), "");
    EXPECT_FALSE(GameDic::DicAvailable(EnumLangs::fa));
    EXPECT_TRUE(GameDic::DicAvailable(EnumLangs::en));
}

TEST_F(GameDicInit, ChosenRecordGoesToTheTransport) {
    AppStore first = AppStore::ForBuild(EnumStores::Myket);
    first.IpAddress = "first.example:1";
    AppStore last = AppStore::ForBuild(EnumStores::Myket);
    last.IpAddress = "last.example:2";
    last.ProjectName = "mc-myket";
    // Two Myket records surround one for another store, so the outcome shows both the filtering by
    // store and which duplicate is taken.
    GameDic::Stores = {first, AppStore::ForBuild(EnumStores::GooglePlay), last};
    GameDic::EnumStoreSet = EnumStores::Myket;

    GameDic::Init(); // nothing installed: nothing to copy to
    std::vector<AppStore> seen;
    // Copies each record it is given. The single entry expected below shows that the hook runs
    // once per Init, although two records match.
    GameDic::OnStoreSelected = [&seen](const AppStore& store) { seen.push_back(store); };
    GameDic::Init();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].IpAddress, "last.example:2"); // the last matching record
    EXPECT_EQ(seen[0].ProjectName, "mc-myket");
    EXPECT_EQ(GameDic::Store.IpAddress, "last.example:2");
}

TEST_F(GameDicInit, NoRecordForTheBuildStoreUsesTheBuildSettings) {
    // The build's records hold no AppleStore entry, so Init has to make one from the build
    // settings, after logging the gap. Its default language is English.
    GameDic::EnumStoreSet = EnumStores::AppleStore;
    engine::ScopedLogCapture log;
    GameDic::Init();
    EXPECT_TRUE(log.Contains("No store record for AppleStore"));
    EXPECT_EQ(GameDic::Store.EnumStore, EnumStores::AppleStore);
    EXPECT_EQ(GameDic::Store.IpAddress, StoreBuildConfig::IpAddress);
    ASSERT_NE(GameDic::Lang, nullptr);
    EXPECT_EQ(GameDic::Lang->EnumLang, EnumLangs::en);
}

TEST_F(GameDicInit, OnlyTheChosenStoresObjectsShow) {
    engine::World world;
    engine::GameObject& bazaarBanner = world.CreateObject("bazaar banner");
    engine::GameObject& playBanner = world.CreateObject("play banner");
    GameDic::Stores = AppStore::BuildRecords();
    // Indexes follow the order of BuildRecords: 0 is CafeBazaar, 2 is GooglePlay. The null entry
    // checks that Init skips empty slots in the list.
    GameDic::Stores[0].ShowOnlyObjects = {&bazaarBanner};
    GameDic::Stores[2].ShowOnlyObjects = {&playBanner, nullptr};
    // Switched off beforehand, so the check at the end proves that Init turns the chosen store's
    // objects on and does not merely leave them alone.
    playBanner.SetActive(false);

    GameDic::EnumStoreSet = EnumStores::GooglePlay;
    GameDic::Init();
    EXPECT_FALSE(bazaarBanner.activeSelf());
    EXPECT_TRUE(playBanner.activeSelf());
}
