// The real output through SDL's dummy driver: mixing on the main thread keeps the queue
// topped up and advances play state; a driver that does not exist leaves the game silent.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include "AudioTestUtil.h"

#include <gtest/gtest.h>

using engine::AudioDevice;

TEST(AudioDeviceTest, DummyDriverTakesQueuedSound) {
    ASSERT_TRUE(AudioDevice::Open("dummy", 48000));
    EXPECT_TRUE(AudioDevice::IsOpen());
    const int rate = AudioDevice::SampleRate();
    EXPECT_GT(rate, 0);

    engine::World world;
    auto& s = world.CreateObject("s").AddComponent<engine::AudioSource>();
    s.clip = audio_test::Sine(440.0f, 5.0f, rate);
    s.Play();
    AudioDevice::Update();
    // The empty queue was topped up to the lead: the source moved on by that much. The
    // driver's thread drains the queue in real time meanwhile, so what is still queued is
    // at most what was mixed (on a loaded machine it can be much less).
    const int queued = AudioDevice::QueuedFrames();
    const float mixed = s.time() * static_cast<float>(rate);
    EXPECT_GE(mixed, AudioDevice::LeadSeconds * static_cast<float>(rate) - 2.0f);
    EXPECT_LE(static_cast<float>(queued), mixed + 2.0f);
    // A second update with the queue still full mixes nothing more than the device took.
    const float before = s.time();
    AudioDevice::Update();
    EXPECT_LE(s.time() - before, 0.5f);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(AudioDevice::QueuedFrames(), 0);
}

TEST(AudioDeviceTest, UnknownDriverFailsClearlyAndStaysSilent) {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(AudioDevice::Open("no-such-driver"));
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_TRUE(log.Contains("AudioDevice: "));
    AudioDevice::Update(); // harmless
    // Opening a real one afterwards works.
    EXPECT_TRUE(AudioDevice::Open("dummy"));
    AudioDevice::Close();
}
