/*
 * Writes a finished mission as tagged text, empty for one never finished, and reads it back with a
 * default record supplying the value passed along with each tag.
 */
#include "game/profile/ClientMission.h"

#include "game/analytics/InvariantText.h"

std::string ClientMission::Serialize() const {
    if (!IsOwned())
        return {};
    return "T" + InvariantText::FloatText(BestTime.Get()) + ",P" + std::to_string(BestPlace.Get()) + ",S" +
           std::to_string(Stars.Get());
}

void ClientMission::DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) {
    const auto& def = dynamic_cast<const ClientMission&>(defaultAsset);
    const Pairs pairs = SplitPairs(strSerial);
    // Filled aside and assigned last, so an exception leaves this record untouched.
    ClientMission read;
    read.BestTime = FloatFindProperty("T", def.BestTime, pairs);
    read.BestPlace = IntFindProperty("P", def.BestPlace, pairs);
    read.Stars = IntFindProperty("S", def.Stars, pairs);
    *this = read;
}
