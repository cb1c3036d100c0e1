// The profile's record of one mission (one per mission UID). Text form, when
// finished at least once: "T{0},P{1},S{2}".
#pragma once

#include "game/core/SafeValue.h"
#include "game/profile/GameClientAsset.h"

class ClientMission : public GameClientAsset {
public:
    static constexpr int NeverFinishedPlace = 100;

    SafeFloat BestTime = 9000.0f;           // best race time, in seconds
    SafeInt BestPlace = NeverFinishedPlace; // best finishing place; 100 = never finished
    SafeInt Stars = 0;                      // stars won, 0 to 3

    bool IsOwned() const override { return BestPlace.Get() != NeverFinishedPlace; }
    std::string Serialize() const override;
    void DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) override;
};
