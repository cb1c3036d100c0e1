// The profile's storage in the device preferences, and the invite codes.
#include "game/profile/GameClient.h"

#include "common/Cipher.h"
#include "common/InviteCode.h"
#include "common/JsonFlat.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <algorithm>
#include <ctime>
#include <sstream>

using Json = nlohmann::ordered_json;

namespace {

// Error texts without any of the stored plain text: a JSON parser's message
// quotes what it last read, which would put deciphered profile data in the log.
std::string Describe(const std::exception& e) {
    std::string text = e.what();
    std::size_t quote = text.find("; last read");
    if (quote != std::string::npos)
        text.erase(quote);
    return text;
}

// How many earlier backups of an unreadable value are kept beside the latest.
constexpr int KeptBackups = 3;

// Keeps `value` under "backupKey@<unix time>"; of those, only the last KeptBackups stay.
void AddTimedBackup(engine::Prefs& prefs, const std::string& backupKey, const engine::Prefs::Value& value) {
    const std::string base = backupKey + "@" + std::to_string(std::time(nullptr));
    std::string slot = base;
    for (int n = 1; prefs.Get(slot); ++n)
        slot = base + "." + std::to_string(n);
    prefs.Set(slot, value);
    std::vector<std::string> slots;
    for (const auto& entry : prefs.Entries())
        if (entry.first.rfind(backupKey + "@", 0) == 0)
            slots.push_back(entry.first);
    // Oldest first: the times have equal length, and "T.n" sorts after "T".
    std::sort(slots.begin(), slots.end());
    for (std::size_t i = 0; i + KeptBackups < slots.size(); ++i)
        prefs.Erase(slots[i]);
}

// Moves an earlier backup under backupKey to a timed slot, so that a second failure never
// overwrites the first one's copy.
void KeepEarlierBackup(engine::Prefs& prefs, const std::string& backupKey) {
    if (auto earlier = prefs.Get(backupKey))
        AddTimedBackup(prefs, backupKey, *earlier);
}

// Copies the stored value of key (whatever its kind) to backupKey, makes the copy durable,
// and only then removes the original, so that the unreadable value is never lost.
void KeepUnreadable(const char* key, const char* backupKey, const std::string& reason) {
    std::string message =
        std::string("Stored ") + key + " is unreadable (" + reason + "); kept under " + backupKey;
    try {
        engine::Prefs& prefs = engine::Prefs::Instance();
        KeepEarlierBackup(prefs, backupKey);
        if (auto raw = prefs.Get(key))
            prefs.Set(backupKey, *raw);
        engine::Prefs::Flush();
        if (!engine::Prefs::Instance().Dirty()) {
            engine::Prefs::DeleteKey(key);
            engine::Prefs::Flush();
        } else {
            message += " (the preferences could not be written; the original stays too)";
        }
    } catch (const std::exception& e) {
        message += std::string(" (backup failed: ") + e.what() + ")";
    }
    engine::Log::Error(message);
}

} // namespace

std::string GameClient::MainId() {
    if (!engine::Prefs::HasKey(ClientIdKey))
        return "-";
    try {
        return common::Cipher::Decrypt(engine::Prefs::GetString(ClientIdKey));
    } catch (const std::exception& e) {
        KeepUnreadable(ClientIdKey, ClientIdUnreadableKey, Describe(e));
        return "-";
    }
}

void GameClient::SetMainId(const std::string& value) {
    engine::Prefs::SetString(ClientIdKey, common::Cipher::Encrypt(value));
    engine::Prefs::Flush();
}

std::string GameClient::MainUsername() {
    if (!engine::Prefs::HasKey(ClientUNKey))
        return "-";
    std::string stored = engine::Prefs::GetString(ClientUNKey, "-");
    try {
        return common::Cipher::Decrypt(stored);
    } catch (const std::exception&) {
        // Stored in clear by an earlier version: a save code is its invite code, "-" and
        // digits. Kept, and enciphered from now on.
        if (stored.find('-') != std::string::npos &&
            stored.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos) {
            SetMainUsername(stored);
            return stored;
        }
        KeepUnreadable(ClientUNKey, ClientUNUnreadableKey, "not a save code");
        return "-";
    }
}

void GameClient::SetMainUsername(const std::string& value) {
    // The save code restores the account on any device: stored enciphered, as the profile is.
    engine::Prefs::SetString(ClientUNKey, common::Cipher::Encrypt(value));
    engine::Prefs::Flush();
}

int GameClient::MainNo() {
    return engine::Prefs::GetInt(ClientNoKey, -1);
}

