// The music and the master volume: settings, the pause and loading fade on unscaled time,
// and the music changes.
#include "game/audio/AudioManager.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "game/audio/GameClips.h"
#include "game/menus/GUIManager.h"
#include "game/settings/GameSettings.h"

#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using engine::AudioDevice;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings live in a temporary folder that belongs to this one test, so no test sees
        // values another one saved.
        engine::Prefs::Open(dir / "prefs.json");
        AudioDevice::MasterVolume = 1.0f;
        AudioDevice::SetOfflineSampleRate(32000); // the generated clips' rate: no resampling
        GUIManager::CurrentSection = nullptr;
    }
    void TearDown() override {
        GUIManager::CurrentSection = nullptr;
        AudioDevice::MasterVolume = 1.0f;
        engine::Prefs::Close();
    }
    // Builds a GUI object with an audio manager on it. The volumes are stored before the first
    // frame runs, because that frame is when the manager reads them; a later change needs
    // RefreshAudio.
    AudioManager& Start(float audioVol, float musicVol) {
        engine::Prefs::SetFloat("AudioVol", audioVol);
        engine::Prefs::SetFloat("MusicVol", musicVol);
        engine::GameObject& gui = world.CreateObject("GUI");
        GameSettings::InstallDefaults(gui);
        AudioManager& m = gui.AddComponent<AudioManager>();
        runner.RunFrames(1); // Start
        return m;
    }
    // CurrentSection is a bare pointer to the fixture's own section, which is why TearDown has to
    // clear it.
    void Show(SECTION s) {
        section.Section = s;
        GUIManager::CurrentSection = &section;
    }

    test_support::TempFolder dir;
    engine::World world;
    // The runner refers to the world and so is declared after it, which also destroys it first. A
    // frame is 0.02 s, the step behind the frame counts in the tests.
    engine::HeadlessRunner runner{world, 0.02};
    SectionStruct section;
};

