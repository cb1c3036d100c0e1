// Music and sound volumes of the menus and races. Playback comes with the
// audio device; the manager already keeps which music should be playing.
#pragma once

#include "engine/scene/Component.h"

#include <string>

class AudioManager : public engine::ComponentT<AudioManager> {
public:
    static inline AudioManager* Me = nullptr;

    std::string MenuMusicClip = "MenuMusic";
    std::string BackgroundMusicClip = "RaceMusic";
    std::string FinishMusicClip = "FinishMusic";

    // The clip the music source holds, looping; empty when silent.
    std::string CurrentMusic;

    void PlayMenuMusic() { CurrentMusic = MenuMusicClip; }
    void PlayMissionMusic() { CurrentMusic = BackgroundMusicClip; }
    void PlayFinishMusic() { CurrentMusic = FinishMusicClip; }

protected:
    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this)
            Me = nullptr;
    }
};
