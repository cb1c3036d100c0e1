// Sources mixed offline through the device's mixer: pitch, looping, distance, panning,
// master volume.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/World.h"

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

using namespace audio_test;
using engine::AudioDevice;
using engine::AudioSource;

namespace {

constexpr int Rate = 48000;

// Each test gets its own world and mixes it by hand at a known rate, so Rate frames are one second
// of sound. The mixer's settings are static and outlive the world, which is why they are set here
// and not in the tests.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::SetOfflineSampleRate(Rate);
        AudioDevice::MasterVolume = 1.0f;
    }
    // MasterVolume is shared by the whole process; left changed, it would alter the loudness in
    // tests that run later.
    void TearDown() override { AudioDevice::MasterVolume = 1.0f; }

    // The source comes back already playing and looping, so it cannot run out during a long mix.
    // Tests of other behaviour change the fields afterwards. The reference is good until the
    // object is destroyed.
    AudioSource& AddSource(std::shared_ptr<engine::AudioClip> clip, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject& o = world.CreateObject("source");
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = true;
        s.Play();
        return s;
    }
    engine::AudioListener& AddListener(glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject& o = world.CreateObject("listener");
        o.transform().SetPosition(at);
        return o.AddComponent<engine::AudioListener>();
    }

    engine::World world;
};

// A sine changes sign twice per period, hence the division by 2. The two rates must both enter the
// playback speed: reading one clip sample per output frame would turn 440 Hz into 440 * 48000 /
// 44100, about 479 Hz, far outside the 1 % allowed.
TEST_F(AudioSourceTest, PitchIsThePlaybackRate) {
    auto& s = AddSource(Sine(440.0f, 1.0f, 44100)); // the clip's own rate differs from the device's
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
        s.pitch = pitch;
        const float hz = ZeroCrossingRate(Mix(Rate), Rate) / 2.0f;
        EXPECT_NEAR(hz, 440.0f * pitch, 440.0f * pitch * 0.01f) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndLoopGoesOn) {
    struct Case {
        bool loop;
        float pitch;
        bool playingAfter; // after 0.6 s of a 0.25 s clip
    };
    // Pitch stretches the clip: at 0.3 its 0.25 s last about 0.83 s, so it still sounds after 0.6
    // s, while at pitch 1 the one-shot has long ended.
    for (const Case c : {Case{false, 1.0f, false}, Case{false, 0.3f, true}, Case{true, 1.0f, true}}) {
        auto& s = AddSource(Sine(300.0f, 0.25f));
        s.loop = c.loop;
        s.pitch = c.pitch;
        s.Play();
        const std::vector<float> out = Mix(static_cast<int>(0.6f * Rate));
        EXPECT_EQ(s.isPlaying(), c.playingAfter) << "loop " << c.loop << " pitch " << c.pitch;
        // The last 0.1 s: sound only while playing.
        std::vector<float> tail(out.end() - static_cast<long>(0.1f * Rate) * 2, out.end());
        // A steady tone of amplitude 0.5 has an RMS of about 0.35, well above 0.2. An ended source
        // must add nothing, so that side is compared with exactly zero.
        if (c.playingAfter)
            EXPECT_GT(Rms(tail, 0), 0.2f);
        else
            EXPECT_EQ(Rms(tail, 0), 0.0f);
        // Destruction takes effect at the end of the frame. Without both calls the looping source
        // would still sound in the next case.
        world.Destroy(&s.gameObject());
        world.EndFrame();
    }
}

