// Music and sound volumes of the menus and races, and the reward sound. The music plays on
// one looping, flat source on the UI camera's object; the master volume follows the
// "AudioVol" setting and fades to silence while the pause or loading screen is up (on
// unscaled time, so it also fades while the game's time scale is 0).
#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine

class AudioManager : public engine::ComponentT<AudioManager> {
public:
    static inline AudioManager* Me = nullptr;
    // The reward sound's source, made when the manager is created.
    static inline engine::AudioSource* audGathered = nullptr;

    float GUIVolume = 0.8f; // volume of the UI kit's click sounds, 0..1
    // Clips; the game's own ("MenuMusic", "FinishMusic", "clipGathered") when left empty.
    std::shared_ptr<engine::AudioClip> MenuMusicClip, FinishMusicClip, clipGathered;
    float ListenerVolume = 1.0f; // the "AudioVol" setting: the master volume outside pause
    float MusicVolume = 1.0f;    // the "MusicVol" setting: the music source's volume
    engine::AudioSource* audBackgroundMusic = nullptr; // made at start

    // Where the music source goes (set before start); nullptr: the UI camera's object
    // (GUIManager::GuiCamera), or the manager's own object when there is no UI camera yet.
    engine::GameObject* MusicHost = nullptr;

    AudioManager() = default;
    AudioManager(const AudioManager& other);

    // Re-reads "AudioVol" and "MusicVol" and applies them.
    void RefreshAudio();
    void PlayMenuMusic();    // the garage scene is shown
    void PlayMissionMusic(); // the race scene has loaded: its assets' music
    void PlayFinishMusic();  // the race ended

    // Plays a button's click sound (`clipName`, "" = the game's click) at `volume`; the UI
    // kit's UIButton::ClickSound leads here once a manager has started.
    void PlayClick(const std::string& clipName, float volume);

    // true while the menus want all sound faded out (pause or loading screen).
    static bool MenusWantSilence();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AudioSource* m_gathered = nullptr; // this manager's reward source
    engine::AudioSource* m_click = nullptr;    // flat, one-shots of the button clicks
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
};
