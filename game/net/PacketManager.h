// The request queue to the game server: first in, first out, one request at
// a time, and every request-building operation as a static member.
//
// The per-frame step sends the head; the head is sent again when no answer
// has come within TimeOut seconds of game time. Only the status 200 counts as
// success. The queue sends one request at most RetryCount times: after the
// last send it waits for that exchange to end (the transport's own time-out
// ends every exchange), and that answer completes the request, so a requester
// whose server never answers is told null, like after any failure. An answer
// that arrives after its request has completed is ignored.
//
// Offline (no server configured) nothing is sent and requests wait in the
// queue; the game plays on with its local profile.
#pragma once

#include "engine/scene/Component.h"
#include "game/net/GUINoConnection.h"
#include "game/net/Packet.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameClient;
enum class ADReason;

// What a finished campaign race hands to MissionFinished.
struct RaceResult {
    int MissionUID = 0;
    int FinalPlayerPos = 0; // 1-based finishing place
    float TotTime = 0;      // seconds
    float Milage = 0;       // km ridden in this race
};

class PacketManager : public engine::ComponentT<PacketManager> {
public:
    enum class KIND { Engine = 0, Tyre = 1 };

    static inline PacketManager* Me = nullptr;
    static inline std::deque<Packet> PacketQueue;
    static inline int MaxLeaderBoardUsers = 100;

    float TimeOut = 10.0f; // seconds of game time before the head is sent again
    int RetryCount = 5;    // sends of one request at most; 0 or less: no bound
    float Timer = 0.0f;    // counts down to the next send of the head
    int Retry = 0;         // sends of the current head
    GUINoConnection* NoConnection = nullptr;

    // Appends to the tail; nothing is sent at this moment.
    static void AddPacket(Packet packet);
    // Empties the queue (a fresh start; tests).
    static void ResetQueue();
    // Sends of the current head whose exchange has not ended yet.
    int SendsInFlight() const { return m_inFlight; }

    // --- account requests ---
    static void ClientNew(PacketCallback callBack);
    // Pushes the chosen document keys (none: every key) to the player's record.
    static void ClientUpdate();
    static void ClientUpdate(const std::vector<std::string>& keys);
    static void ClientUpdate(PacketCallback callBack, const std::vector<std::string>& keys = {});
    static void ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack);
    static void ClientUpdate(std::optional<std::string> extraInfo, PacketCallback callBack,
                             const std::vector<std::string>& keys);
    // password: the number after the save code's "-" (an unsigned 64-bit number).
    static void ClientRestore(int client_no, std::uint64_t password);
    static void ClientChangeName(const std::string& newName);
    // Reads a server record into `loadedClient`, then calls `func` with the answer.
    static void ClientLoad(const std::string& clientId, GameClient* loadedClient, PacketCallback func);
    // The server's pending changes to this profile.
    static void ClientLaterUpdate();
    // Applies a pending-change message to the player's document (relative: adds numbers),
    // each entry alone, skipping (and logging) a bad one;
    // true when any changed the document.
    static bool LaterCalc(const std::string& set, bool relative);
    static bool LaterEntry(nlohmann::ordered_json& document, const std::string& key,
                           const nlohmann::ordered_json& raw, bool relative);
    // Tells the server the pending changes `laterId` are applied and saved.
    static void LaterDone(const std::string& laterId);
    static void LaterSupport(const std::string& supportAnswer);

    // --- economy requests (local change first, then a partial update) ---
    static void BikeBuy(int bikeUID);
    static void BikeFill(int bikeUID, int fillPrice, KIND kind);
    static void BikeSelect(int bikeUID);
    static void BikeUnlock(int bikeUID);
    // upgradeKind: 0 speed, 1 torque, 2 control, 3 brake.
    static void BikeUpgrade(int bikeUID, int upgradeKind, int upgradePrice);
    static void ShopExGold(int exItemId);
    static void ShopAdReward(ADReason reason, int prizeID);
    static void ShopGiftRedeem(const std::string& giftcode);
    static void ShopInvRedeem(int inviteID);

    // --- mission, leaderboard and other requests ---
    static void MissionFinished(const RaceResult& race, int& missionPrize, int& missionScore);
    // Counts the start of a mission (analytics only; nothing is sent).
    static void MissionStarted(int missionId);
    static void LeaderBoard(int leaderBoardNo, PacketCallback callBack);
    static void EventLoad();

    // --- hooks of the tiers above: the game manager and the start events ---
    // A restored profile is in place: the game manager finalises it (game/flow installs this).
    static inline std::function<void()> OnClientRestored;
    // The lines of a loaded "Events.info" past its two header lines (game/events installs this).
    static inline std::function<void(const std::vector<std::string>&)> OnEventsLoaded;
    // A queued server-time exchange; tells the caller whether an answer arrived.
    static void Ping(std::function<void(bool answered)> callBack);
    static void GetCommonDB(const std::string& dbName, PacketCallback callback);

    // The completion step of one send of the request `serial`.
    void Complete(std::uint64_t serial, int code, const std::string& body);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SendHead();
    void Fail(Packet& head, int code, const std::string& body);
    void RemoveHead();
    static inline std::uint64_t s_nextSerial = 1;
    int m_inFlight = 0;
};