TEST_F(AudioManagerTest, StartAppliesTheVolumeSettings) {
    AudioManager& m = Start(0.5f, 0.3f);
    EXPECT_EQ(AudioManager::Me, &m);
    EXPECT_FLOAT_EQ(m.ListenerVolume, 0.5f);
    EXPECT_FLOAT_EQ(m.MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(AudioDevice::MasterVolume, 0.5f);
    ASSERT_NE(m.audBackgroundMusic, nullptr);
    EXPECT_FLOAT_EQ(m.audBackgroundMusic->volume, 0.3f);
    EXPECT_TRUE(m.audBackgroundMusic->loop);
    // Start only prepares the source with its clip, volume and loop flag; nothing sounds until one
    // of the play calls.
    EXPECT_FALSE(m.audBackgroundMusic->isPlaying());
    EXPECT_EQ(m.audBackgroundMusic->spatialBlend, 0.0f);
    EXPECT_EQ(m.audBackgroundMusic->clip, GameClip("MenuMusic"));
    ASSERT_NE(AudioManager::audGathered, nullptr);
    EXPECT_FALSE(AudioManager::audGathered->loop);
    EXPECT_FALSE(AudioManager::audGathered->isPlaying());
    EXPECT_EQ(AudioManager::audGathered->clip, GameClip("clipGathered"));

    // A changed setting takes effect on RefreshAudio.
    engine::Prefs::SetFloat("MusicVol", 0.9f);
    m.RefreshAudio();
    EXPECT_FLOAT_EQ(m.audBackgroundMusic->volume, 0.9f);
}

TEST_F(AudioManagerTest, PauseAndLoadingFadeAllSoundOutAndBack) {
    Start(0.5f, 1.0f);
    struct Case {
        SECTION section;
        float timeScale;
        float master; // after a second
    };
    // The order matters, because each case fades from the volume the previous one reached: 0.5 to
    // 0, back to 0.5, to 0 again and back.
    const Case cases[] = {
        {SECTION::Pause, 0.0f, 0.0f},         // the pause screen stops game time: the fade goes on
        {SECTION::MissionAction, 1.0f, 0.5f}, // back in the race
        {SECTION::LoadMission, 1.0f, 0.0f},
        {SECTION::Home, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Show(c.section);
        engine::Time::SetTimeScale(c.timeScale);
        const float from = AudioDevice::MasterVolume;
        runner.RunFrames(5); // 0.1 s: on its way, not there yet
        const float mid = AudioDevice::MasterVolume;
        // With that time constant about a third of the way is covered after 0.1 s: of a 0.5 change
        // some 0.17 is done and 0.33 is left, so both bounds hold. After 1.5 s only about 0.001
        // remains, inside the 0.005 allowed below.
        EXPECT_GT(std::fabs(mid - from), 0.1f) << SectionName(c.section);
        EXPECT_GT(std::fabs(mid - c.master), 0.05f) << SectionName(c.section);
        runner.RunFrames(70); // 1.5 s in all: the fade's time constant is a quarter second
        EXPECT_NEAR(AudioDevice::MasterVolume, c.master, 0.005f) << SectionName(c.section);
    }
    engine::Time::SetTimeScale(1.0f);
    // Never louder than the setting.
    for (int i = 0; i < 50; ++i) {
        runner.RunFrames(1);
        EXPECT_LE(AudioDevice::MasterVolume, 0.5f + 1e-6f);
    }
}

TEST_F(AudioManagerTest, FinishMusicReplacesRaceMusicAtOnce) {
    AudioManager& m = Start(1.0f, 0.6f);
    m.PlayMissionMusic();
    EXPECT_EQ(m.audBackgroundMusic->clip, GameClip("RaceMusic"));
    // A third of a second at 32000 frames per second. It moves the race music well off its
    // beginning, so that the zero position checked later proves a restart.
    audio_test::Mix(32000 / 3);
    EXPECT_GT(m.audBackgroundMusic->time(), 0.3f);

    m.PlayFinishMusic();
    const auto finish = GameClip("FinishMusic");
    EXPECT_EQ(m.audBackgroundMusic->clip, finish);
    EXPECT_TRUE(m.audBackgroundMusic->loop);
    EXPECT_EQ(m.audBackgroundMusic->time(), 0.0f);
    // The very next samples are the finish music's first ones, at the music volume: nothing
    // of the race music is left in the mix.
    const int frames = 3200;
    const std::vector<float> out = audio_test::Mix(frames);
    // The mix is interleaved stereo, so frame i, channel ch is at 2 * i + ch. With the master
    // volume at 1 and no resampling, each sample should equal the clip's own times 0.6, and any
    // remainder of the race music would show up as a large difference.
    float worst = 0.0f;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            worst = std::max(worst, std::fabs(out[2 * i + ch] - 0.6f * finish->Sample(i, ch)));
    EXPECT_LT(worst, 1e-5f);

    m.PlayMenuMusic();
    EXPECT_EQ(m.audBackgroundMusic->clip, GameClip("MenuMusic"));
    EXPECT_TRUE(m.audBackgroundMusic->isPlaying());
}

TEST_F(AudioManagerTest, MusicGoesOnTheObjectTheCallerNames) {
    engine::GameObject& camera = world.CreateObject("UICamera");
    engine::GameObject& gui = world.CreateObject("GUI");
    GameSettings::InstallDefaults(gui);
    AudioManager& m = gui.AddComponent<AudioManager>();
    // The host has to be set before the first frame, when the music source is created, so this
    // test can't use the Start helper, which runs that frame itself.
    m.MusicHost = &camera;
    runner.RunFrames(1);
    ASSERT_NE(m.audBackgroundMusic, nullptr);
    EXPECT_EQ(&m.audBackgroundMusic->gameObject(), &camera);
}

} // namespace

namespace {

TEST_F(AudioManagerTest, ButtonClicksSoundAtTheGuiVolume) {
    AudioManager& m = Start(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(engine::UIKit::SoundVolume, m.GUIVolume);
    ASSERT_TRUE(engine::UIButton::ClickSound);
    EXPECT_EQ(audio_test::Rms(audio_test::Mix(1600), 0), 0.0f); // nothing plays yet
    // Calls the hook directly with the volume the manager handed to the UI kit, so no button or
    // pointer input is needed.
    engine::UIButton::ClickSound("", engine::UIKit::SoundVolume);
    const std::vector<float> out = audio_test::Mix(1600);
    const auto click = GameClip("Click");
    // Compares the left channel only, at even indices, with the click scaled by the GUI volume of
    // 0.8. The click must fit in the 1600 mixed frames, 0.05 s, for the loop to stay inside the
    // buffer.
    float worst = 0.0f;
    for (int i = 0; i < click->frames(); ++i)
        worst = std::max(worst, std::fabs(out[2 * i] - 0.8f * click->Sample(i, 0)));
    EXPECT_LT(worst, 1e-5f);
}

} // namespace