TEST_F(AudioSourceTest, TimeAdvancesWithMixingAndPlayRestarts) {
    auto& s = AddSource(Sine(300.0f, 2.0f));
    s.loop = false;
    Mix(Rate / 2);
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    // Play on a source that is already playing goes back to the start instead of carrying on from
    // 0.5 s.
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    // Mixing while paused must not move the position; UnPause then goes on from where it was held,
    // here 0, and a quarter second of mixing brings it to 0.25.
    s.Pause();
    Mix(Rate / 4);
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();
    Mix(Rate / 4);
    EXPECT_NEAR(s.time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, LoudnessFallsBetweenMinAndMaxDistance) {
    AddListener();
    auto clip = Sine(500.0f, 1.0f);
    // RMS of the test tone at gain 1: amplitude 0.5 over the square root of 2. Dividing a measured
    // RMS by it gives the gain.
    const float full = 0.5f / std::sqrt(2.0f);
    struct Case {
        engine::AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // With minDistance 3 and maxDistance 30, Linear gives (30 - d) / 27, so 9.75 yields 20.25 / 27
    // = 0.75. Logarithmic gives 3 / d, so 12 yields 0.25. Nearer than 3 both stay at 1. Within a
    // mode the rows must be ordered by distance, as the loop compares neighbours.
    const Case cases[] = {
        {engine::AudioRolloffMode::Linear, 1.0f, 1.0f},
        {engine::AudioRolloffMode::Linear, 3.0f, 1.0f},
        {engine::AudioRolloffMode::Linear, 9.75f, 0.75f},
        {engine::AudioRolloffMode::Linear, 16.5f, 0.5f},
        {engine::AudioRolloffMode::Linear, 30.0f, 0.0f},
        {engine::AudioRolloffMode::Linear, 60.0f, 0.0f},
        {engine::AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
        {engine::AudioRolloffMode::Logarithmic, 6.0f, 0.5f},
        {engine::AudioRolloffMode::Logarithmic, 12.0f, 0.25f},
        {engine::AudioRolloffMode::Logarithmic, 30.0f, 0.1f},
        {engine::AudioRolloffMode::Logarithmic, 90.0f, 0.1f}, // held from maxDistance on
    };
    // Above any expected gain, so the first row passes the comparison.
    float previous = 2.0f;
    engine::AudioRolloffMode previousMode = cases[0].mode;
    for (const Case& c : cases) {
        // Straight ahead of the listener (+Z): no panning.
        auto& s = AddSource(clip, glm::vec3(0.0f, 0.0f, c.distance));
        s.spatialBlend = 1.0f;
        s.minDistance = 3.0f;
        s.maxDistance = 30.0f;
        s.rolloffMode = c.mode;
        const std::vector<float> out = Mix(Rate / 2);
        const float gain = Rms(out, 0) / full;
        EXPECT_NEAR(gain, c.gain, 0.01f) << "distance " << c.distance;
        EXPECT_NEAR(Rms(out, 1), Rms(out, 0), 1e-4f);
        // Neighbours are compared within one mode only: Logarithmic starts again at gain 1 after
        // Linear has ended at 0.
        if (c.mode == previousMode) {
            EXPECT_LE(gain, previous + 1e-4f) << "louder further away at " << c.distance;
        }
        previous = gain;
        previousMode = c.mode;
        world.Destroy(&s.gameObject());
        world.EndFrame();
    }
}

TEST_F(AudioSourceTest, SpatialBlendMixesFlatAndPositionedSound) {
    AddListener();
    auto clip = Sine(500.0f, 1.0f);
    const float full = 0.5f / std::sqrt(2.0f);
    // At maxDistance of a linear rolloff the positioned part is silent: what is left is flat.
    for (float blend : {0.0f, 0.25f, 1.0f}) {
        // With the positioned part silent, the gain left is 1 - blend: a blend of 0.25 leaves
        // 0.75.
        auto& s = AddSource(clip, glm::vec3(0.0f, 0.0f, 50.0f));
        s.spatialBlend = blend;
        s.rolloffMode = engine::AudioRolloffMode::Linear;
        s.minDistance = 1.0f;
        s.maxDistance = 50.0f;
        EXPECT_NEAR(Rms(Mix(Rate / 2), 0) / full, 1.0f - blend, 0.01f) << "blend " << blend;
        world.Destroy(&s.gameObject());
        world.EndFrame();
    }
}

TEST_F(AudioSourceTest, PositionedSoundIsPannedByTheListenersRight) {
    engine::AudioListener& ear = AddListener();
    auto& s = AddSource(Sine(500.0f, 1.0f), glm::vec3(2.0f, 0.0f, 0.0f)); // to the right
    s.spatialBlend = 1.0f;
    // The source is 2 units away, inside minDistance, so distance takes nothing off and any
    // difference between the channels comes from panning.
    s.minDistance = 5.0f;
    std::vector<float> out = Mix(Rate / 4);
    EXPECT_GT(Rms(out, 1), 0.3f);
    EXPECT_LT(Rms(out, 0), 0.01f);
    // Turned round, the listener hears it on the left.
    ear.transform().SetRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
    // After half a turn about Y the listener's right points along -X, away from the source, which
    // has not moved.
    out = Mix(Rate / 4);
    EXPECT_GT(Rms(out, 0), 0.3f);
    EXPECT_LT(Rms(out, 1), 0.01f);
}

TEST_F(AudioSourceTest, MasterVolumeScalesEverything) {
    AddListener();
    auto& flat = AddSource(Sine(300.0f, 1.0f));
    auto& placed = AddSource(Sine(700.0f, 1.0f), glm::vec3(0.0f, 0.0f, 10.0f));
    placed.spatialBlend = 1.0f;
    // Brings the sounds back to their start, so that two mixes can be compared sample by sample.
    // Stop must also end the previous one-shot: it lasts 2 s, of which a mix uses only half a
    // second, and the rest would be added to the next mix.
    auto restart = [&] {
        flat.Stop();
        placed.Stop();
        flat.Play();
        placed.Play();
        flat.PlayOneShot(Sine(1100.0f, 2.0f));
    };
    restart();
    AudioDevice::MasterVolume = 1.0f;
    const std::vector<float> reference = Mix(Rate / 2);
    for (float master : {0.0f, 0.25f, 0.5f}) {
        restart();
        AudioDevice::MasterVolume = master;
        const std::vector<float> out = Mix(Rate / 2);
        float worst = 0.0f;
        // Compares samples and not loudness, so the master volume has to act as a plain factor on
        // the finished sum of flat, placed and one-shot sound.
        for (std::size_t i = 0; i < out.size(); ++i)
            worst = std::max(worst, std::fabs(out[i] - master * reference[i]));
        EXPECT_LT(worst, 1e-5f) << "master " << master;
    }
}

TEST_F(AudioSourceTest, SilentWhenStoppedMutedOrInactive) {
    auto& s = AddSource(Sine(300.0f, 1.0f));
    EXPECT_GT(Rms(Mix(Rate / 10), 0), 0.2f);
    s.mute = true;
    EXPECT_EQ(Rms(Mix(Rate / 10), 0), 0.0f);
    s.mute = false;
    // Deactivating the object stops playback, not just the output: isPlaying turns false as well.
    s.gameObject().SetActive(false);
    EXPECT_EQ(Rms(Mix(Rate / 10), 0), 0.0f);
    EXPECT_FALSE(s.isPlaying());
    // Becoming live again plays on awake.
    s.gameObject().SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    // The source is live and unmuted again at this point, so the silence that follows is due to
    // Stop alone.
    s.Stop();
    EXPECT_EQ(Rms(Mix(Rate / 10), 0), 0.0f);
}

} // namespace
