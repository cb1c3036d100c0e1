// When a race bike is put back on the road: each rule of the watch with its delay.
#include "game/ride/RecoveryWatch.h"

#include <gtest/gtest.h>

namespace {

// A place on a straight road running along +Z: 10 m of tarmac, 1.5 m verges, 3 m run-off.
TrackCorridor::Place At(float lateral, float height = 0.0f) {
    TrackCorridor::Place p;
    p.sample = 0;
    p.lateral = lateral;
    p.height = height;
    p.halfRoad = 5.0f;
    p.leftVerge = p.rightVerge = 6.5f;
    p.leftEdge = p.rightEdge = 9.5f;
    p.leftBarrier = p.rightBarrier = true;
    return p;
}

const glm::vec3 Ahead{0.0f, 0.0f, 1.0f};

} // namespace

TEST(RecoveryWatch, EachRuleWaitsItsTimeAndStartsOverWhenTheBikeIsFine) {
    struct Case {
        const char* what;
        TrackCorridor::Place place;
        glm::vec3 velocity; // m/s
        float speed;        // km/h
        float still;        // the standing rule's seconds (0: off)
        RecoveryWatch::Cause cause;
        float after; // the delay before it fires (0.2: at the first tick; -1: never in 10 s)
    };
    const Case cases[] = {
        {"riding on the tarmac", At(2.0f), Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::None, -1},
        {"on the verge (kerbs are road)", At(6.2f), Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::None,
         -1},
        {"on the run-off", At(8.0f), Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::OffRoad, 2.0f},
        {"below the road", At(1.0f, -2.0f), Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::Below, 0.2f},
        {"beyond the run-off", At(-10.5f), Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::Outside, 0.2f},
        {"riding the wrong way", At(0.0f), -Ahead * 20.0f, 72.0f, 3.0f, RecoveryWatch::Cause::WrongWay, 3.0f},
        {"sliding backwards while facing ahead", At(0.0f), -Ahead * 5.0f, -18.0f, 3.0f,
         RecoveryWatch::Cause::WrongWay, 3.0f},
        {"standing still", At(0.0f), glm::vec3(0.0f), 0.0f, 3.0f, RecoveryWatch::Cause::Still, 3.0f},
        {"standing still with the rule off", At(0.0f), glm::vec3(0.0f), 0.0f, 0.0f,
         RecoveryWatch::Cause::None, -1},
    };
    for (const Case& c : cases) {
        RecoveryWatch watch;
        watch.OffRoadSeconds = 2.0f;
        RecoveryWatch::Cause got = RecoveryWatch::Cause::None;
        float t = 0.0f;
        for (; t < 10.0f; t += 0.2f) {
            got = watch.Update(c.place, c.velocity, Ahead, c.speed, 0.2f, c.still);
            if (got != RecoveryWatch::Cause::None)
                break;
        }
        EXPECT_EQ(got, c.cause) << c.what;
        if (c.after >= 0) {
            // Fired by the tick that took the time past the delay.
            const float elapsed = t + 0.2f;
            EXPECT_GE(elapsed, c.after - 0.01f) << c.what;
            EXPECT_LE(elapsed, c.after + 0.21f) << c.what;
        }
    }
    // Back on the tarmac before the delay: the count starts over.
    RecoveryWatch watch;
    watch.OffRoadSeconds = 2.0f;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(watch.Update(At(8.0f), Ahead * 20.0f, Ahead, 72.0f, 0.2f, 0.0f),
                  RecoveryWatch::Cause::None);
    EXPECT_EQ(watch.Update(At(0.0f), Ahead * 20.0f, Ahead, 72.0f, 0.2f, 0.0f), RecoveryWatch::Cause::None);
    EXPECT_FLOAT_EQ(watch.offRoad(), 0.0f);
}
