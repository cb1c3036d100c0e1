// The request queue to the game server: first in, first out, one request at
// a time. The request-building operations are static members. Sending the
// head over HTTPS comes with the transport; until then requests wait in the
// queue, and the game plays on with its local profile.
#pragma once

#include "engine/scene/Component.h"
#include "game/net/Packet.h"

#include <deque>
#include <string>
#include <vector>

class GameClient;

class PacketManager : public engine::ComponentT<PacketManager> {
public:
    static inline PacketManager* Me = nullptr;
    static inline std::deque<Packet> PacketQueue;
    static inline int MaxLeaderBoardUsers = 100;

    float TimeOut = 10.0f; // seconds before the head is sent again
    int RetryCount = 5;

    static void AddPacket(Packet packet);

    // --- account requests ---
    // A server record for a new player; the body is the whole document when sent.
    static void ClientNew(PacketCallback callBack);
    // Pushes the chosen document keys (none: every key) to the player's record.
    static void ClientUpdate();
    static void ClientUpdate(const std::vector<std::string>& keys);
    static void ClientUpdate(PacketCallback callBack, const std::vector<std::string>& keys = {});
    static void ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack,
                             const std::vector<std::string>& keys);
    // Reads a server record into `loadedClient`, then calls `func`.
    static void ClientLoad(const std::string& clientId, GameClient* loadedClient, std::function<void()> func);
    // The server's pending changes to this profile.
    static void ClientLaterUpdate();

    // --- other requests ---
    static void EventLoad();
    // Counts the start of a mission (analytics only; nothing is sent).
    static void MissionStarted(int missionId);

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }
};
