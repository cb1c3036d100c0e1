/*
 * Checks the in-memory side of a profile: the default client built from a database row, the JSON
 * document in MongoClient and the typed fields beside it. UpdateLocalClient reads the document
 * into the fields and UpdateMongoClient writes the fields back, so tests change one side, call the
 * matching method and inspect the other. Values that don't read fall back to the default client,
 * which therefore has to exist before a client can be built. OverlayDocument merges another
 * document by way of the known keys.
 */
#include "ProfileFixture.h"

#include "engine/core/Log.h"
#include "game/profile/ProfileParseError.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

class GameClientTest : public ProfileFixture {};

// The keys of a new player's document in their exact order. The order matters: tests compare it as
// a list and also use it to predict where missing keys are appended.
const std::vector<std::string> DocumentKeys = {"notif_id",
                                               "name",
                                               "xp",
                                               "trophy",
                                               "money",
                                               "gold",
                                               "milage",
                                               "bike_id",
                                               "inv_cnt",
                                               "inv_redeem",
                                               "gift_code",
                                               "install_brn",
                                               "install_skv",
                                               "install_trw",
                                               "join_telegram",
                                               "rate_us",
                                               "nxt_vid_time",
                                               "nxt_vid_money_time",
                                               "nxt_vid_gold_time",
                                               "bikes_data",
                                               "missions_data"};

// Relies on the ordered JSON type, which iterates in insertion order. The default nlohmann::json
// would sort the keys and hide a change of order.
std::vector<std::string> Keys(const Json& document) {
    std::vector<std::string> keys;
    for (const auto& item : document.items())
        keys.push_back(item.key());
    return keys;
}

// Returns the number after the prefix, so "Racer 1234" gives 1234. A wrong prefix is reported but
// does not stop the function, and std::stoi then throws if no number follows.
int Suffix(const std::string& name, const std::string& prefix) {
    EXPECT_TRUE(name.starts_with(prefix)) << name;
    return std::stoi(name.substr(prefix.size()));
}

} // namespace

TEST_F(GameClientTest, ANewPlayersDocument) {
    GameClient client(false);
    const Json& doc = client.MongoClient;

    EXPECT_EQ(Keys(doc), DocumentKeys);
    const int suffix = Suffix(doc["name"].get<std::string>(), "Racer ");
    EXPECT_GE(suffix, 1000);
    EXPECT_LE(suffix, 9998);
    EXPECT_EQ(doc["notif_id"], "");
    EXPECT_EQ(doc["xp"], 0);
    EXPECT_EQ(doc["trophy"], 0);
    EXPECT_EQ(doc["money"], 500);
    EXPECT_EQ(doc["gold"], 20);
    EXPECT_EQ(doc["milage"], 0.0);
    // JSON numbers compare by value, so an integer 0 would pass the check above. The type is
    // checked separately to keep the distance stored as a floating-point number.
    EXPECT_TRUE(doc["milage"].is_number_float());
    EXPECT_EQ(doc["bike_id"], 0);
    EXPECT_EQ(doc["inv_redeem"], false);
    EXPECT_EQ(doc["gift_code"], "none");
    for (const char* task :
         {"inv_cnt", "install_brn", "install_skv", "install_trw", "join_telegram", "rate_us"})
        EXPECT_EQ(doc[task], 0) << task;
    // Every video is available at once.
    EXPECT_EQ(doc["nxt_vid_time"], Now - 600);
    EXPECT_EQ(doc["nxt_vid_money_time"], Now - 300);
    EXPECT_EQ(doc["nxt_vid_gold_time"], Now - 900);
    // Each record ends with a semicolon, and an unowned bike is nothing but its semicolon. The
    // owned bike 0 plus 49 more separators makes 50 records; the 100 unplayed missions are 100
    // bare separators.
    EXPECT_EQ(doc["bikes_data"], "HB1,LS0,LT0,LC0,LB0,MI0,PO1,PT1,CO0;" + std::string(49, ';'));
    EXPECT_EQ(doc["missions_data"], std::string(100, ';'));

    EXPECT_TRUE(client.bikes_data[0].IsOwned());
    EXPECT_EQ(std::count_if(client.bikes_data.begin(), client.bikes_data.end(),
                            [](const ClientBike& b) { return b.IsOwned(); }),
              1);
    EXPECT_EQ(client.missions_data.size(), 100u);
    EXPECT_TRUE(client.client_id.empty());
}

