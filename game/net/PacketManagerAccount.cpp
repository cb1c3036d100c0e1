// Account requests: the player's server record, its updates, restore on a new
// device, renaming, and the server's pending changes.
#include "game/net/PacketManager.h"

#include "common/JsonFlat.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/analytics/InvariantText.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/menus/GUIManager.h"
#include "game/net/AccountInput.h"
#include "game/net/NetUI.h"
#include "game/net/StartMessage.h"
#include "game/profile/GameClient.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

namespace {

// The decimal integer of a whole text, or nullopt.
std::optional<long long> ParseDecimal(std::string_view text) {
    // from_chars takes no leading blank or plus sign and reports overflow through ec. Comparing
    // end with the end of the text refuses leftovers, so "12" gives 12 while "12x" and an empty
    // text give nullopt.
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A member of the later answer: a JSON text inside a string, or an object as it is.
nlohmann::ordered_json LaterObject(const nlohmann::ordered_json& member) {
    // An object passes through unchanged and an empty text stands for no entries. A number,
    // boolean, array or null throws, which ends the caller's whole batch rather than one entry.
    if (member.is_object())
        return member;
    if (!member.is_string())
        throw std::runtime_error("pending-change member is neither text nor object");
    const std::string text = member.get<std::string>();
    if (text.empty())
        return nlohmann::ordered_json::object();
    auto parsed = common::ParseFlatObject(text);
    return parsed;
}

// Null, an empty text and an empty object all count as no change. The two-character text "{}" does
// not: it goes on to the normal parsing.
bool IsEmptyLater(const nlohmann::ordered_json& member) {
    return member.is_null() || (member.is_string() && member.get<std::string>().empty()) ||
           (member.is_object() && member.empty());
}

} // namespace

// Queues the creation of the server record. The packet has no JsonDic because SendHead replaces
// the body with the result of BodyAtSend, so a resend after a time-out builds the document afresh.
// Without a client at that moment an empty object is sent.
void PacketManager::ClientNew(PacketCallback callBack) {
    Packet packet("PUT", PacketType::Offline, "client", std::nullopt, std::nullopt, std::move(callBack),
                  false);
    // The whole document as it is when the request goes out.
    packet.BodyAtSend = [] {
        if (!GameState::Client)
            return nlohmann::ordered_json::object();
        GameState::Client->UpdateMongoClient();
        return GameState::Client->MongoClient;
    };
    AddPacket(std::move(packet));
}

void PacketManager::ClientUpdate() {
    ClientUpdate(std::nullopt, [](const std::optional<std::string>&) {}, {});
}

void PacketManager::ClientUpdate(const std::vector<std::string>& keys) {
    ClientUpdate(std::nullopt, nullptr, keys);
}

void PacketManager::ClientUpdate(PacketCallback callBack, const std::vector<std::string>& keys) {
    ClientUpdate(std::nullopt, std::move(callBack), keys);
}

void PacketManager::ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack) {
    // The empty key list selects the whole document, apart from the keys the full push leaves out.
    ClientUpdate(std::move(extraInfo), std::move(callBack), {});
}

