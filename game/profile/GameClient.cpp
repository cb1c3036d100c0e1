/*
 * Builds the player profile and keeps its two forms, typed fields and the JSON document
 * MongoClient, in step. Construction fills the fields from an empty document, so they take the
 * values of the shared default client, then writes them back so that the document holds every key.
 * Later, server or stored data enters through OverlayDocument, which merges into the document and
 * rereads the fields. Field changes reach the document only when UpdateMongoClient runs;
 * UpdateLocalClient called before that replaces them with the document's older values.
 */
#include "game/profile/GameClient.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/analytics/InvariantText.h"
#include "game/core/GameClock.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/profile/ProfileParseError.h"

#include <algorithm>
#include <optional>

using Json = nlohmann::ordered_json;

// The default client returns early: it is built inside CreateDefaultClient while DefaultClient may
// still be null, and going on would start that build again without end.
GameClient::GameClient(bool isDefaultClient) : bikes_data(BikeCount), missions_data(MissionCount) {
    if (isDefaultClient)
        return;
    if (!DefaultClient)
        CreateDefaultClient();
    // Fields first, document second. The document is still empty here, and OverlayDocument accepts
    // only keys it already holds, so the second call is what lets later data in.
    UpdateLocalClient();
    UpdateMongoClient();
}

void GameClient::CreateDefaultClient() {
    const std::string row = CommonDB::DefaultUserRow;
    std::vector<std::string_view> columns;
    for (std::size_t start = 0;;) {
        std::size_t comma = row.find(',', start);
        // The pieces are views into row, which must outlive them. "A,5,100,2,0" gives five
        // columns; a trailing comma adds an empty one.
        columns.push_back(
            std::string_view(row).substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (columns.size() < 5)
        throw ProfileParseError("Default Client row has " + std::to_string(columns.size()) +
                                " columns, 5 needed: \"" + row + "\"");
    auto integer = [&](std::size_t i, const char* what) {
        std::optional<int> value = InvariantText::ParseInt(columns[i]);
        if (!value)
            throw ProfileParseError(std::string("Default Client row: ") + what + " is not an integer: \"" +
                                    std::string(columns[i]) + "\"");
        return *value;
    };

    auto client = std::make_shared<GameClient>(true);
    client->name = GameDic::db(InvariantText::Trim(columns[0]));
    client->trophy = integer(1, "trophy");
    client->money = integer(2, "money");
    client->gold = integer(3, "gold");
    const int bike = integer(4, "bike_id");
    if (bike < 0 || bike >= BikeCount)
        throw ProfileParseError("Default Client row: bike_id " + std::to_string(bike) + " is outside 0.." +
                                std::to_string(BikeCount - 1));
    client->bike_id = bike;
    // Marks the starting bike as owned, which new profiles inherit through def.bikes_data.
    client->bikes_data[static_cast<std::size_t>(bike)].HasBike = 1;
    DefaultClient = std::move(client);
}

GameClient& GameClient::Defaults() {
    if (!DefaultClient)
        CreateDefaultClient();
    return *DefaultClient;
}

void GameClient::SetMongoClient(const std::string& key, const SafeInt& value) {
    MongoClient[key] = value.Get();
}
void GameClient::SetMongoClient(const std::string& key, const SafeFloat& value) {
    SetMongoClient(key, value.Get());
}
void GameClient::SetMongoClient(const std::string& key, int value) {
    MongoClient[key] = value;
}
void GameClient::SetMongoClient(const std::string& key, float value) {
    MongoClient[key] = InvariantText::FloatAsDouble(value);
}
void GameClient::SetMongoClient(const std::string& key, bool value) {
    MongoClient[key] = value;
}
void GameClient::SetMongoClient(const std::string& key, const std::string& value) {
    MongoClient[key] = value;
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and beats the one to std::string. Null is stored as empty text.
void GameClient::SetMongoClient(const std::string& key, const char* value) {
    MongoClient[key] = std::string(value ? value : "");
}
void GameClient::SetMongoClient(const std::string& key, const Json& value) {
    MongoClient[key] = value;
}

int GameClient::SelectedBike() const {
    const int stored = bike_id.Get();
    // The smaller count bounds the index for both lists: with 12 bikes in the database and 50
    // records, a stored 30 is refused.
    const int bikes = static_cast<int>(std::min(CommonDB::Bikes.size(), bikes_data.size()));
    if (stored >= 0 && stored < bikes)
        return stored;
    int fallback = 0;
    for (int i = 0; i < bikes; ++i)
        if (bikes_data[static_cast<std::size_t>(i)].IsOwned()) {
            fallback = i;
            break;
        }
    // Shared by all profiles, so repeated reads of the same bad value do not flood the log. It
    // starts empty, which differs from every number, so the first bad value is logged.
    static std::optional<int> loggedFor;
    if (loggedFor != stored) {
        loggedFor = stored;
        engine::Log::Warning("Stored bike_id " + std::to_string(stored) + " names no bike; riding bike " +
                             std::to_string(fallback));
    }
    return fallback;
}

void GameClient::UpdateMongoClient() {
    SetMongoClient("notif_id", notif_id);
    SetMongoClient("name", name);
    SetMongoClient("xp", xp);
    SetMongoClient("trophy", trophy);
    SetMongoClient("money", money);
    SetMongoClient("gold", gold);
    SetMongoClient("milage", milage);
    SetMongoClient("bike_id", bike_id);
    SetMongoClient("inv_cnt", inv_cnt);
    SetMongoClient("inv_redeem", inv_redeem);
    SetMongoClient("gift_code", gift_code);
    SetMongoClient("install_brn", install_brn);
    SetMongoClient("install_skv", install_skv);
    SetMongoClient("install_trw", install_trw);
    SetMongoClient("join_telegram", join_telegram);
    SetMongoClient("rate_us", rate_us);
    SetMongoClient("nxt_vid_time", nxt_vid_time);
    SetMongoClient("nxt_vid_money_time", nxt_vid_money_time);
    SetMongoClient("nxt_vid_gold_time", nxt_vid_gold_time);
    // A record's position is its UID: one that is not owned still adds its ";", so owning only
    // bike 1 gives text starting ";HB1,". Dropping empty records would shift the later ones.
    SetMongoClient("bikes_data", SerializeData(bikes_data));
    SetMongoClient("missions_data", SerializeData(missions_data));
}

void GameClient::UpdateLocalClient() {
    const GameClient& def = Defaults();
    // Read once, so that the three video times below count back from the same moment.
    const int now = GameClock::CurrentTimeRough();

    notif_id = StringColumn("notif_id", "");
    // Without a stored name every read draws a new suffix; UpdateMongoClient fixes it.
    name = StringColumn("name", def.name + " " + std::to_string(engine::Random::Range(1000, 9999)));
    xp = IntColumn("xp", def.xp);
    trophy = IntColumn("trophy", def.trophy);
    money = IntColumn("money", def.money);
    gold = IntColumn("gold", def.gold);
    milage = FloatColumn("milage", 0.0f);
    inv_cnt = IntColumn("inv_cnt", 0);
    inv_redeem = BoolColumn("inv_redeem", false);
    gift_code = StringColumn("gift_code", "none");
    bike_id = IntColumn("bike_id", def.bike_id);
    install_brn = IntColumn("install_brn", 0);
    install_skv = IntColumn("install_skv", 0);
    install_trw = IntColumn("install_trw", 0);
    join_telegram = IntColumn("join_telegram", 0);
    rate_us = IntColumn("rate_us", 0);
    // Defaults in the past by one cool-down: every video is available to a new player at once.
    nxt_vid_time = IntColumn("nxt_vid_time", now - CommonDB::AdRewardTime.Get());
    nxt_vid_money_time = IntColumn("nxt_vid_money_time", now - CommonDB::VidOilTime.Get());
    nxt_vid_gold_time = IntColumn("nxt_vid_gold_time", now - CommonDB::VidGoldTime.Get());
    // The record lists come last and can throw, by which time the fields above have already
    // changed; OverlayDocument restores them. The defaults also fill single fields: an empty
    // record at the starting bike's UID has no HB tag and so still reads as owned.
    DeserializeData(bikes_data, "bikes_data", def.bikes_data);
    DeserializeData(missions_data, "missions_data", def.missions_data);
}

// A key holding null counts as missing, so the typed readers give its default without a warning.
bool GameClient::HasColumn(const std::string& column) const {
    auto found = MongoClient.find(column);
    return found != MongoClient.end() && !found->is_null();
}

std::string GameClient::StringColumn(const std::string& column, const std::string& defaultValue) const {
    auto found = MongoClient.find(column);
    if (found == MongoClient.end() || found->is_null())
        return defaultValue;
    return InvariantText::ValueText(*found);
}

namespace {

// A stored value that does not read as its kind takes the default, and says so.
template <typename T> T Logged(const std::string& column, const std::optional<T>& value, T defaultValue) {
    if (value)
        return *value;
    engine::Log::Warning("Profile value " + column + " is unreadable; its default is used");
    return defaultValue;
}

} // namespace

int GameClient::IntColumn(const std::string& column, int defaultValue) const {
    // Tested first so that a missing key stays silent; only a value that is present but unparsable
    // reaches the warning in Logged.
    if (!HasColumn(column))
        return defaultValue;
    // Through the text, so that 12.0 from a JSON reader reads as 12 and 12.5 gives the default.
    return Logged(column, InvariantText::ParseInt(StringColumn(column, std::string())), defaultValue);
}

float GameClient::FloatColumn(const std::string& column, float defaultValue) const {
    if (!HasColumn(column))
        return defaultValue;
    return Logged(column, InvariantText::ParseFloat(StringColumn(column, std::string())), defaultValue);
}

bool GameClient::BoolColumn(const std::string& column, bool defaultValue) const {
    if (!HasColumn(column))
        return defaultValue;
    return Logged(column, InvariantText::ParseBool(StringColumn(column, std::string())), defaultValue);
}

// Cuts at each ";" and keeps empty pieces, so "a;;b;" gives "a", "", "b" and "". Fifty serialized
// records thus give 51 pieces, the last of which DeserializeData ignores. The views point into
// text, which the caller must keep alive.
std::vector<std::string_view> GameClient::SplitRecords(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t semicolon = text.find(';', start);
        pieces.push_back(
            text.substr(start, semicolon == std::string_view::npos ? semicolon : semicolon - start));
        if (semicolon == std::string_view::npos)
            return pieces;
        start = semicolon + 1;
    }
}

void GameClient::OverlayDocument(const Json& document) {
    if (!document.is_object())
        return;
    // A full copy taken before the first change, because a bad record text is found only after the
    // document and many fields have been overwritten.
    GameClient before = *this;
    try {
        // A null for a known key is copied too and turns that field back to its default.
        for (const auto& [key, value] : document.items())
            if (MongoClient.contains(key))
                MongoClient[key] = value;
        UpdateLocalClient();
    } catch (...) {
        *this = std::move(before);
        throw;
    }
}

// Emptying the document makes every reader fall back to its default. The order matters: writing
// the document first would put the old fields back into it. The name drawn in UpdateLocalClient is
// then recorded, so later reads keep it.
void GameClient::ResetToDefaults() {
    MongoClient = Json::object();
    UpdateLocalClient();
    UpdateMongoClient();
}