TEST_F(GameClientTest, TheDefaultClientComesFromTheDatabaseRow) {
    // Spaces around the columns are trimmed. The first column does not become the name, which
    // stays "Racer", and the next four give trophy, money, gold and the starting bike.
    CommonDB::DefaultUserRow = " Rider , 7 , 800 , 30 , 2 , 999";
    GameClient::CreateDefaultClient();
    const GameClient& def = *GameClient::DefaultClient;
    EXPECT_EQ(def.name, "Racer");
    EXPECT_EQ(def.trophy.Get(), 7);
    EXPECT_EQ(def.money.Get(), 800);
    EXPECT_EQ(def.gold.Get(), 30);
    EXPECT_EQ(def.bike_id.Get(), 2);
    EXPECT_EQ(def.xp.Get(), 0); // whatever the row holds after its fifth column
    EXPECT_TRUE(def.bikes_data[2].IsOwned());
    EXPECT_FALSE(def.bikes_data[0].IsOwned());
    // The default client holds only typed fields. Its document stays empty, so code that needs
    // default values has to read them from the fields.
    EXPECT_TRUE(def.MongoClient.empty());

    GameClient client(false);
    EXPECT_EQ(client.bike_id.Get(), 2);
    // Bike 2 is the starting bike, so two empty records come first, then the owned one, then 47
    // more: 2 + 1 + 47 = 50.
    EXPECT_EQ(client.MongoClient["bikes_data"],
              ";;HB1,LS0,LT0,LC0,LB0,MI0,PO1,PT1,CO0;" + std::string(47, ';'));
}

TEST_F(GameClientTest, ABadDefaultClientRowRaises) {
    // The rows cover a missing column, text and a fraction where a whole number is needed, a blank
    // amount, and bike ids 50 and -1, just outside the 50 records.
    const char* rows[] = {"Rider,0,500,20",    "",
                          "Rider,x,500,20,0",  "Rider,0,500,20.5,0",
                          "Rider,0,500,20,50", "Rider,0,500,20,-1",
                          "Rider,0,,20,0"};
    for (const char* row : rows) {
        CommonDB::DefaultUserRow = row;
        EXPECT_THROW(GameClient::CreateDefaultClient(), ProfileParseError) << row;
        EXPECT_FALSE(GameClient::DefaultClient) << row;
        // A failed creation leaves no default client, so the constructor tries to build one itself
        // and raises the same error instead of producing a client without defaults.
        EXPECT_THROW(GameClient(false), ProfileParseError) << row;
    }
}

