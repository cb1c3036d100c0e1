// What the player's bike hands the race HUD.
#include "RideFixture.h"

#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/RaceDisplayFeed.h"

#include <gtest/gtest.h>

namespace {

// One bike step that runs only the display tick (every LowPriorIntrvl steps).
void DisplayTick(Bike& bike) {
    // The counter is put one short of the interval, so the single step that follows completes it
    // and the display is refreshed once.
    bike.Frame = bike.LowPriorIntrvl - 1;
    bike.Step(0.02f);
}

} // namespace

TEST(RaceDisplayFeed, GearLabelRevLightsAndSteeringBar) {
    RideFixture f;
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    BikeController& c = *bike.BikeControl;
    struct Case {
        float speed, rpm, steer;
        const char* gear;
        int lights, barWidth;
        float barX;
    };
    // The bar is 63 wide per side and starts from x = 63. A steer of -0.5 covers 31.5: the width
    // is cut to 31, while x keeps the fraction, 63 - 31.5 = 31.5. Steering right leaves x at 63.
    // At 10 km/h and at -1 km/h the label is still "N", although the gear counter says 3.
    const Case cases[] = {
        {10.0f, 0.8f, 0.0f, "N", 0, 0, 63.0f},   {-2.0f, 0.2f, 0.0f, "R", 0, 0, 63.0f},
        {-1.0f, 1.0f, 0.5f, "N", 1, 31, 63.0f},  {10.5f, 1.8f, -0.5f, "3", 4, 31, 31.5f},
        {120.0f, 3.0f, -1.0f, "3", 5, 63, 0.0f},
    };
    // Whatever the gear counter says, the label stays within the bike's gears.
    c.SpeedKMH = bike.Speed = 200.0f;
    // At 200 km/h the label shows a gear number, not "N" or "R", so the limits can be seen: 0 is
    // raised to "1" and 13 is cut to GearCount.
    for (int gear : {0, 13}) {
        c.GearNo = gear;
        DisplayTick(bike);
        EXPECT_EQ(bike.missionGUI.lblGearNo, gear == 0 ? "1" : std::to_string(c.GearCount));
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.speed);
        c.SpeedKMH = k.speed;
        c.EngineRPM = k.rpm;
        c.GearNo = 3;
        bike.Speed = k.speed; // the shown speed has settled on the bike's
        bike.BikeAxisHor = k.steer;
        DisplayTick(bike);
        EXPECT_EQ(bike.missionGUI.lblGearNo, k.gear);
        EXPECT_EQ(bike.missionGUI.RevLights, k.lights);
        EXPECT_EQ(bike.missionGUI.SteerBarWidth, k.barWidth);
        EXPECT_FLOAT_EQ(bike.missionGUI.SteerBarX, k.barX);
        EXPECT_EQ(bike.missionGUI.lblLap, "1/1");
    }
}

TEST(RaceDisplayFeed, EngineGaugeSpriteStaysWithinItsRange) {
    RideFixture f;
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    // The outer values lie beyond both ends of the gauge. 9.0 comes last because the check after
    // the loop expects the top sprite.
    for (float rpm : {-5.0f, 0.0f, 0.8f, 1.6f, 9.0f}) {
        bike.BikeControl->EngineRPM = rpm;
        for (int i = 0; i < 40; ++i) {
            bike.Frame = bike.HighPriorIntrvl - 1;
            bike.Step(0.02f);
            const std::string& s = bike.missionGUI.fillEngineRPM;
            // Five characters, "RPM (", are skipped and stoi stops at the bracket: "RPM (29)"
            // gives 29.
            const int n = std::stoi(s.substr(5));
            EXPECT_GE(n, 1) << s;
            EXPECT_LE(n, 29) << s;
        }
    }
    EXPECT_EQ(bike.missionGUI.fillEngineRPM, "RPM (29)");
}

TEST(RaceDisplayFeed, NumberAndTimeFormats) {
    EXPECT_EQ(RaceDisplayFeed::FormatN0(0), "0");
    EXPECT_EQ(RaceDisplayFeed::FormatN0(999.4), "999");
    // A half is rounded away from zero here; rounding to even would give 1,234.
    EXPECT_EQ(RaceDisplayFeed::FormatN0(1234.5), "1,235");
    EXPECT_EQ(RaceDisplayFeed::FormatN0(-1234567), "-1,234,567");
    int mm, ss, ms;
    RaceDisplayFeed::TimeToMsec(25.0f, mm, ss, ms);
    EXPECT_EQ(mm * 10000 + ss * 100 + ms, 2500);
    RaceDisplayFeed::TimeToMsec(125.678f, mm, ss, ms);
    // The last part is hundredths, cut and not rounded: 125.678 s is 2 min, 5 s and 67, not 68.
    EXPECT_EQ(mm * 10000 + ss * 100 + ms, 2 * 10000 + 5 * 100 + 67);
}
