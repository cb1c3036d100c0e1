#include "game/net/PacketManager.h"

#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/flow/GameManager.h"
#include "game/profile/GameClient.h"

#include <algorithm>

void PacketManager::AddPacket(Packet packet) {
    PacketQueue.push_back(std::move(packet));
}

void PacketManager::ClientNew(PacketCallback callBack) {
    Packet packet("PUT", PacketType::Offline, "client", std::nullopt, std::nullopt, std::move(callBack),
                  false);
    packet.BodyAtSend = [] {
        if (!GameManager::Client)
            return nlohmann::ordered_json::object();
        GameManager::Client->UpdateMongoClient();
        return GameManager::Client->MongoClient;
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

void PacketManager::ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack,
                                 const std::vector<std::string>& keys) {
    GameClient* client = GameManager::Client.get();
    if (!client)
        return;
    // The stored profile could not be read: until the server's copy has been
    // fetched, a push would overwrite it with defaults.
    if (client->StoredProfileUnreadable) {
        ZorvanDebug::LogWarning("Profile update held back until the server copy is loaded",
                                DebugMODE::DefaultDebug);
        return;
    }
    client->SaveToPrefs();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [key, value] : client->MongoClient.items()) {
        const bool chosen = keys.empty() ? std::find(GameClient::dontSaveImplicitly.begin(),
                                                     GameClient::dontSaveImplicitly.end(),
                                                     key) == GameClient::dontSaveImplicitly.end()
                                         : std::find(keys.begin(), keys.end(), key) != keys.end();
        if (chosen)
            body[key] = value;
    }
    AddPacket(Packet("PUT", PacketType::Offline, "client_id/" + GameClient::MainId(), std::move(extraInfo),
                     std::move(body), std::move(callBack), false));
}

void PacketManager::ClientLoad(const std::string& clientId, GameClient* loadedClient,
                               std::function<void()> func) {
    AddPacket(Packet(
        "GET", PacketType::Online, "client_id/" + clientId, std::nullopt, std::nullopt,
        [loadedClient, func](const std::optional<std::string>& body) {
            if (body && loadedClient && body->rfind("locked", 0) != 0) {
                try {
                    auto document = nlohmann::ordered_json::parse(*body);
                    if (document.is_object()) {
                        if (document.contains("_id") && document["_id"].is_string())
                            loadedClient->client_id = document["_id"].get<std::string>();
                        loadedClient->OverlayDocument(document);
                    }
                } catch (const std::exception& e) {
                    ZorvanDebug::LogError(std::string("Can not Load Client: ") + e.what());
                }
            }
            if (func)
                func();
        },
        false));
}

void PacketManager::ClientLaterUpdate() {
    AddPacket(Packet("GET", PacketType::Offline, "later/" + GameClient::MainId(), std::nullopt, std::nullopt,
                     nullptr, false));
}

void PacketManager::EventLoad() {
    AddPacket(
        Packet("GET", PacketType::Offline, "files/Events.info", std::nullopt, std::nullopt, nullptr, false));
}

void PacketManager::MissionStarted(int missionId) {
    ZorvanAnalytics::AddTag("mission_started_" + std::to_string(missionId), 1);
}