// All other overloads end here. The profile is saved on the device first, then a body is copied
// from the document and queued. Unlike ClientNew, the body is fixed at this moment, so a change
// made while the request waits needs an update of its own. On the early returns nothing is queued
// and callBack is not called.
void PacketManager::ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack,
                                 const std::vector<std::string>& keys) {
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    // The stored profile could not be read: until the server's copy has been fetched, a push
    // (or a save) would replace it with defaults.
    if (client->StoredProfileUnreadable) {
        ZorvanDebug::LogWarning("Profile update held back until the server copy is loaded",
                                DebugMODE::DefaultDebug);
        return;
    }
    // Saving comes before the keys are checked, so the local save happens even when a bad key list
    // stops the push.
    client->SaveToPrefs();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (keys.empty()) {
        for (const auto& [key, value] : client->MongoClient.items()) {
            // Only the full push leaves these keys out; a caller that names one of them in keys
            // still sends it.
            const auto& skip = GameClient::dontSaveImplicitly;
            if (std::find(skip.begin(), skip.end(), key) == skip.end())
                body[key] = value;
        }
    } else {
        for (const std::string& key : keys) {
            // The list is all or nothing: one unknown key abandons the request, including keys
            // already copied. The check also keeps operator[] below from inserting a null member
            // into the document.
            if (!client->MongoClient.contains(key)) {
                engine::Log::Error("Client Dont Have Key : " + key);
                return;
            }
            if (body.contains(key))
                return; // the same key twice: a fault of the caller
            body[key] = client->MongoClient[key];
        }
    }
    AddPacket(Packet(
        "PUT", PacketType::Offline, "client_id/" + GameClient::MainId(), std::move(extraInfo),
        std::move(body),
        [callBack = std::move(callBack)](const std::optional<std::string>& answer) {
            // "none" arrives as a successful answer with status 200. This branch ends without
            // calling callBack, so a requester is not told of it.
            if (answer && *answer == "none") {
                // The server has no such record: the next start creates one from
                // the local profile.
                engine::Prefs::DeleteKey(GameClient::ClientIdKey);
                engine::Prefs::Flush();
                return;
            }
            if (!callBack)
                return;
            // The queue has already removed this request when the callback runs. Catching here
            // keeps an exception from a requester from travelling up through Complete into the
            // code that delivers answers.
            try {
                callBack(answer);
            } catch (const std::exception& e) {
                ZorvanDebug::LogError(std::string("Client update callback failed: ") + e.what());
            }
        },
        false));
}

// Asks the server for the profile behind a save code and replaces the local one with it. The
// answer is checked in stages, and the account id, username and number change only after the new
// document has been accepted, so a refused answer leaves the player's identity as it was.
void PacketManager::ClientRestore(int client_no, std::uint64_t password) {
    const std::string saveCode = GameClient::ClientNoToInvID(client_no) + "-" + std::to_string(password);
    // The player's own code is refused locally, without a request that would replace the profile
    // with its own server copy.
    if (saveCode == GameClient::MainUsername()) {
        NetUI::Back();
        NetUI::Toast(Dic::inv_my_code);
        return;
    }
    Packet restore(
        "PUT", PacketType::Online, "client_restore/" + std::to_string(client_no) + "/" + saveCode,
        std::nullopt, nlohmann::ordered_json::object(),
        [](const std::optional<std::string>& answer) {
            if (!answer)
                return; // the no-connection panel has shown
            // "none" and "locked" are plain words in a status 200 answer, so they must be handled
            // before the text is parsed as an object.
            if (*answer == "none") {
                NetUI::Toast(Dic::restore_incorrect_id);
                return;
            }
            if (*answer == "locked") {
                NetUI::Toast(Dic::account_locked);
                return;
            }
            common::FlatStringMap record;
            try {
                record = common::ToFlatStringMap(common::ParseFlatObject(*answer));
            } catch (const std::exception& e) {
                ZorvanDebug::LogError(std::string("Can not Restore Client: ") + e.what());
                return;
            }
            const auto id = record.find("_id");
            const auto un = record.find("client_un");
            const auto no = record.find("client_no");
            const std::optional<long long> number =
                no != record.end() ? ParseDecimal(no->second) : std::nullopt;
            // The number must fit an int because it is narrowed for SetMainNo below: 2147483647
            // passes, 2147483648 is refused. Testing the iterators first keeps id->second from
            // being read at end().
            if (id == record.end() || un == record.end() || !number || !std::in_range<int>(*number) ||
                id->second.empty() || !GameState::Client) {
                ZorvanDebug::LogError("Can not Restore Client: the answer lacks its account fields");
                return;
            }
            try {
                // A scratch client tries the record first. Only keys its document already has are
                // taken over, and a value that UpdateLocalClient throws on ends the restore here,
                // before the player's profile has been touched.
                GameClient fresh(false);
                for (const auto& [key, value] : record)
                    if (fresh.MongoClient.contains(key))
                        fresh.MongoClient[key] = value;
                fresh.UpdateLocalClient();
                GameClient& player = *GameState::Client;
                // The old document is kept for a rollback. If the player's own update throws
                // midway, the document is put back and read again, and the rethrow takes the outer
                // catch, which logs and leaves.
                const nlohmann::ordered_json previous = player.MongoClient;
                player.MongoClient = fresh.MongoClient;
                try {
                    player.UpdateLocalClient();
                } catch (...) {
                    player.MongoClient = previous;
                    player.UpdateLocalClient();
                    throw;
                }
            } catch (const std::exception& e) {
                ZorvanDebug::LogError(std::string("Can not Restore Client: ") + e.what());
                return;
            }
            GameClient& player = *GameState::Client;
            // A restored profile is a readable one: updates may flow again.
            player.StoredProfileUnreadable = false;
            player.SaveToPrefs();
            // The identity changes only after the restored profile has been saved, and before
            // OnClientRestored, so the hook already sees the new account.
            GameClient::SetMainId(id->second);
            GameClient::SetMainUsername(un->second);
            GameClient::SetMainNo(static_cast<int>(*number));
            if (OnClientRestored)
                OnClientRestored();
            NetUI::Back();
            NetUI::Toast(Dic::restart_to_take_effect);
        },
        false);
    // The server's attempt limit is not a lost connection: say so.
    restore.OnRefused = [](int code, const std::string&) {
        // Returning true makes Complete drop the request without the no-connection panel and
        // without the callback. For any other status false lets the normal failure path run: the
        // panel is shown and the callback gets nullopt.
        if (code != 429)
            return false;
        NetUI::Toast(Dic::too_many_attempts);
        return true;
    };
    AddPacket(std::move(restore));
}

