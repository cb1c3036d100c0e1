// A component that plays an AudioClip: volume, pitch (playback rate, resampled with linear
// interpolation), looping, and 3D attenuation by the distance to the AudioListener between
// minDistance and maxDistance. spatialBlend mixes the flat (0) and the positioned (1) sound.
// There is no Doppler shift: dopplerLevel is kept for callers that set it and is ignored.
//
// Play state advances only when the AudioDevice mixes (AudioDevice::Update or MixInto), on
// the main thread; nothing here is touched by the audio driver's thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AudioRolloffMode {
    // Full volume up to minDistance, then minDistance / distance, held from maxDistance on.
    Logarithmic,
    // Full volume up to minDistance, falling in a straight line to silence at maxDistance.
    Linear,
};

class AudioSource : public ComponentT<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback rate: 2 = an octave up and twice as fast; <= 0 holds still
    bool loop = false;
    bool playOnAwake = true; // plays when the source becomes live (enabled and active)
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 = flat (no distance, no panning) .. 1 = fully positioned
    float minDistance = 1.0f;   // metres
    float maxDistance = 500.0f; // metres
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 0.0f; // ignored: no Doppler shift

    // Starts the clip from its beginning (a playing source restarts).
    void Play();
    void Stop();
    // Keeps the position; Play() restarts, UnPause() goes on.
    void Pause();
    void UnPause();
    bool isPlaying() const { return m_playing && !m_paused; }
    // Playback position in seconds of the clip.
    float time() const;
    void SetTime(float seconds);
    // Plays `oneShot` once over whatever this source plays, at volume × volumeScale, with
    // this source's pitch and position. Stop() ends these too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // Distance gain of the positioned part for a source `distance` metres from the listener.
    float Attenuation(float distance) const;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0; // in clip frames
        float volumeScale = 1.0f;
    };
    // Adds `frames` stereo frames of this source into `out` (interleaved L R), with the
    // listener's gains per channel already worked out, and advances the play state.
    void MixInto(float* out, int frames, int deviceRate, float gainLeft, float gainRight);
    static bool MixVoice(Voice& v, bool looping, float* out, int frames, double step, float gainLeft,
                         float gainRight);

    bool m_playing = false;
    bool m_paused = false;
    double m_position = 0.0; // in clip frames
    std::vector<Voice> m_oneShots;
};

} // namespace engine
