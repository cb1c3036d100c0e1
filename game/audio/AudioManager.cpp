/*
 * Owns the menu and race music, the click and reward sources, and the master volume. Awake makes
 * the two effect sources and Start adds the music source, so music requests before Start do
 * nothing. The callbacks given to other modules look up Me when they fire instead of capturing a
 * manager. RefreshAudio applies the settings, and Update then eases the master volume towards
 * silence or the set level.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "game/audio/GameClips.h"
#include "game/menus/GUIManager.h"
#include "game/mission/MissionAssets.h"
#include "game/mission/MissionManager.h"
#include "game/settings/GameSettings.h"

#include <algorithm>

// The source pointers are left null on purpose: they belong to the other manager's objects, and
// the copy makes its own in Awake and Start.
AudioManager::AudioManager(const AudioManager& other)
    : ComponentT<AudioManager>(other), GUIVolume(other.GUIVolume), MenuMusicClip(other.MenuMusicClip),
      FinishMusicClip(other.FinishMusicClip), clipGathered(other.clipGathered),
      ListenerVolume(other.ListenerVolume), MusicVolume(other.MusicVolume), MusicHost(other.MusicHost) {}

// The one place that knows how the menus say which screen is up.
bool AudioManager::MenusWantSilence() {
    const SECTION current = GUIManager::CurrentSectionValue();
    return current == SECTION::Pause || current == SECTION::LoadMission;
}

void AudioManager::Awake() {
    Me = this;
    // The race sits below the sound and asks for its finish music through this hook.
    MissionManager::OnFinishMusic = [] {
        if (AudioManager::Me)
            AudioManager::Me->PlayFinishMusic();
    };
    if (!clipGathered)
        clipGathered = GameClip("clipGathered");
    auto& gathered = gameObject().AddComponent<engine::AudioSource>();
    gathered.clip = clipGathered;
    gathered.loop = false;
    gathered.playOnAwake = false;
    audGathered = m_gathered = &gathered;
    auto& click = gameObject().AddComponent<engine::AudioSource>();
    click.playOnAwake = false;
    m_click = &click;
}

void AudioManager::Start() {
    engine::UIKit::SoundVolume = GUIVolume;
    // Reaches whichever manager is current at the click, so a manager of an older world
    // never plays.
    engine::UIButton::ClickSound = [](const std::string& clipName, float volume) {
        if (AudioManager::Me)
            AudioManager::Me->PlayClick(clipName, volume);
    };
    // The music is made when first needed: the finish music only when a race ends.
    if (!MenuMusicClip)
        MenuMusicClip = GameClip("MenuMusic");
    engine::GameObject& host = MusicHost               ? *MusicHost
                               : GUIManager::GuiCamera ? *GUIManager::GuiCamera
                                                       : gameObject();
    auto& music = host.AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    music.clip = MenuMusicClip;
    music.spatialBlend = 0.0f;
    music.minDistance = music.maxDistance = 1000.0f;
    audBackgroundMusic = &music;
    // Must come after audBackgroundMusic is set, otherwise the new source would miss the music
    // volume.
    RefreshAudio();
}

void AudioManager::RefreshAudio() {
    ListenerVolume = GameSettings::SliderValue("AudioVol");
    MusicVolume = GameSettings::SliderValue("MusicVol");
    // Takes effect at once; if the pause or loading screen is up, Update fades it down again from
    // here.
    engine::AudioDevice::MasterVolume = ListenerVolume;
    if (audBackgroundMusic)
        audBackgroundMusic->volume = MusicVolume;
}

void AudioManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!audBackgroundMusic)
        return;
    audBackgroundMusic->clip = clip;
    audBackgroundMusic->loop = true;
    audBackgroundMusic->Play();
}

void AudioManager::PlayClick(const std::string& clipName, float volume) {
    if (!m_click)
        return;
    // GameClip logs an unknown name and returns null, in which case the click is silent.
    if (auto clip = GameClip(clipName.empty() ? std::string("Click") : clipName))
        m_click->PlayOneShot(clip, volume);
}

void AudioManager::PlayMenuMusic() {
    PlayMusic(MenuMusicClip);
}

void AudioManager::PlayMissionMusic() {
    std::shared_ptr<engine::AudioClip> clip;
    if (MissionAssets::Me && !MissionAssets::Me->BackgroundMusicClip.empty())
        clip = GameClip(MissionAssets::Me->BackgroundMusicClip);
    // The race music stands in both when the mission names no clip and when the name it gives is
    // unknown.
    PlayMusic(clip ? clip : GameClip("RaceMusic"));
}

void AudioManager::PlayFinishMusic() {
    if (!FinishMusicClip)
        FinishMusicClip = GameClip("FinishMusic");
    PlayMusic(FinishMusicClip);
}

void AudioManager::Update() {
    const float target = MenusWantSilence() ? 0.0f : ListenerVolume;
    float& master = engine::AudioDevice::MasterVolume;
    // Closes a share of the remaining gap each frame: at 1/60 s it is 4/60, about 6.7 percent. The
    // clamp makes a long frame of 0.5 s, a factor of 2, land on the target instead of overshooting
    // it.
    master += std::clamp(4.0f * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f) * (target - master);
}

void AudioManager::OnDestroy() {
    // A newer manager may have taken over these statics before this one is destroyed; the
    // comparisons keep its pointers intact.
    if (Me == this)
        Me = nullptr;
    if (audGathered == m_gathered)
        audGathered = nullptr;
}
