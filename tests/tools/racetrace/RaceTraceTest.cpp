/*
 * Checks the recording, digest, comparison and text form of race traces on a short headless race,
 * with no stored files. Two tests record through ShortTrace(): one expects a second run and a trip
 * through text to agree bit for bit, the other alters a copy and expects the report to name the
 * earliest change. The last test runs no race and feeds broken texts to Read().
 */
#include "tools/racetrace/RaceTrace.h"
#include "game/mission/HeadlessRace.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

racetrace::Trace ShortTrace() {
    HeadlessRaceOptions o = racetrace::OptionsOf({0, 1, 1});
    return racetrace::Record(o, 60);
}

TEST(RaceTraceTest, SameRaceTwiceIsIdenticalAndSurvivesItsTextForm) {
    const racetrace::Trace a = ShortTrace();
    const racetrace::Trace b = ShortTrace();
    ASSERT_EQ(a.steps.size(), 61u); // the grid, then 60 steps
    ASSERT_GE(a.steps.front().bodies.size(), 2u);
    EXPECT_EQ(racetrace::FirstDifference(a, b), "");
    EXPECT_EQ(a.Digest(), b.Digest());

    std::stringstream text;
    racetrace::Write(a, text);
    racetrace::Trace read;
    std::string error;
    ASSERT_TRUE(racetrace::Read(text, read, error)) << error;
    EXPECT_EQ(racetrace::FirstDifference(a, read), "");
    EXPECT_EQ(read.Digest(), a.Digest());
}

TEST(RaceTraceTest, NamesTheFirstStepBodyAndValueWhereRunsPart) {
    const racetrace::Trace a = ShortTrace();
    racetrace::Trace b = a;
    // Position 30 in the list need not be physics step 30, so the expected text below takes the
    // step's own index.
    racetrace::Step& step = b.steps[30];
    racetrace::BodyState& body = step.bodies[1];
    // Value 8 is velocity.y in the order of kValueNames.
    body.values[8] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(body.values[8]) ^ 1u); // one ulp
    // Lower body and value numbers but a later step: the report must go by step first.
    b.steps[40].bodies[0].values[0] += 1.0f;                                                  // a later part
    const std::string diff = racetrace::FirstDifference(a, b);
    EXPECT_NE(diff.find("step " + std::to_string(step.index) + " "), std::string::npos) << diff;
    EXPECT_NE(diff.find("body " + body.name + ":"), std::string::npos) << diff;
    EXPECT_NE(diff.find("velocity.y"), std::string::npos) << diff;
    EXPECT_NE(a.Digest(), b.Digest());

    racetrace::Trace shorter = a;
    // The steps left are all equal, so only the lengths can tell the two apart.
    shorter.steps.pop_back();
    EXPECT_NE(racetrace::FirstDifference(a, shorter).find("one run ends"), std::string::npos);
}

TEST(RaceTraceTest, MalformedTracesAreRefusedWithTheLine) {
    // Each pair is a text and a part of the message it must give. The word ending in g has the
    // right width and fails on that digit alone.
    const char* cases[][2] = {
        {"", "empty"},
        {"step 1 0\n", "line 1: not a race trace"},
        {"race x\nbody a\t00000000\n", "line 2: a body before the first step"},
        {"race x\nstep 1\n", "line 2: a step line needs"},
        {"race x\nstep 1 0\nbody a 00000000\n", "line 3: a body line needs a name and a tab"},
        {"race x\nstep 1 0\nbody a\t0000000g 0 0 0 0 0 0 0 0 0 0 0 0\n", "line 3: a body line needs 13"},
        {"race x\nstep 1 0\nbody a\t00000000\n", "line 3: a body line needs 13"},
        {"race x\nstep 1 0\nmystery\n", "line 3: unknown line"},
        {"race x\nstep 1 0\n", "cut short"},
        {"race x\nresult {}\nstep 2 0\n", "line 3: text after the result"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c[0]);
        racetrace::Trace trace;
        std::string error;
        EXPECT_FALSE(racetrace::Read(in, trace, error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << c[0] << " gave: " << error;
    }
}

} // namespace
