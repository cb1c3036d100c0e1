/*
 * Checks the comma-separated text form of bike and mission records from both sides: what Serialize
 * writes, and what DeSerialize makes of full, partial and malformed text. Two small helpers build
 * the records, and the results are compared as text or field by field through Get. Reading takes a
 * second record, which supplies the value for a tag the text lacks.
 */
#include "game/profile/ClientBike.h"
#include "game/profile/ClientMission.h"
#include "game/profile/ProfileParseError.h"

#include <gtest/gtest.h>

namespace {

// Torque, control, brake and colour stay as constructed, which is why the expected texts show LT0,
// LC0, LB0 and CO0.
ClientBike Bike(int has, int speed, float milage, float oil, float tyre) {
    ClientBike bike;
    bike.HasBike = has;
    bike.LvSpeed = speed;
    bike.Milage = milage;
    bike.PrcEngine = oil;
    bike.PrcTyre = tyre;
    return bike;
}

ClientMission Mission(float time, int place, int stars) {
    ClientMission mission;
    mission.BestTime = time;
    mission.BestPlace = place;
    mission.Stars = stars;
    return mission;
}

} // namespace

TEST(ClientRecords, SerialForms) {
    EXPECT_EQ(Bike(1, 3, 12.5f, 0.8f, 1.0f).Serialize(), "HB1,LS3,LT0,LC0,LB0,MI12.5,PO0.8,PT1,CO0");
    EXPECT_EQ(Bike(0, 3, 12.5f, 0.8f, 1.0f).Serialize(), "");
    // Zero is what empties the text, not the lack of a positive value: -1 is still written, as
    // HB-1.
    EXPECT_EQ(Bike(-1, 0, 0.1f, 0.0f, 0.25f).Serialize(), "HB-1,LS0,LT0,LC0,LB0,MI0.1,PO0,PT0.25,CO0");
    EXPECT_EQ(Mission(95.25f, 2, 2).Serialize(), "T95.25,P2,S2");
    EXPECT_EQ(Mission(9000.0f, 100, 0).Serialize(), "");
    EXPECT_EQ(Mission(61.0f, 100, 3).Serialize(), ""); // place 100 means never finished
    EXPECT_FALSE(ClientBike().IsOwned());
    EXPECT_FALSE(ClientMission().IsOwned());
}

TEST(ClientRecords, ReadBackEqualsWhatWasWritten) {
    // Values such as 0.3333333f need many digits, so the exact float comparisons below fail if
    // Serialize rounds too early.
    ClientBike bike = Bike(1, 5, 1234.567f, 0.3333333f, 0.05f);
    bike.LvTorque = 2;
    bike.LvControl = 4;
    bike.LvBrake = 1;
    bike.BikeColor = 6;
    ClientBike read;
    read.DeSerialize(bike.Serialize(), ClientBike());
    EXPECT_EQ(read.Serialize(), bike.Serialize());
    EXPECT_EQ(read.Milage.Get(), bike.Milage.Get());
    EXPECT_EQ(read.PrcEngine.Get(), bike.PrcEngine.Get());

    ClientMission mission = Mission(0.1f + 0.2f, 1, 3);
    ClientMission readMission;
    readMission.DeSerialize(mission.Serialize(), ClientMission());
    EXPECT_EQ(readMission.BestTime.Get(), mission.BestTime.Get());
    EXPECT_EQ(readMission.Stars.Get(), 3);
}

TEST(ClientRecords, AbsentTagsComeFromTheDefaultRecord) {
    ClientBike def = Bike(1, 4, 7.0f, 0.5f, 0.6f);
    def.LvTorque = 3;
    def.BikeColor = 2;
    ClientBike bike;
    bike.DeSerialize("LS2", def);
    EXPECT_EQ(bike.LvSpeed.Get(), 2);
    EXPECT_EQ(bike.HasBike.Get(), 1);
    EXPECT_EQ(bike.LvTorque.Get(), 3);
    EXPECT_EQ(bike.Milage.Get(), 7.0f);
    EXPECT_EQ(bike.PrcEngine.Get(), 0.5f);
    EXPECT_EQ(bike.BikeColor.Get(), 2);

    // The same object is read into again: the tyre value 0.6 left by the first read must give way
    // to the new default record's 1.0.
    bike.DeSerialize("", ClientBike());
    EXPECT_FALSE(bike.IsOwned());
    EXPECT_EQ(bike.PrcTyre.Get(), 1.0f);

    // Order does not matter; the first piece with a tag wins.
    bike.DeSerialize("CO5,HB1,LS1,LS4", ClientBike());
    EXPECT_EQ(bike.BikeColor.Get(), 5);
    EXPECT_EQ(bike.LvSpeed.Get(), 1);

    ClientMission mission;
    mission.DeSerialize("S1", Mission(80.0f, 3, 0));
    EXPECT_EQ(mission.Serialize(), "T80,P3,S1");
}

TEST(ClientRecords, APresentTagWithoutANumberRaisesAndChangesNothing) {
    // Integer tags refuse a fraction, an exponent and a value beyond int (LT2.5, CO1e2,
    // HB99999999999); a float tag refuses trailing text, as in PO0.8.1.
    const char* badBikes[] = {"HB1,LSx", "HB", "MIabc", "PO0.8.1", "CO1e2", "LT2.5", "HB99999999999"};
    for (const char* text : badBikes) {
        ClientBike bike = Bike(1, 3, 12.5f, 0.8f, 1.0f);
        EXPECT_THROW(bike.DeSerialize(text, ClientBike()), ProfileParseError) << text;
        // Absent tags would come from an unowned default record, so a read that assigned fields
        // before failing would change this text.
        EXPECT_EQ(bike.Serialize(), "HB1,LS3,LT0,LC0,LB0,MI12.5,PO0.8,PT1,CO0") << text;
    }
    const char* badMissions[] = {"T", "Tfast", "P2.0", "S-"};
    for (const char* text : badMissions) {
        ClientMission mission;
        EXPECT_THROW(mission.DeSerialize(text, ClientMission()), ProfileParseError) << text;
        EXPECT_FALSE(mission.IsOwned()) << text;
    }
    // Any decimal text is accepted for floats, and spaces around numbers.
    ClientBike bike;
    bike.DeSerialize("HB 1 ,MI1e3,PO.5", ClientBike());
    EXPECT_EQ(bike.HasBike.Get(), 1);
    EXPECT_EQ(bike.Milage.Get(), 1000.0f);
    EXPECT_EQ(bike.PrcEngine.Get(), 0.5f);
}
