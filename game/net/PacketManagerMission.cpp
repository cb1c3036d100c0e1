// Mission, leaderboard and other requests: the race result and its report,
// the mission-start count, the leaderboard query, the start events, and the
// two spare requests (ping, database file).
#include "game/net/PacketManager.h"

#include "engine/scene/GameObject.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/lang/GameDic.h"
#include "game/mission/MissionManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"
#include "game/profile/LevelUpGoldOwed.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

void PacketManager::MissionFinished(const RaceResult& race, int& missionPrize, int& missionScore) {
    // Both results are cleared first, so a caller reads 0 for prize and score when one of the
    // early returns is taken.
    missionPrize = 0;
    missionScore = 0;
    GameClient* client = GameState::Client.get();
    if (!client)
        return;
    const int bikeUid = client->SelectedBike();
    // The mission and bike numbers index the database lists and the profile lists, so each is
    // checked against both before the references below are taken.
    if (race.MissionUID < 0 || race.MissionUID >= static_cast<int>(CommonDB::Missions.size()) ||
        race.MissionUID >= static_cast<int>(client->missions_data.size()) ||
        bikeUid >= static_cast<int>(CommonDB::Bikes.size()) ||
        bikeUid >= static_cast<int>(client->bikes_data.size())) {
        ZorvanDebug::LogError("MissionFinished: no mission " + std::to_string(race.MissionUID) + " or bike " +
                              std::to_string(bikeUid));
        return;
    }
    const CommonDB::MissionData& mission = CommonDB::Missions[static_cast<std::size_t>(race.MissionUID)];
    const CommonDB::BikeData& bikeRow = CommonDB::Bikes[static_cast<std::size_t>(bikeUid)];
    ClientMission& record = client->missions_data[static_cast<std::size_t>(race.MissionUID)];
    ClientBike& bike = client->bikes_data[static_cast<std::size_t>(bikeUid)];
    const bool placed = race.FinalPlayerPos >= 1;

    // Stars: 3 for first place down to 0 for fourth; a race without a place earns none.
    const int stars = placed ? std::max(4 - race.FinalPlayerPos, 0) : 0;
    // Must be worked out before the record is raised below. Stars gained over the record pay a
    // share of Prize, otherwise the stars of this race pay a share of PrizeAgain. With Prize 300
    // and 1 star on record, a first place gains 2 stars and pays 200; the next first place pays
    // PrizeAgain in full.
    const int newStars = stars - record.Stars.Get();
    const float perStar = newStars > 0 ? static_cast<float>(mission.Prize) / 3.0f
                                       : static_cast<float>(mission.PrizeAgain) / 3.0f;
    const int count = newStars > 0 ? newStars : stars;
    // Halves go to the even neighbour (the default rounding mode).
    missionPrize = static_cast<int>(std::nearbyint(perStar * static_cast<float>(count)));
    // Integer division by the place: a Score of 100 gives 100, 50, 33 and 25 for the first four
    // places.
    missionScore = placed ? mission.Score / race.FinalPlayerPos : 0;

    const int levelBefore = CommonDB::ScoreToLevel(client->trophy);
    client->trophy = client->trophy.Get() + missionScore;
    client->money = client->money.Get() + missionPrize;
    // The level is derived from the trophy count, so it is compared before and after the score is
    // added. Going from level 4 to level 6 owes the prize of level 5. That gold is not in the
    // profile yet, which is why the update below does not name it.
    if (CommonDB::ScoreToLevel(client->trophy) != levelBefore) {
        // One level's prize however many levels were crossed; owed until the popup pays it,
        // added to whatever an earlier race left unpaid.
        const int levelUpGold = CommonDB::LevelGoldPrize(levelBefore + 1);
        if (MissionManager::Me)
            MissionManager::Me->LevelUpGold = levelUpGold;
        LevelUpGoldOwed::Add(levelUpGold);
    }

    client->milage = client->milage.Get() + race.Milage;
    bike.Milage = bike.Milage.Get() + race.Milage;
    // Wear is the distance times the bike's rate, held at 0: a state of 0.05 with a rate of 0.02
    // and a distance of 3 would come to -0.01 and is stored as 0.
    bike.PrcEngine = std::max(bike.PrcEngine.Get() - bikeRow.EnginePerKM * race.Milage, 0.0f);
    bike.PrcTyre = std::max(bike.PrcTyre.Get() - bikeRow.TyrePerKM * race.Milage, 0.0f);

    // A race without a place leaves the best place and time alone; a place below 1 would otherwise
    // win the minimum. The stars need no such guard, as 0 cannot lower a maximum.
    if (placed) {
        record.BestPlace = std::min(record.BestPlace.Get(), race.FinalPlayerPos);
        record.BestTime = std::min(record.BestTime.Get(), race.TotTime);
    }
    record.Stars = std::max(record.Stars.Get(), stars);

    ZorvanAnalytics::AddTag("mission_finished", 1);
    // Won means that the race paid something, not that it was first: a second place normally
    // counts as won, a fourth place earns no stars and counts as lost.
    const bool won = missionPrize > 0;
    ZorvanAnalytics::AddTag(won ? "mission_won" : "mission_lost", 1);
    const std::string maxTag = won ? "max_won_mission" : "max_lost_mission";
    // The tag keeps the highest mission number won or lost so far, not the latest one.
    ZorvanAnalytics::SetTag(maxTag, std::max(ZorvanAnalytics::GetTag<int>(maxTag, 0), race.MissionUID));

    // The callback ignores the answer, so the report is queued after a failed update as well. It
    // captures nothing and looks the profile up again, since that may be gone by then.
    ClientUpdate(
        [](const std::optional<std::string>&) {
            // The report is built when the update has completed, from the values of then.
            GameClient* player = GameState::Client.get();
            if (!player)
                return;
            nlohmann::ordered_json report = nlohmann::ordered_json::object();
            report["_id"] = GameClient::MainId();
            report["name"] = player->name;
            report["trophy"] = player->trophy.Get();
            report["xp"] = player->xp.Get();
            AddPacket(Packet("PUT", PacketType::Offline, "game_over", std::nullopt, std::move(report),
                             nullptr, false));
        },
        {"bikes_data", "missions_data", "trophy", "money", "milage"});
}