// Changes the name locally at once and then queues a partial update with that one key. No callback
// is passed, so the local name stays even if the request fails.
void PacketManager::ClientChangeName(const std::string& newName) {
    if (!GameState::Client)
        return;
    // The name as stored: no display-only marks, no surrounding blanks, within the server's
    // bounds. Anything else is refused here rather than by the server.
    if (!AccountInput::IsValidName(newName)) {
        ZorvanDebug::LogWarning("Name refused: it must have 1 to 20 characters");
        return;
    }
    GameState::Client->name = AccountInput::NameInput(newName);
    if (GUIManager::Me)
        GUIManager::Me->UpdateClientInfo();
    ClientUpdate(std::vector<std::string>{"name"});
    ZorvanAnalytics::SetTag("player_name", GameState::Client->name);
}

// loadedClient is held as a bare pointer until the exchange ends, so the caller must keep the
// object alive until then. func is called after success, failure and a locked account alike.
void PacketManager::ClientLoad(const std::string& clientId, GameClient* loadedClient, PacketCallback func) {
    AddPacket(Packet(
        "GET", PacketType::Online, "client_id/" + clientId, std::nullopt, std::nullopt,
        [loadedClient, func = std::move(func)](const std::optional<std::string>& answer) {
            // This is a prefix test, so text may follow "locked". The target client is left
            // untouched and func gets the answer to tell the case apart.
            if (answer && answer->rfind("locked", 0) == 0) {
                if (func)
                    func(answer);
                return;
            }
            try {
                if (!answer || !loadedClient)
                    throw std::runtime_error("no answer");
                const auto document = common::ParseFlatObject(*answer);
                // The id is checked before the overlay, so a record without one changes nothing in
                // loadedClient. It also guards the const operator[], which must not be used on a
                // missing key.
                if (!document.contains("_id") || !document["_id"].is_string())
                    throw std::runtime_error("no \"_id\" in the record");
                loadedClient->OverlayDocument(document);
                loadedClient->client_id = document["_id"].get<std::string>();
            } catch (const std::exception& e) {
                ZorvanDebug::LogError(std::string("Can not Load Client: ") + e.what());
            }
            // func receives the raw answer even when parsing failed above, so a non-null answer
            // alone does not prove that loadedClient was filled.
            if (func)
                func(answer);
        },
        false));
}

