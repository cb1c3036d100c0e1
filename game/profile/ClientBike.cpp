/*
 * Turns one bike record into its comma-separated text and back. Writing puts a two-letter tag
 * before each value, and reading splits the text into pairs and looks each tag up again. The tags
 * must therefore stay the same in both methods.
 */
#include "game/profile/ClientBike.h"

#include "game/analytics/InvariantText.h"

std::string ClientBike::Serialize() const {
    // An unowned bike gives empty text, so its levels and wear are not written.
    if (!IsOwned())
        return {};
    auto i = [](const SafeInt& v) { return std::to_string(v.Get()); };
    auto f = [](const SafeFloat& v) { return InvariantText::FloatText(v.Get()); };
    return "HB" + i(HasBike) + ",LS" + i(LvSpeed) + ",LT" + i(LvTorque) + ",LC" + i(LvControl) + ",LB" +
           i(LvBrake) + ",MI" + f(Milage) + ",PO" + f(PrcEngine) + ",PT" + f(PrcTyre) + ",CO" + i(BikeColor);
}

void ClientBike::DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) {
    // Throws std::bad_cast when the defaults are not a ClientBike, before this record changes.
    const auto& def = dynamic_cast<const ClientBike&>(defaultAsset);
    const Pairs pairs = SplitPairs(strSerial);
    // Read everything first so that a bad field leaves the record as it was.
    ClientBike read;
    read.HasBike = IntFindProperty("HB", def.HasBike, pairs);
    read.LvSpeed = IntFindProperty("LS", def.LvSpeed, pairs);
    read.LvTorque = IntFindProperty("LT", def.LvTorque, pairs);
    read.LvControl = IntFindProperty("LC", def.LvControl, pairs);
    read.LvBrake = IntFindProperty("LB", def.LvBrake, pairs);
    read.Milage = FloatFindProperty("MI", def.Milage, pairs);
    read.PrcEngine = FloatFindProperty("PO", def.PrcEngine, pairs);
    read.PrcTyre = FloatFindProperty("PT", def.PrcTyre, pairs);
    read.BikeColor = IntFindProperty("CO", def.BikeColor, pairs);
    *this = read;
}