// Counts locally and queues no packet. Each mission has a tag of its own, such as
// "mission_started_7" for mission 7.
void PacketManager::MissionStarted(int missionId) {
    ZorvanAnalytics::AddTag("mission_started_" + std::to_string(missionId), 1);
}

void PacketManager::LeaderBoard(int leaderBoardNo, PacketCallback callBack) {
    // The path carries the board number, the most rows wanted and the player's id, in that order.
    // The answer goes to the caller's callback unparsed.
    AddPacket(Packet("GET", PacketType::Online,
                     "leader_board/" + std::to_string(leaderBoardNo) + "/" +
                         std::to_string(MaxLeaderBoardUsers) + "/" + GameClient::MainId(),
                     std::nullopt, std::nullopt, std::move(callBack), false));
}

void PacketManager::EventLoad() {
    AddPacket(Packet(
        "GET", PacketType::Offline, "files/Events.info", std::nullopt, std::nullopt,
        [](const std::optional<std::string>& answer) {
            try {
                if (!answer)
                    throw std::runtime_error("no answer");
                std::vector<std::string> lines;
                // Splits at line feeds and keeps empty pieces: "a\nb\n" gives "a", "b" and "". A
                // carriage return stays at the end of its line.
                for (std::size_t start = 0;;) {
                    const auto end = answer->find('\n', start);
                    lines.push_back(answer->substr(start, end == std::string::npos ? end : end - start));
                    if (end == std::string::npos)
                        break;
                    start = end + 1;
                }
                // The first two lines are not passed on. The count is checked first because
                // erasing two elements from a shorter list is undefined; exactly two lines leave
                // an empty list for the handler.
                if (lines.size() < 2)
                    throw std::runtime_error("fewer than two lines");
                lines.erase(lines.begin(), lines.begin() + 2);
                if (OnEventsLoaded)
                    OnEventsLoaded(lines);
            } catch (const std::exception& e) {
                ZorvanDebug::Log(GameDic::tr(Dic::unexpected_error_sys) + " (" + e.what() + ")");
            }
        },
        false));
}

void PacketManager::Ping(std::function<void(bool answered)> callBack) {
    // Taken when the packet is queued, so the measured time includes any wait in the queue as well
    // as the exchange itself.
    const auto queued = std::chrono::steady_clock::now();
    AddPacket(Packet(
        "GET", PacketType::Offline, "ping", std::nullopt, std::nullopt,
        [queued, callBack = std::move(callBack)](const std::optional<std::string>& answer) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - queued).count();
            const auto now = std::chrono::system_clock::now();
            // Without a readable time the server is taken to agree with the device clock. The
            // stored difference is therefore rewritten after a failed ping too, and the caller
            // learns just whether an answer came, not whether it could be read.
            auto serverTime = now;
            if (answer)
                if (auto parsed = ServerManager::ParseServerTime(*answer))
                    serverTime = *parsed;
            GameState::ServerClientTimeDifference() = ServerManager::ClockDifference(now, serverTime, ms);
            if (callBack)
                callBack(answer.has_value());
        },
        false));
}

void PacketManager::GetCommonDB(const std::string& dbName, PacketCallback callback) {
    // The name becomes part of the request path, so one with a slash or a query character is
    // refused. The callback then runs at once, before this method returns, with no answer.
    if (!ServerManager::IsPlainFileName(dbName)) {
        ZorvanDebug::LogError("GetCommonDB: not a plain file name");
        if (callback)
            callback(std::nullopt);
        return;
    }
    AddPacket(Packet("GET", PacketType::Offline, "files/" + dbName, std::nullopt, std::nullopt,
                     std::move(callback), false));
}