void GameClient::SetMainNo(int value) {
    engine::Prefs::SetInt(ClientNoKey, value);
    engine::Prefs::Flush();
}

void GameClient::LoadFromPrefs() {
    StoredProfileUnreadable = false;
    if (!engine::Prefs::HasKey(ClientDataKey)) {
        if (engine::Prefs::HasKey(ClientDataUnreadableKey)) {
            // An earlier start set an unreadable profile aside and no save has happened since:
            // the server's copy is still the one to fetch, so do not store defaults now.
            StoredProfileUnreadable = true;
            ResetToDefaults();
            return;
        }
        SaveToPrefs();
        UpdateLocalClient();
        return;
    }

    try {
        const std::string plain = common::Cipher::Decrypt(engine::Prefs::GetString(ClientDataKey));
        Json stored;
        bool backedUp = false;
        auto backup = [&] {
            engine::Prefs& prefs = engine::Prefs::Instance();
            if (auto raw = prefs.Get(ClientDataKey); raw && !backedUp)
                AddTimedBackup(prefs, ClientDataUnreadableKey, *raw);
            backedUp = true;
            engine::Prefs::Flush();
        };
        try {
            stored = common::ParseFlatObject(plain);
        } catch (const common::JsonError& e) {
            // One value the profile cannot hold (a nested object, an array) costs that value
            // alone: it takes its default, the rest is kept, and the whole text is backed up.
            stored = Json::parse(plain, nullptr, false);
            if (!stored.is_object())
                throw;
            std::vector<std::string> dropped;
            for (auto it = stored.begin(); it != stored.end();) {
                if (it->is_structured()) {
                    dropped.push_back(it.key());
                    it = stored.erase(it);
                } else {
                    ++it;
                }
            }
            if (dropped.empty())
                throw;
            std::string keys;
            for (const auto& k : dropped)
                keys += (keys.empty() ? "" : ", ") + k;
            backup();
            engine::Log::Error("Stored profile values unreadable, defaults used for: " + keys);
        }
        // Bike and mission records that do not read took their defaults (each logged): the
        // whole stored text is backed up as for any other unreadable value.
        if (const std::size_t records = OverlayDocument(stored); records > 0) {
            backup();
            engine::Log::Error("Stored profile records unreadable, defaults used for " +
                               std::to_string(records) + " of them");
        }
    } catch (const std::exception& e) {
        KeepUnreadable(ClientDataKey, ClientDataUnreadableKey, Describe(e));
        StoredProfileUnreadable = true;
        ResetToDefaults();
    }
}

bool GameClient::SaveToPrefs() {
    try {
        UpdateMongoClient();
        const std::string json = MongoClient.dump(-1, ' ', false, Json::error_handler_t::replace);
        engine::Prefs::SetString(ClientDataKey, common::Cipher::Encrypt(json));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Profile not saved: ") + e.what());
        return false;
    }
}

namespace {

std::vector<std::string> AppliedLaterIds() {
    std::vector<std::string> ids;
    std::istringstream in(engine::Prefs::GetString(GameClient::LaterAppliedKey, ""));
    for (std::string id; in >> id;)
        ids.push_back(id);
    return ids;
}

} // namespace

bool GameClient::LaterApplied(const std::string& laterId) {
    const auto ids = AppliedLaterIds();
    return std::find(ids.begin(), ids.end(), laterId) != ids.end();
}

void GameClient::RememberLaterApplied(const std::string& laterId) {
    // The server sends one message at a time and the next only after a confirmation: a few suffice.
    constexpr std::size_t Kept = 16;
    auto ids = AppliedLaterIds();
    if (std::find(ids.begin(), ids.end(), laterId) == ids.end())
        ids.push_back(laterId);
    if (ids.size() > Kept)
        ids.erase(ids.begin(), ids.end() - Kept);
    std::string text;
    for (const auto& id : ids)
        text += (text.empty() ? "" : " ") + id;
    engine::Prefs::SetString(LaterAppliedKey, text);
    engine::Prefs::Flush();
}

std::string GameClient::ClientNoToInvID(int id) {
    return common::InviteCode::ClientNoToInvID(id);
}
int GameClient::InvID2ClientNo(std::string_view invCode) {
    return common::InviteCode::InvID2ClientNo(invCode);
}
std::string GameClient::CodeToChar(int code) {
    return common::InviteCode::CodeToChar(code);
}
int GameClient::CharToCode(char ch) {
    return common::InviteCode::CharToCode(ch);
}
int GameClient::PowerInt(int a, int p) {
    return common::InviteCode::PowerInt(a, p);
}
