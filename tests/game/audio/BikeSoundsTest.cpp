// A bike's sounds through real sources mixed offline: BikeLook's state drives them, and on a
// real bike the engine's pitch follows its rpm.
#include "game/audio/BikeSounds.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/GameClips.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeLook.h"
#include "game/ride/BikeObject.h"

#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/game/ride/RideFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int Rate = 48000;
enum { Skid, Dirt, EngineOn, EngineOff, Gear, Impact };

BikeSound Sound(const char* clip, bool loop, float volume = 1.0f) {
    BikeSound s;
    s.clip = clip;
    s.loop = loop;
    s.volume = volume;
    s.exists = true;
    return s;
}

TEST(BikeSounds, MirrorsTheLookOfTheBike) {
    engine::AudioDevice::SetOfflineSampleRate(Rate);
    engine::World world;
    BikeSounds& sounds = world.CreateObject("bike").AddComponent<BikeSounds>();
    BikeLook look;
    look.audEngineOn = Sound("Engine On Four", true, 0.7f);
    look.audEngineOn.pitch = 0.8f;
    look.audEngineOn.Play();
    look.audChangeGear = Sound("Shift Gear Four", false);
    sounds.Mirror(look);

    // Sounds the controller has not created have no source; created ones are 3D and linear.
    EXPECT_EQ(sounds.Source(Skid), nullptr);
    EXPECT_EQ(sounds.Source(Impact), nullptr);
    engine::AudioSource* engine = sounds.Source(EngineOn);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_EQ(engine->clip, GameClip("Engine On Four"));
    EXPECT_FLOAT_EQ(engine->volume, 0.7f);
    EXPECT_FLOAT_EQ(engine->pitch, 0.8f);
    EXPECT_TRUE(engine->loop);
    EXPECT_EQ(engine->spatialBlend, 1.0f);
    EXPECT_EQ(engine->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(engine->minDistance, 3.0f);
    EXPECT_EQ(engine->maxDistance, 30.0f);
    engine::AudioSource* gear = sounds.Source(Gear);
    ASSERT_NE(gear, nullptr);
    EXPECT_FALSE(gear->isPlaying());

    // Each step changes the look, mirrors it, mixes a little, and checks the sources.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool enginePlaying, gearPlaying;
        float gearTimeBelow; // the gear clip's position is under this (it restarted)
    };
    const Step steps[] = {
        {"gear change", [&] { look.audChangeGear.Play(); }, true, true, 0.06f},
        {"nothing new: the gear sound plays on", [] {}, true, true, 1.0f},
        {"the controller's timer ends the gear sound: it rings out",
         [&] { look.audChangeGear.playing = false; }, true, true, 1.0f},
        {"another change restarts it", [&] { look.audChangeGear.Play(); }, true, true, 0.06f},
        {"engine stopped", [&] { look.audEngineOn.Stop(); }, false, true, 1.0f},
        {"engine started again", [&] { look.audEngineOn.Play(); }, true, true, 1.0f},
    };
    for (const Step& s : steps) {
        s.change();
        sounds.Mirror(look);
        audio_test::Mix(Rate / 20);
        EXPECT_EQ(engine->isPlaying(), s.enginePlaying) << s.what;
        EXPECT_EQ(gear->isPlaying(), s.gearPlaying) << s.what;
        EXPECT_LT(gear->time(), s.gearTimeBelow) << s.what;
    }

    // Pitch and volume follow every frame; a new model's clip replaces the old one.
    look.audEngineOn.pitch = 1.3f;
    look.audEngineOn.volume = 0.2f;
    look.audEngineOn.clip = "Engine On V4";
    sounds.Mirror(look);
    EXPECT_FLOAT_EQ(engine->pitch, 1.3f);
    EXPECT_FLOAT_EQ(engine->volume, 0.2f);
    EXPECT_EQ(engine->clip, GameClip("Engine On V4"));
    EXPECT_TRUE(engine->isPlaying());
}

TEST(BikeSounds, EnginePitchRisesWithRpmOnARealBike) {
    engine::AudioDevice::SetOfflineSampleRate(Rate);
    RideFixture f;
    f.AddFlat(-20.0f, 3000.0f, 20.0f);
    Bike& bike = f.AddBike(3, AI_MODE::Player);
    BikeSounds& sounds = AttachBikeSounds(bike);
    EXPECT_EQ(&AttachBikeSounds(bike), &sounds); // once per bike
    f.world.CreateObject("ears", &bike.gameObject()).AddComponent<engine::AudioListener>();
    BikeController& ctl = *bike.BikeControl;
    f.Run(2.0f); // standing: the engine's pitch settles on the idle rpm

    // Only the engine-on loop is heard, so that the mix measures its pitch alone.
    auto measure = [&] {
        for (int i = 0; i < BikeSounds::SoundCount; ++i)
            if (engine::AudioSource* s = sounds.Source(i))
                s->mute = i != EngineOn;
        return audio_test::ZeroCrossingRate(audio_test::Mix(Rate), Rate);
    };
    engine::AudioSource* source = sounds.Source(EngineOn);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, GameClip(bike.MyBikeObject->clipEngineOn));
    const float idleRpm = ctl.EngineRPM;
    const float idlePitch = source->pitch;
    const float idleRate = measure();

    // Full throttle until the engine sings a good deal higher.
    bike.BikeAxisVert = 1.0f;
    for (int i = 0; i < 300 && source->pitch < 1.3f * idlePitch; ++i)
        f.Steps(1);
    EXPECT_GT(ctl.EngineRPM, idleRpm + 0.3f);
    const float highPitch = source->pitch;
    ASSERT_GE(highPitch, 1.3f * idlePitch);
    EXPECT_FLOAT_EQ(highPitch, ctl.Look.audEngineOn.pitch);
    const float highRate = measure();
    // The mixed engine sound is faster by just the pitch ratio.
    EXPECT_NEAR(highRate / idleRate, highPitch / idlePitch, 0.05f * highPitch / idlePitch);
}

} // namespace
