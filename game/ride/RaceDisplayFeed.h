// What the player's bike shows in the race HUD, as plain values the HUD widget copies
// into its labels and sprites: speed, gear, engine gauge, rev lights, steering bar,
// lap, position, race time and the road sign. Written by the player's Bike only.
#pragma once

#include <glm/glm.hpp>

#include <string>

struct RaceDisplayFeed {
    // Engine gauge: the smoothed engine speed and the sprite it selects.
    float RPM = 0.0f;
    std::string fillEngineRPM;                       // "RPM ({0})" with 1..29
    int RevLightCount = 5;                           // lights on the odometer (set by the HUD)
    int RevLights = 0;                               // how many of them are lit
    std::string lblKPH;                              // shown speed, "{0:N0}"
    std::string lblGearNo;                           // gear number, "N" or "R"
    int SteerBarWidth = 0;                           // pixels
    float SteerBarX = 63.0f;                         // local X of the bar
    std::string lblLap;                              // "{0}/{1}"
    std::string lblPosition;                         // "{0}/{1}"
    std::string lblTimeMin, lblTimeSec, lblTimeMsec; // "{0:D2}"
    bool TimeColorSet = false;                       // online races colour the digits
    glm::vec4 TimeColor{1.0f};                       // (1, 1-q, 1-q, 1) while flashing, else white
    std::string icnSigns;                            // road sign sprite name ("" none)
    bool icnSignsFlipped = false;                    // mirrored horizontally (left turns)
    float RecoveryFade = 0.0f;                       // 0 clear .. 1 black: the bike is put back

    // "{0:N0}" in the invariant culture: thousands separated by ",", no decimals.
    static std::string FormatN0(double value);
    // The gear label: "N" while waiting at the start and at a shown speed of 10 km/h or less,
    // "R" rolling backwards, else the gear (within 1..gearCount). It follows the shown
    // (smoothed) speed so that the two agree on the dial.
    static std::string GearLabel(float speedKMH, float shownKMH, int gearNo, int gearCount, bool waiting);
    // Minutes, seconds and hundredths of `t` seconds (hundredths truncated).
    static void TimeToMsec(float t, int& mm, int& ss, int& ms);
};