TEST_F(GameClientTest, ColumnReadersFallBackToTheDefault) {
    struct Case {
        const char* key;
        Json stored;
        std::function<bool(const GameClient&)> check;
    };
    // Whole numbers may arrive as text, with spaces, or as 12.0, but 12.5 and 3000000000, which
    // exceeds a 32-bit int, fall back to the default. Flags accept true or the words in either
    // case, not the number 1. Text columns turn a number into its digits.
    const std::vector<Case> cases = {
        {"gold", "abc", [](const GameClient& c) { return c.gold == 20; }},
        {"gold", "12", [](const GameClient& c) { return c.gold == 12; }},
        {"gold", " 7 ", [](const GameClient& c) { return c.gold == 7; }},
        {"gold", 12.0, [](const GameClient& c) { return c.gold == 12; }},
        {"gold", 12.5, [](const GameClient& c) { return c.gold == 20; }},
        {"gold", "12.5", [](const GameClient& c) { return c.gold == 20; }},
        {"gold", 3000000000LL, [](const GameClient& c) { return c.gold == 20; }},
        {"gold", nullptr, [](const GameClient& c) { return c.gold == 20; }},
        {"money", true, [](const GameClient& c) { return c.money == 500; }},
        {"milage", "1.5", [](const GameClient& c) { return c.milage == 1.5f; }},
        {"milage", 2, [](const GameClient& c) { return c.milage == 2.0f; }},
        {"milage", "far", [](const GameClient& c) { return c.milage == 0.0f; }},
        {"inv_redeem", true, [](const GameClient& c) { return c.inv_redeem; }},
        {"inv_redeem", "True", [](const GameClient& c) { return c.inv_redeem; }},
        {"inv_redeem", "false", [](const GameClient& c) { return !c.inv_redeem; }},
        {"inv_redeem", 1, [](const GameClient& c) { return !c.inv_redeem; }},
        {"gift_code", 42, [](const GameClient& c) { return c.gift_code == "42"; }},
        {"name", 5, [](const GameClient& c) { return c.name == "5"; }},
        {"nxt_vid_time", "soon", [](const GameClient& c) { return c.nxt_vid_time == Now - 600; }},
    };
    for (const Case& c : cases) {
        // A new client for each case keeps one altered column from affecting the next.
        GameClient client(false);
        client.MongoClient[c.key] = c.stored;
        client.UpdateLocalClient();
        EXPECT_TRUE(c.check(client)) << c.key << " = " << c.stored.dump();
    }
}

TEST_F(GameClientTest, TheNameSuffixIsDrawnUntilTheDocumentHoldsIt) {
    GameClient client(false);
    // With no name in the document, each update draws a new suffix. The document, not the field,
    // is what makes a name permanent.
    client.MongoClient.erase("name");
    std::set<std::string> names;
    for (int i = 0; i < 6; ++i) {
        client.UpdateLocalClient();
        Suffix(client.name, "Racer ");
        names.insert(client.name);
    }
    // Asks only for two different names among six draws, since a suffix may fairly repeat.
    EXPECT_GT(names.size(), 1u);

    // Writing the fields back puts the current name into the document, and from here on updates
    // read it instead of drawing again.
    client.UpdateMongoClient();
    const std::string fixed = client.name;
    for (int i = 0; i < 3; ++i) {
        client.UpdateLocalClient();
        EXPECT_EQ(client.name, fixed);
    }
}

TEST_F(GameClientTest, UpdateMongoClientKeepsTheKeyOrderAndAppendsMissingKeys) {
    GameClient client(false);
    // Keys already present keep their places, including the unknown "custom", and the missing ones
    // follow in the usual order. Gold shows the full circle: 5 is read, raised to 6 in the field
    // and written back.
    client.MongoClient = Json::parse(R"({"gold":5,"custom":"x","name":"Ali","bikes_data":""})");
    client.UpdateLocalClient();
    client.gold += 1;
    client.UpdateMongoClient();

    std::vector<std::string> expected = {"gold", "custom", "name", "bikes_data"};
    for (const std::string& key : DocumentKeys)
        if (std::find(expected.begin(), expected.end(), key) == expected.end())
            expected.push_back(key);
    EXPECT_EQ(Keys(client.MongoClient), expected);
    EXPECT_EQ(client.MongoClient["gold"], 6);
    EXPECT_EQ(client.MongoClient["name"], "Ali");
    EXPECT_EQ(client.MongoClient["custom"], "x");
}

