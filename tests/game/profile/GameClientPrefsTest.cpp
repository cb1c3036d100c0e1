/*
 * Exercises how a player's profile and account keys survive in the preferences file, including
 * when what is stored there can't be read. A typical test puts a value under a key, reopens the
 * preferences so that later reads come from the file, then builds a client and calls
 * LoadFromPrefs. Readable documents fill the fields, while unreadable ones are moved to a separate
 * key and the client runs on defaults with StoredProfileUnreadable set. The preferences, the
 * default client and the CommonDB tables are shared static state, so tests reset or refill them
 * before relying on them.
 */
#include "ProfileFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

class GameClientPrefsTest : public ProfileFixture {
protected:
    // Reads the raw bytes without going through Prefs, so a test sees what has really reached the
    // disk and can search it for text that should be enciphered.
    std::string PrefsFileText() const {
        std::ifstream in(prefsFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A profile with several bikes owned and missions played.
    static void Play(GameClient& client) {
        // The values differ from the defaults (gold 99 against 20, for instance), so a field that
        // was not saved or not loaded shows up as a mismatch.
        client.name = "Ali";
        client.gold = 99;
        client.money = 12345;
        client.trophy = 310;
        client.milage = 812.75f;
        client.inv_redeem = true;
        client.gift_code = "NOWRUZ";
        client.bike_id = 3;
        for (int uid : {3, 7, 12}) {
            // Worked for bike 7: LvSpeed is 7 % 6 = 1 and Milage is 100.5 + 7 = 107.5. The
            // round-trip test checks that level, so a change to the formula must be carried over
            // there.
            ClientBike& bike = client.bikes_data[static_cast<std::size_t>(uid)];
            bike.HasBike = 1;
            bike.LvSpeed = uid % 6;
            bike.Milage = 100.5f + static_cast<float>(uid);
            bike.PrcEngine = 0.4f;
        }
        // Missions 0 to 44 are played and 45 onwards stay untouched, which gives the round trip a
        // boundary to check. Mission 44 gets 60 + 44 * 1.25 = 115 seconds, a value a float holds
        // exactly.
        for (int uid = 0; uid < 45; ++uid) {
            ClientMission& mission = client.missions_data[static_cast<std::size_t>(uid)];
            mission.BestTime = 60.0f + static_cast<float>(uid) * 1.25f;
            mission.BestPlace = 1 + uid % 4;
            mission.Stars = 3 - uid % 4;
        }
    }
};

} // namespace

TEST_F(GameClientPrefsTest, AccountKeysAndTheirDefaults) {
    // With nothing stored, the two text keys read as a dash and the number as -1, so callers must
    // treat these as "no account" and not as real values.
    EXPECT_EQ(GameClient::MainId(), "-");
    EXPECT_EQ(GameClient::MainUsername(), "-");
    EXPECT_EQ(GameClient::MainNo(), -1);

    GameClient::SetMainId("5f1d2c3b4a5968778695a4b3");
    GameClient::SetMainUsername("rider-save-code");
    GameClient::SetMainNo(1234567);
    // Written through to the file at once, the id and the save code enciphered.
    const std::string onDisk = PrefsFileText();
    EXPECT_EQ(onDisk.find("5f1d2c3b4a5968778695a4b3"), std::string::npos);
    EXPECT_EQ(onDisk.find("rider-save-code"), std::string::npos);
    // The key name stays legible in the file. Finding it shows that the save code was written, so
    // the two searches above don't pass merely because the file lacks the entry.
    EXPECT_NE(onDisk.find("ClientUN"), std::string::npos);

    engine::Prefs::Open(prefsFile);
    EXPECT_EQ(GameClient::MainId(), "5f1d2c3b4a5968778695a4b3");
    EXPECT_EQ(GameClient::MainUsername(), "rider-save-code");
    EXPECT_EQ(GameClient::MainNo(), 1234567);
}

TEST_F(GameClientPrefsTest, ASaveCodeStoredInClearIsReadAndEnciphered) {
    // Bypasses SetMainUsername to plant an unenciphered value. The first read returns it and
    // rewrites it enciphered, and the second read has to decipher the rewritten form, so both
    // paths must give the same text.
    engine::Prefs::SetString(GameClient::ClientUNKey, "AbC12d-18446744073709551615");
    ReopenPrefs();
    EXPECT_EQ(GameClient::MainUsername(), "AbC12d-18446744073709551615");
    EXPECT_EQ(PrefsFileText().find("18446744073709551615"), std::string::npos);
    EXPECT_EQ(GameClient::MainUsername(), "AbC12d-18446744073709551615");
}

TEST_F(GameClientPrefsTest, FirstStartSavesTheNewPlayersDocument) {
    GameClient client(false);
    client.LoadFromPrefs();
    EXPECT_FALSE(client.StoredProfileUnreadable);
    // An assertion that stops the test, because the comparison that follows needs a stored
    // document to decipher.
    ASSERT_TRUE(engine::Prefs::HasKey(GameClient::ClientDataKey));
    EXPECT_EQ(StoredDocument(), client.MongoClient);
    EXPECT_EQ(client.gold.Get(), 20);
}

TEST_F(GameClientPrefsTest, SaveAndLoadRoundTripThroughTheFile) {
    GameClient played(false);
    Play(played);
    ASSERT_TRUE(played.SaveToPrefs());
    ReopenPrefs();

    // Dropping the shared default client makes the next construction build it again, so the loaded
    // values can't lean on an object left over from the played client.
    GameClient::DefaultClient.reset();
    GameClient loaded(false);
    loaded.LoadFromPrefs();
    EXPECT_FALSE(loaded.StoredProfileUnreadable);
    EXPECT_EQ(loaded.MongoClient, played.MongoClient);
    EXPECT_EQ(loaded.name, "Ali");
    EXPECT_EQ(loaded.gold.Get(), 99);
    EXPECT_EQ(loaded.milage.Get(), 812.75f);
    EXPECT_TRUE(loaded.inv_redeem);
    EXPECT_EQ(loaded.bike_id.Get(), 3);
    // Play gave bike 7 the level 7 % 6 = 1.
    EXPECT_EQ(loaded.bikes_data[7].LvSpeed.Get(), 1);
    EXPECT_EQ(loaded.bikes_data[7].PrcEngine.Get(), 0.4f);
    EXPECT_TRUE(loaded.bikes_data[0].IsOwned()); // the starting bike, from the default record
    EXPECT_EQ(loaded.missions_data[44].BestTime.Get(), 115.0f);
    EXPECT_FALSE(loaded.missions_data[45].IsOwned());
    // The document is stored enciphered.
    EXPECT_EQ(PrefsFileText().find("NOWRUZ"), std::string::npos);
}

TEST_F(GameClientPrefsTest, StoredKeysTheDocumentLacksAreDropped) {
    // Mixes a known key, an unknown key and a number held as text. The load takes gold as 41 and
    // money as 7, drops "hacked", and fills the rest from defaults, which brings the document to
    // its 21 keys.
    const Json stored = Json::parse(R"({"gold":41,"hacked":1,"money":"7"})");
    engine::Prefs::SetString(GameClient::ClientDataKey, common::Cipher::Encrypt(stored.dump()));
    GameClient client(false);
    client.LoadFromPrefs();
    EXPECT_EQ(client.gold.Get(), 41);
    EXPECT_EQ(client.money.Get(), 7);
    EXPECT_FALSE(client.MongoClient.contains("hacked"));
    EXPECT_EQ(client.MongoClient.size(), 21u);
}

TEST_F(GameClientPrefsTest, AnUnreadableStoredProfileIsKeptAsideAndNeverOverwritten) {
    // The stored text is produced by a function, so each case is built when its turn comes and any
    // enciphering happens inside the loop under that case's trace.
    struct Case {
        const char* what;
        std::function<std::string()> stored;
    };
    const std::vector<Case> cases = {
        {"not Base64", [] { return std::string("{\"gold\":1}"); }},
        {"too short", [] { return std::string("AAECAwQFBgcICQ=="); }},
        {"empty", [] { return std::string(); }},
        {"wrong pass phrase", [] { return common::Cipher::Encrypt(R"({"gold":1000})", "another phrase"); }},
        {"not JSON", [] { return common::Cipher::Encrypt("gold=1000; last read"); }},
        {"JSON array", [] { return common::Cipher::Encrypt(R"([{"gold":1000}])"); }},
        {"bad record", [] { return common::Cipher::Encrypt(R"({"gold":1000,"bikes_data":"HB1,LSx;"})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one preferences file. Without this, the value set aside by the previous
        // case would still be there and could make the current one look unreadable by itself.
        engine::Prefs::DeleteAll();
        GameClient::SetMainId("account-17");
        // Built once and kept, because the copy set aside is later compared with exactly this
        // text.
        const std::string stored = c.stored();
        engine::Prefs::SetString(GameClient::ClientDataKey, stored);
        ReopenPrefs();

        // Starts after the setup, so the count of one and the first line's level refer to what the
        // load itself logs.
        engine::ScopedLogCapture log;
        GameClient client(false);
        EXPECT_NO_THROW(client.LoadFromPrefs());

        EXPECT_TRUE(client.StoredProfileUnreadable);
        EXPECT_EQ(client.gold.Get(), 20); // the defaults, not the 1000 stored
        EXPECT_EQ(client.MongoClient.size(), 21u);
        EXPECT_FALSE(engine::Prefs::HasKey(GameClient::ClientDataKey));
        // Setting the profile aside leaves the account id alone, so the player is still tied to
        // the same account.
        EXPECT_EQ(GameClient::MainId(), "account-17");
        ASSERT_EQ(log.Count("ClientData-Unreadable"), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        for (const auto& line : log.Lines()) {
            // The log may say that a profile was unreadable but must not reveal the pass phrase or
            // deciphered content. The "not JSON" case deciphers to text holding "gold=1000", which
            // a careless parse message would quote.
            EXPECT_EQ(line.text.find(PassPhrase), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("gold=1000"), std::string::npos) << line.text;
        }

        // Durable: the next run still finds the value aside, and does not store defaults
        // in place of the profile the server holds.
        engine::Prefs::Open(prefsFile);
        EXPECT_EQ(engine::Prefs::GetString(GameClient::ClientDataUnreadableKey, "absent"), stored);
        // With no profile under the usual key this resembles a first start, which would save the
        // defaults. The value set aside tells the two apart: the flag is raised again and nothing
        // is stored.
        GameClient nextRun(false);
        nextRun.LoadFromPrefs();
        EXPECT_TRUE(nextRun.StoredProfileUnreadable);
        EXPECT_FALSE(engine::Prefs::HasKey(GameClient::ClientDataKey));

        // Once a profile has been saved again, starts are normal.
        nextRun.StoredProfileUnreadable = false;
        nextRun.SaveToPrefs();
        GameClient later(false);
        later.LoadFromPrefs();
        EXPECT_FALSE(later.StoredProfileUnreadable);
        // The copy outlives the new save. A start counts as normal because a readable profile is
        // present, not because the copy has gone.
        EXPECT_EQ(engine::Prefs::GetString(GameClient::ClientDataUnreadableKey, "absent"), stored);
    }
}

TEST_F(GameClientPrefsTest, OneUnreadableValueCostsOnlyThatValue) {
    // Here the damage is limited to single values: an object for money, an array for notif_id and
    // a word for xp. Gold and name still load, unlike a malformed bike record, which sends the
    // whole stored profile aside.
    const std::string stored =
        common::Cipher::Encrypt(R"({"gold":777,"money":{"v":1},"name":"Sara","notif_id":[1,2],"xp":"lots"})");
    engine::Prefs::SetString(GameClient::ClientDataKey, stored);
    ReopenPrefs();
    engine::ScopedLogCapture log;
    GameClient client(false);
    client.LoadFromPrefs();
    EXPECT_FALSE(client.StoredProfileUnreadable);
    EXPECT_EQ(client.gold.Get(), 777);
    EXPECT_EQ(client.name, "Sara");
    EXPECT_EQ(client.money.Get(), 500); // the default client's
    EXPECT_EQ(client.xp.Get(), 0);
    EXPECT_TRUE(log.Contains("money, notif_id"));
    EXPECT_TRUE(log.Contains("Profile value xp is unreadable"));
    // The whole stored text is kept in a timed backup.
    std::vector<std::string> backups;
    // Timed backups use the unreadable key followed by "@" and a suffix. Searching backwards from
    // position 0 can match only at the start, so this is a prefix test.
    for (const auto& entry : engine::Prefs::Instance().Entries())
        if (entry.first.rfind(std::string(GameClient::ClientDataUnreadableKey) + "@", 0) == 0)
            backups.push_back(std::get<std::string>(entry.second));
    EXPECT_EQ(backups, std::vector<std::string>{stored});
}

TEST_F(GameClientPrefsTest, BackupsOfUnreadableProfilesAreKeptPerTimeNotOverwritten) {
    std::vector<std::string> stored;
    for (int i = 0; i < 5; ++i) {
        // Enciphering under another phrase makes each text unreadable, and the counter makes them
        // distinct, so the survivors can be identified.
        stored.push_back(common::Cipher::Encrypt("broken " + std::to_string(i), "another phrase"));
        engine::Prefs::SetString(GameClient::ClientDataKey, stored.back());
        engine::ScopedLogCapture quiet;
        GameClient client(false);
        client.LoadFromPrefs();
        EXPECT_TRUE(client.StoredProfileUnreadable);
    }
    ReopenPrefs();
    // The latest under the usual key, the three before it in timed slots, the oldest dropped.
    EXPECT_EQ(engine::Prefs::GetString(GameClient::ClientDataUnreadableKey), stored[4]);
    std::vector<std::string> kept;
    for (const auto& entry : engine::Prefs::Instance().Entries())
        if (entry.first.rfind(std::string(GameClient::ClientDataUnreadableKey) + "@", 0) == 0)
            kept.push_back(std::get<std::string>(entry.second));
    // Both lists are sorted because the order of the entries is not what is being checked, only
    // which texts survive: numbers 1, 2 and 3, with 4 under the usual key and 0 gone.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = {stored[1], stored[2], stored[3]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST_F(GameClientPrefsTest, AStoredBikeOutsideTheBikesRidesTheFirstOwnedOne) {
    // Thirteen bikes make 0 to 12 the valid ids. The loop tries -1 just below, 13 just above and
    // 99 far beyond.
    CommonDB::Bikes.assign(13, CommonDB::BikeData{});
    for (int stored : {-1, 13, 99}) {
        SCOPED_TRACE(stored);
        GameClient client(false);
        // Takes away the starting bike so that 4 is the lowest owned index. Otherwise the fallback
        // would be 0, which is also the default bike_id and would prove little.
        client.bikes_data[0].HasBike = 0;
        client.bikes_data[4].HasBike = 1;
        client.bikes_data[9].HasBike = 1;
        client.bike_id = stored;
        engine::ScopedLogCapture log;
        EXPECT_EQ(client.SelectedBike(), 4);
        EXPECT_TRUE(log.Contains("names no bike"));
        EXPECT_EQ(client.bike_id.Get(), stored); // not rewritten
        client.UpdateMongoClient();
        EXPECT_EQ(client.MongoClient.at("bike_id"), stored);
    }
    GameClient valid(false);
    // An id inside the table is returned as it stands, although this client owns only bike 0: the
    // range is checked here, not ownership.
    valid.bike_id = 12;
    EXPECT_EQ(valid.SelectedBike(), 12);
    // The table is static and would otherwise carry its 13 rows into later tests. The checks above
    // don't stop the test when they fail, so this line is still reached.
    CommonDB::Bikes.clear();
}

TEST_F(GameClientPrefsTest, AnUnreadableAccountIdIsKeptAsideAndReadsAsNone) {
    GameClient played(false);
    Play(played);
    played.SaveToPrefs();
    // A good profile is saved first and only the id is spoiled, which shows that the two keys fail
    // independently.
    const std::string badId = common::Cipher::Encrypt("account-17", "another phrase");
    engine::Prefs::SetString(GameClient::ClientIdKey, badId);
    ReopenPrefs();

    engine::ScopedLogCapture log;
    GameClient client(false);
    client.LoadFromPrefs();
    EXPECT_FALSE(client.StoredProfileUnreadable); // the profile itself is readable
    EXPECT_EQ(client.gold.Get(), 99);
    EXPECT_EQ(GameClient::MainId(), "-");
    EXPECT_TRUE(log.Contains("ClientId-Unreadable"));
    EXPECT_FALSE(engine::Prefs::HasKey(GameClient::ClientIdKey));
    // Reading from the file again shows that both the removal of the bad id and its copy were
    // written out, not just held in memory.
    ReopenPrefs();
    EXPECT_EQ(GameClient::MainId(), "-");
    EXPECT_EQ(engine::Prefs::GetString(GameClient::ClientIdUnreadableKey), badId);
}

TEST_F(GameClientPrefsTest, InviteCodesForwardToTheSharedCodec) {
    EXPECT_EQ(GameClient::ClientNoToInvID(-1), "-");
    // 35 and 36 lie on either side of the step from one base-36 digit to two, and 2147483647 is
    // the largest 32-bit int. Each must give seven characters and convert back unchanged.
    for (int n : {0, 1, 35, 36, 1234567, 2147483647}) {
        const std::string code = GameClient::ClientNoToInvID(n);
        EXPECT_EQ(code.size(), 7u);
        EXPECT_EQ(GameClient::InvID2ClientNo(code), n);
    }
    // A code of the wrong length yields -1, the same number that stands for no account.
    EXPECT_EQ(GameClient::InvID2ClientNo("abc"), -1);
    EXPECT_EQ(GameClient::CodeToChar(35), "z");
    EXPECT_EQ(GameClient::CharToCode('a'), 10);
    EXPECT_EQ(GameClient::PowerInt(36, 2), 1296);
}
