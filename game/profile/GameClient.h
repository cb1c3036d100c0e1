// The player's profile. It exists twice: as typed fields that the game reads
// and changes, and as the flat key/value document MongoClient that is stored
// on the device and exchanged with the server. UpdateMongoClient copies
// fields → document, UpdateLocalClient document → fields (with a default for
// every key that is missing or unreadable). A hidden default client, built
// once from the database's "Default Client" row, supplies those defaults.
#pragma once

#include "game/core/SafeValue.h"
#include "game/profile/ClientBike.h"
#include "game/profile/ClientMission.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameClient {
public:
    static constexpr int BikeCount = 50;
    static constexpr int MissionCount = 100;

    // Preference keys (values enciphered except ClientUN and ClientNo).
    static constexpr const char* ClientIdKey = "ClientId";
    static constexpr const char* ClientUNKey = "ClientUN";
    static constexpr const char* ClientNoKey = "ClientNo";
    static constexpr const char* ClientDataKey = "ClientData";
    // Where a stored value that cannot be deciphered or parsed is kept.
    static constexpr const char* ClientIdUnreadableKey = "ClientId-Unreadable";
    static constexpr const char* ClientDataUnreadableKey = "ClientData-Unreadable";
    static constexpr const char* ClientUNUnreadableKey = "ClientUN-Unreadable";
    // The ids of the server's pending changes applied last (space-separated, newest last).
    static constexpr const char* LaterAppliedKey = "LaterApplied";

    std::string client_id; // server id of a profile loaded from the server; not in the document
    std::string notif_id;  // push-notification id of the device
    std::string name;
    SafeInt xp = 0;
    SafeInt trophy = 0;      // the score; the level follows from it
    SafeInt money = 0;       // soft currency (shown as oil)
    SafeInt gold = 0;        // hard currency
    SafeFloat milage = 0.0f; // total distance ridden, in km
    SafeInt inv_cnt = 0;
    bool inv_redeem = false;
    std::string gift_code;
    SafeInt install_brn = 0;
    SafeInt install_skv = 0;
    SafeInt install_trw = 0;
    SafeInt join_telegram = 0;
    SafeInt rate_us = 0;
    SafeInt bike_id = 0; // UID of the selected bike (as stored; read it through SelectedBike)
    // Game-clock times (seconds, GameClock::CurrentTimeRough) from which each video is available again.
    SafeInt nxt_vid_time = 0;
    SafeInt nxt_vid_money_time = 0;
    SafeInt nxt_vid_gold_time = 0;
    std::vector<ClientBike> bikes_data;       // BikeCount records, by bike UID
    std::vector<ClientMission> missions_data; // MissionCount records, by mission UID
    nlohmann::ordered_json MongoClient = nlohmann::ordered_json::object();

    // Set by LoadFromPrefs when a stored profile exists but could not be read (it is then
    // kept under ClientDataUnreadableKey and "ClientData" is removed), and on later starts
    // for as long as no profile has been saved since. The profile in memory is the defaults
    // and has not been saved: the server's copy must be fetched before any full update may
    // be sent. Whoever fetches it clears the flag.
    bool StoredProfileUnreadable = false;

    // Built on the first construction of a non-default profile.
    static inline std::shared_ptr<GameClient> DefaultClient;
    // Document keys a full profile update leaves out (only the empty name: every key goes).
    static inline std::vector<std::string> dontSaveImplicitly{""};

    explicit GameClient(bool isDefaultClient);

    // Builds DefaultClient from CommonDB::DefaultUserRow ("name,trophy,money,gold,bike_id").
    // Throws ProfileParseError for fewer than 5 columns, a non-integer, or a bike_id outside
    // the bike records; DefaultClient is then left as it was.
    static void CreateDefaultClient();

    // Fields → document, in a fixed key order; keys already present keep their place.
    void UpdateMongoClient();
    // The single writer of the document: SafeInt/SafeFloat as their plain numbers.
    void SetMongoClient(const std::string& key, const SafeInt& value);
    void SetMongoClient(const std::string& key, const SafeFloat& value);
    void SetMongoClient(const std::string& key, int value);
    void SetMongoClient(const std::string& key, float value);
    void SetMongoClient(const std::string& key, bool value);
    void SetMongoClient(const std::string& key, const std::string& value);
    void SetMongoClient(const std::string& key, const char* value);
    void SetMongoClient(const std::string& key, const nlohmann::ordered_json& value);

    // Document → fields. Throws ProfileParseError when a record text holds a bad number.
    void UpdateLocalClient();

    // Column readers: the document value as text, parsed in the invariant
    // culture; a missing key, null or a failed parse gives the default.
    std::string StringColumn(const std::string& column, const std::string& defaultValue) const;
    int IntColumn(const std::string& column, int defaultValue) const;
    float FloatColumn(const std::string& column, float defaultValue) const;
    bool BoolColumn(const std::string& column, bool defaultValue) const;

    // Each record's text followed by ";" (one separator per record).
    template <class Record> static std::string SerializeData(const std::vector<Record>& records) {
        std::string text;
        for (const Record& record : records)
            text += record.Serialize() + ';';
        return text;
    }
    // Reads the record list under key (SerializeData(defaults) when missing); records beyond
    // the text read as empty, pieces beyond the records are ignored. Throws ProfileParseError.
    template <class Record>
    void DeserializeData(std::vector<Record>& records, const std::string& key,
                         const std::vector<Record>& defaults) const {
        assert(defaults.size() >= records.size());
        const std::string text = HasColumn(key) ? StringColumn(key, std::string()) : SerializeData(defaults);
        const std::vector<std::string_view> pieces = SplitRecords(text);
        std::vector<Record> read(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            read[i].DeSerialize(i < pieces.size() ? pieces[i] : std::string_view(), defaults[i]);
        records = std::move(read);
    }

    // Overlays a document received from the server: only keys this document already has
    // are copied, then UpdateLocalClient; anything but an object changes nothing. On
    // ProfileParseError the profile is restored to what it was and the error is rethrown.
    void OverlayDocument(const nlohmann::ordered_json& document);

    // The account identity in the preferences. MainId reads "ClientId" deciphered ("-" when
    // absent; an unreadable value is kept under ClientIdUnreadableKey, logged, and gives "-").
    static std::string MainId();
    static void SetMainId(const std::string& value); // enciphered, flushed
    static std::string MainUsername();               // "ClientUN", "-" when absent
    static void SetMainUsername(const std::string& value);
    static int MainNo(); // "ClientNo", -1 when absent
    static void SetMainNo(int value);

    // Reads the stored document ("ClientData") over this profile's document, then
    // UpdateLocalClient; with none stored, saves this profile first. A stored document that
    // cannot be read sets StoredProfileUnreadable (see there) and is never overwritten here.
    void LoadFromPrefs();
    // UpdateMongoClient, then "ClientData" = the enciphered JSON of the document (not flushed).
    // False (and logged) when it could not be stored.
    bool SaveToPrefs();
    // bike_id when it names a bike of the database and of bikes_data; otherwise (a restore or
    // an old profile can bring any number) the first owned bike, else 0, logged once per value.
    // bike_id itself is left as stored.
    int SelectedBike() const;
    // Whether the pending changes `laterId` have been applied on this device; remembering one
    // (durably) keeps the last few ids.
    static bool LaterApplied(const std::string& laterId);
    static void RememberLaterApplied(const std::string& laterId);

    // Invite codes (seven base-36 characters) of account numbers.
    static std::string ClientNoToInvID(int id);
    static int InvID2ClientNo(std::string_view invCode);
    static std::string CodeToChar(int code);
    static int CharToCode(char ch);
    static int PowerInt(int a, int p);

private:
    bool HasColumn(const std::string& column) const;
    static std::vector<std::string_view> SplitRecords(std::string_view text);
    void ResetToDefaults();
    static GameClient& Defaults();
};