TEST_F(GameClientTest, RecordListsAndTheirSeparators) {
    GameClient client(false);
    client.bikes_data[0].HasBike = 0;
    client.bikes_data[2].HasBike = 1;
    const std::string text = GameClient::SerializeData(client.bikes_data);
    EXPECT_EQ(text, ";;HB1,LS0,LT0,LC0,LB0,MI0,PO1,PT1,CO0;" + std::string(47, ';'));
    // The count of separators equals the number of records, because the last record is closed by
    // one too.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 50);
    EXPECT_EQ(GameClient::SerializeData(client.missions_data).size(), 100u);

    // A short list: the remaining records take the default client's values, so its
    // starting bike 0 reads as owned; pieces beyond the records are ignored.
    client.MongoClient["bikes_data"] = ";HB1,LS2";
    // The 120 separators put the final piece at index 120, past the last mission at 99, so it must
    // be dropped without disturbing the records before it.
    client.MongoClient["missions_data"] = "T61.5,P1,S3" + std::string(120, ';') + "T1,P1,S1";
    client.UpdateLocalClient();
    EXPECT_TRUE(client.bikes_data[0].IsOwned());
    EXPECT_EQ(client.bikes_data[1].LvSpeed.Get(), 2);
    EXPECT_TRUE(client.bikes_data[1].IsOwned());
    EXPECT_FALSE(client.bikes_data[2].IsOwned());
    EXPECT_EQ(client.bikes_data[49].PrcEngine.Get(), 1.0f);
    EXPECT_EQ(client.missions_data[0].Serialize(), "T61.5,P1,S3");
    EXPECT_FALSE(client.missions_data[99].IsOwned());

    // A record that does not read takes its default alone.
    client.MongoClient["bikes_data"] = ";HB1,LS2;HB1,LSx;";
    engine::ScopedLogCapture log;
    // The return value counts the unreadable records.
    EXPECT_EQ(client.UpdateLocalClient(), 1u);
    EXPECT_EQ(client.bikes_data[1].LvSpeed.Get(), 2);
    // Although "HB1" in the bad record reads well, the bike is not owned: a record is taken whole
    // or not at all.
    EXPECT_FALSE(client.bikes_data[2].IsOwned());
    EXPECT_TRUE(log.Contains("Profile record 2 of bikes_data is unreadable"));
}

TEST_F(GameClientTest, SetMongoClientStoresPlainNumbers) {
    GameClient client(false);
    client.SetMongoClient("a", SafeInt(4));
    client.SetMongoClient("b", SafeFloat(0.8f));
    client.SetMongoClient("c", true);
    // A string literal converts to bool by a built-in conversion, so text is stored next to a real
    // bool to show that it stays text.
    client.SetMongoClient("d", "text");
    EXPECT_EQ(client.MongoClient["a"], 4);
    // Simply widening 0.8f to double gives about 0.800000012, which is not equal to 0.8. The
    // stored number must be the short decimal, and the search of the dumped text below guards the
    // same point.
    EXPECT_EQ(client.MongoClient["b"], 0.8);
    EXPECT_EQ(client.MongoClient["c"], true);
    EXPECT_EQ(client.MongoClient["d"], "text");
    EXPECT_EQ(client.MongoClient.dump().find("0.800000"), std::string::npos);
}

TEST_F(GameClientTest, OverlayCopiesOnlyKnownKeys) {
    GameClient client(false);
    // Gold arrives as text and is still read as 77. Keys outside the document's own set are left
    // out, and the existing key order is unchanged.
    client.OverlayDocument(Json::parse(R"({"gold":"77","name":"Sara","_id":"abc","admin":true})"));
    EXPECT_EQ(client.gold.Get(), 77);
    EXPECT_EQ(client.name, "Sara");
    EXPECT_FALSE(client.MongoClient.contains("_id"));
    EXPECT_FALSE(client.MongoClient.contains("admin"));
    EXPECT_EQ(Keys(client.MongoClient), DocumentKeys);

    // A bad record in the overlay costs that record alone.
    engine::ScopedLogCapture log;
    // Record 0 is malformed and returns to the default starting bike, while record 1 after it and
    // the gold value are still applied. Loading from the preferences is stricter and sets the
    // whole profile aside for such a record.
    EXPECT_EQ(client.OverlayDocument(Json::parse(R"({"gold":"5","bikes_data":"HB1,LSx;HB1,LS3;"})")), 1u);
    EXPECT_EQ(client.gold.Get(), 5);
    EXPECT_EQ(client.bikes_data[0].Serialize(), "HB1,LS0,LT0,LC0,LB0,MI0,PO1,PT1,CO0");
    EXPECT_EQ(client.bikes_data[1].LvSpeed.Get(), 3);
}
