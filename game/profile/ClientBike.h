// The profile's record of one bike (one per bike UID). Text form, when owned:
// "HB{0},LS{1},LT{2},LC{3},LB{4},MI{5},PO{6},PT{7},CO{8}".
#pragma once

#include "game/core/SafeValue.h"
#include "game/profile/GameClientAsset.h"

class ClientBike : public GameClientAsset {
public:
    SafeInt HasBike = 0; // non-zero when the player owns the bike
    SafeInt LvSpeed = 0; // upgrade levels, 0 to 5
    SafeInt LvTorque = 0;
    SafeInt LvControl = 0;
    SafeInt LvBrake = 0;
    SafeFloat Milage = 0.0f;    // distance ridden on this bike, in km
    SafeFloat PrcEngine = 1.0f; // engine-oil condition, 1 = full
    SafeFloat PrcTyre = 1.0f;   // tyre condition, 1 = full
    SafeInt BikeColor = 0;      // colour index

    bool IsOwned() const override { return HasBike.Get() != 0; }
    std::string Serialize() const override;
    void DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) override;
};