// Fetches the pending changes, applies them to the document, pushes the result and confirms it.
// The support marker is hidden when the request is queued and comes back only if LaterSupport
// receives a text.
void PacketManager::ClientLaterUpdate() {
    if (NetUI::SupportMarker)
        NetUI::SupportMarker(false);
    AddPacket(Packet(
        "GET", PacketType::Offline, "later/" + GameClient::MainId(), std::nullopt, std::nullopt,
        [](const std::optional<std::string>& answer) {
            if (!answer || *answer == "none")
                return;
            if (*answer == "locked") {
                StartMessage::Show(START_MSG::Locked);
                return;
            }
            if (!GameState::Client)
                return;
            try {
                const auto message = nlohmann::ordered_json::parse(*answer);
                if (!message.is_object() || !message.contains("later_set") ||
                    !message.contains("later_add") || !message.contains("later_support"))
                    throw std::runtime_error("the answer lacks one of its three members");
                const auto& set = message["later_set"];
                const auto& add = message["later_add"];
                const auto& support = message["later_support"];
                // With nothing pending the answer ends here, before later_id is read, so no
                // confirmation is sent.
                if (IsEmptyLater(set) && IsEmptyLater(add) && IsEmptyLater(support))
                    return;
                // Checked before the first entry is applied, so a wrong type here leaves the
                // document unchanged.
                if (!support.is_string() && !support.is_null())
                    throw std::runtime_error("later_support is not a text");
                // The server sends the changes again until their id is confirmed: a lost
                // answer neither loses them nor, once applied, applies them twice.
                std::string laterId;
                if (const auto it = message.find("later_id"); it != message.end() && it->is_string())
                    laterId = it->get<std::string>();
                // A known id means the changes are already in the profile and the server has not
                // registered the confirmation, so only that is sent again.
                if (!laterId.empty() && GameClient::LaterApplied(laterId)) {
                    LaterDone(laterId);
                    return;
                }
                // Each entry on its own: a malformed one is skipped (and logged), the rest apply.
                GameClient& client = *GameState::Client;
                // Absolute changes go before relative ones: int$100 in later_set and int$20 in
                // later_add for the same field give 120, while the reverse order would give 100.
                // Two separate results are kept because joining the calls with || would skip the
                // additions whenever a set succeeded.
                const bool setChanged =
                    LaterCalc(set.is_string() ? set.get<std::string>() : set.dump(), false);
                const bool addChanged =
                    LaterCalc(add.is_string() ? add.get<std::string>() : add.dump(), true);
                const bool changed = setChanged || addChanged;
                // LaterCalc writes only to the document, so the client's own fields must be read
                // from it again before the push and the save.
                if (changed)
                    client.UpdateLocalClient();
                LaterSupport(support.is_string() ? support.get<std::string>() : std::string());
                // The queue is first in, first out, so this push, when it is queued, goes ahead of
                // the confirmation below.
                if (changed)
                    ClientUpdate();
                if (!laterId.empty()) {
                    // Confirmed only once the result is saved on the device.
                    client.SaveToPrefs();
                    // Reached even when no entry changed anything, so a batch of skipped entries
                    // is confirmed too and not applied at the next fetch.
                    GameClient::RememberLaterApplied(laterId);
                    LaterDone(laterId);
                }
            } catch (const std::exception& e) {
                ZorvanDebug::LogError(std::string("Later update not applied: ") + e.what());
            }
        },
        false));
}

void PacketManager::LaterDone(const std::string& laterId) {
    // The last argument sets Retry, so after a failure the request stays at the head and holds up
    // those behind it until it succeeds or the send limit is reached, 5 by default.
    AddPacket(Packet(
        "PUT", PacketType::Offline, "later_done/" + GameClient::MainId() + "/" + laterId, std::nullopt,
        nlohmann::ordered_json::object(), [](const std::optional<std::string>&) {}, true));
}

