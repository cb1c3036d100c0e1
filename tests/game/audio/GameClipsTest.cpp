// The game's generated sounds: every name the game uses exists, each is a usable sound,
// and the loops join without a click.
#include "game/audio/GameClips.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

bool IsLoop(const std::string& name) {
    return name.rfind("Engine ", 0) == 0 || name == "Skid" || name == "Dirt" ||
           name.find("Music") != std::string::npos;
}

TEST(GameClips, EveryClipTheGameNamesExists) {
    std::set<std::string> wanted = {"clipTrafficRed", "clipTrafficYellow", "clipTrafficGreen", "clipGathered",
                                    "Click",          "MenuMusic",         "RaceMusic",        "FinishMusic",
                                    "Exit",           "clipBuy",           "clipUpgrade",      "clipUnlock",
                                    "clipFillOil",    "clipFillTyre"};
    for (const BikeObjectDesc& model : BikeTemplate::Default().Models)
        for (const std::string& name : {model.clipEngineOn, model.clipEngineOff, model.clipSiftGear})
            wanted.insert(name);
    const BikeController controller;
    for (const std::string& name : {controller.clipSkid, controller.clipDirt, controller.clipCrash})
        wanted.insert(name);
    for (const std::string& name : wanted)
        EXPECT_TRUE(HasGameClip(name)) << name;

    engine::ScopedLogCapture log;
    EXPECT_EQ(GameClip("Engine On Rotary"), nullptr);
    EXPECT_TRUE(log.Contains("Engine On Rotary"));
}

TEST(GameClips, EachIsAUsableSoundAndLoopsJoinCleanly) {
    for (const std::string& name : GameClipNames()) {
        auto clip = GameClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 30.0f) << name;
        float peak = 0.0f;
        double sum = 0.0;
        for (float x : clip->samples()) {
            ASSERT_TRUE(std::isfinite(x)) << name;
            peak = std::max(peak, std::fabs(x));
            sum += x;
        }
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        if (!IsLoop(name))
            continue;
        EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples().size())), 0.02) << name << ": offset";
        // The jump from the last frame back to the first is no larger than the sound's own
        // steps from one frame to the next: no click at the seam.
        for (int ch = 0; ch < clip->channels(); ++ch) {
            float largestStep = 0.0f;
            for (int i = 1; i < clip->frames(); ++i)
                largestStep = std::max(largestStep, std::fabs(clip->Sample(i, ch) - clip->Sample(i - 1, ch)));
            const float seam = std::fabs(clip->Sample(0, ch) - clip->Sample(clip->frames() - 1, ch));
            EXPECT_LE(seam, largestStep) << name;
        }
    }
}

TEST(GameClips, EngineFamiliesSoundDifferent) {
    // Each family's loop repeats at its own firing pattern: the loops are not the same sound
    // at another speed, and no two are alike.
    std::vector<std::shared_ptr<engine::AudioClip>> engines;
    for (const std::string& name : GameClipNames())
        if (name.rfind("Engine On ", 0) == 0)
            engines.push_back(GameClip(name));
    ASSERT_GE(engines.size(), 10u);
    auto brightness = [](const engine::AudioClip& c) { // zero crossings per second
        int n = 0;
        for (int i = 1; i < c.frames(); ++i)
            n += (c.Sample(i, 0) < 0.0f) != (c.Sample(i - 1, 0) < 0.0f);
        return static_cast<float>(n) / c.length();
    };
    for (std::size_t a = 0; a < engines.size(); ++a)
        for (std::size_t b = a + 1; b < engines.size(); ++b) {
            const bool sameLength = engines[a]->frames() == engines[b]->frames();
            const float ba = brightness(*engines[a]), bb = brightness(*engines[b]);
            EXPECT_TRUE(!sameLength || std::fabs(ba - bb) > 0.02f * ba)
                << engines[a]->name() << " and " << engines[b]->name();
        }
}

} // namespace