bool PacketManager::LaterCalc(const std::string& set, bool relative) {
    if (!GameState::Client)
        return false;
    // Wrapping the text in a JSON string sends LaterObject down its text branch. A text that does
    // not parse throws out of this method; only single entries are caught below.
    const nlohmann::ordered_json entries = LaterObject(nlohmann::ordered_json(set));
    GameClient& client = *GameState::Client;
    bool changed = false;
    for (const auto& [key, raw] : entries.items()) {
        try {
            // An entry counts as a change when it is written, even if the new value equals the old
            // one. LaterEntry throws before it assigns, so a skipped entry leaves its field
            // intact.
            changed |= LaterEntry(client.MongoClient, key, raw, relative);
        } catch (const std::exception& e) {
            ZorvanDebug::LogError(std::string("Later change skipped: ") + e.what());
        }
    }
    return changed;
}

bool PacketManager::LaterEntry(nlohmann::ordered_json& document, const std::string& key,
                               const nlohmann::ordered_json& raw, bool relative) {
    // An entry reads type$operand, with anything after a second $ ignored. For int$50$x the
    // separators are at 3 and 6, so the operand is the 2 characters from position 4, "50". Quotes
    // are removed everywhere, so a text operand can hold neither a quote nor a $.
    std::string value = raw.is_string() ? raw.get<std::string>() : raw.dump();
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    const auto dollar = value.find('$');
    if (dollar == std::string::npos)
        throw std::runtime_error("pending change for " + key + " has no type");
    const std::string type = value.substr(0, dollar);
    const auto next = value.find('$', dollar + 1);
    const std::string operand =
        value.substr(dollar + 1, next == std::string::npos ? std::string::npos : next - dollar - 1);
    // An unknown key is passed over quietly. Without this test document[key] would add it as a
    // null member.
    if (!document.contains(key))
        return false;
    nlohmann::ordered_json& field = document[key];
    // A change of another kind than the field would leave a value the profile cannot read.
    if ((type == "string" && field.is_number()) || (type != "string" && field.is_string()) ||
        (type == "float" && field.is_number_integer()))
        throw std::runtime_error("pending change for " + key + " does not match the field's type");
    if (type == "string") {
        field = operand;
    } else if (type == "int") {
        const std::optional<long long> n = ParseDecimal(operand);
        if (!n || !std::in_range<int>(*n))
            throw std::runtime_error("pending change for " + key + " is not an integer");
        long long result = *n;
        if (relative) {
            const std::optional<long long> current = ParseDecimal(InvariantText::ValueText(field));
            if (!current)
                throw std::runtime_error("current value of " + key + " is not an integer");
            // The sum is made in 64 bits so the range test can see an overflow: int$1 added to
            // 2147483647 gives 2147483648, which throws and leaves the field as it was.
            result += *current;
            if (!std::in_range<int>(result))
                throw std::runtime_error("pending change for " + key + " overflows");
        }
        field = static_cast<int>(result);
    } else if (type == "float") {
        const std::optional<double> f = InvariantText::ParseDouble(operand);
        // Infinity and NaN are refused because JSON has no number for them; the library would
        // write null in their place.
        if (!f || !std::isfinite(*f))
            throw std::runtime_error("pending change for " + key + " is not a number");
        double result = *f;
        if (relative) {
            const std::optional<double> current = InvariantText::ParseDouble(InvariantText::ValueText(field));
            if (!current)
                throw std::runtime_error("current value of " + key + " is not a number");
            result += *current;
        }
        // The sum is made in double and narrowed only here: float$0.5 added to 1.25 stores 1.75,
        // while as an absolute change it stores 0.5.
        field = static_cast<float>(result);
    } else {
        return false; // any other type: skipped
    }
    return true;
}

void PacketManager::LaterSupport(const std::string& supportAnswer) {
    // An empty text leaves the marker hidden and an earlier stored support answer in place.
    if (supportAnswer.empty())
        return;
    if (NetUI::SupportMarker)
        NetUI::SupportMarker(true);
    engine::Prefs::SetString("SupportAnswer", supportAnswer);
    engine::Prefs::SetInt("SupportSent", 0);
    engine::Prefs::Flush();
}
