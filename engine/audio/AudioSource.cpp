/*
 * Turns a clip and any one-shots into resampled stereo added to the mixer's buffer. Enabling a
 * source puts it in the live list that the mixer walks, while Play, Pause and SetTime only change
 * state; MixInto is what moves playback forward. The main clip and the one-shots both go through
 * MixVoice, whose result says whether the voice goes on. Positions are fractional clip frames, so
 * pitch and differing sample rates reduce to one step per output frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioLive.h"

#include <algorithm>
#include <cmath>

namespace engine {

using audio_internal::AddLive;
using audio_internal::RemoveLive;

// Copies the settings only: the copy starts stopped, without one-shots, and joins the live list
// through its own OnEnable.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other), clip(other.clip), volume(other.volume), pitch(other.pitch),
      loop(other.loop), playOnAwake(other.playOnAwake), mute(other.mute), spatialBlend(other.spatialBlend),
      minDistance(other.minDistance), maxDistance(other.maxDistance), rolloffMode(other.rolloffMode),
      dopplerLevel(other.dopplerLevel) {}

AudioSource::~AudioSource() {
    RemoveLive(this);
}

void AudioSource::OnEnable() {
    AddLive(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    RemoveLive(this);
    Stop();
}

void AudioSource::Play() {
    // One-shots already sounding are left alone here; Stop is what clears them.
    m_playing = clip != nullptr;
    m_paused = false;
    m_position = 0.0;
}

void AudioSource::Stop() {
    m_playing = false;
    m_paused = false;
    m_position = 0.0;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    // MixInto returns early while this is set, so one-shots freeze along with the clip.
    m_paused = true;
}

void AudioSource::UnPause() {
    m_paused = false;
}

float AudioSource::time() const {
    if (!clip)
        return 0.0f;
    return static_cast<float>(m_position / clip->sampleRate());
}

void AudioSource::SetTime(float seconds) {
    if (!clip)
        return;
    // The inner max keeps the upper bound at 0 for an empty clip, since clamp needs ordered
    // bounds.
    m_position = std::clamp(static_cast<double>(seconds) * clip->sampleRate(), 0.0,
                            static_cast<double>(std::max(clip->frames() - 1, 0)));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShot && oneShot->frames() > 0)
        m_oneShots.push_back(Voice{std::move(oneShot), 0.0, volumeScale});
}

float AudioSource::Attenuation(float distance) const {
    // Keeps lo above zero and hi no smaller than lo, whatever the public fields hold.
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    if (distance <= lo)
        return 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear) {
        if (hi <= lo)
            return 0.0f;
        // With distances 1 and 5, a source at 2 gets 1 - 1/4 = 0.75.
        return std::clamp(1.0f - (distance - lo) / (hi - lo), 0.0f, 1.0f);
    }
    return lo / std::min(distance, hi);
}

bool AudioSource::MixVoice(Voice& v, bool looping, float* out, int frames, double step, float gainLeft,
                           float gainRight) {
    const AudioClip& c = *v.clip;
    const int n = c.frames();
    if (n <= 0)
        return false;
    const float gl = gainLeft * v.volumeScale;
    const float gr = gainRight * v.volumeScale;
    for (int i = 0; i < frames; ++i) {
        const int i0 = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - i0);
        // The neighbour after the last frame is the first one when looping, which joins the ends,
        // and otherwise the last frame itself.
        int i1 = i0 + 1;
        if (i1 >= n)
            i1 = looping ? 0 : n - 1;
        const float l = c.Sample(i0, 0) + (c.Sample(i1, 0) - c.Sample(i0, 0)) * frac;
        const float r = c.Sample(i0, 1) + (c.Sample(i1, 1) - c.Sample(i0, 1)) * frac;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        v.position += step;
        if (v.position >= n) {
            if (!looping)
                return false;
            // The remainder keeps the fraction, so loops don't drift, and copes with a step longer
            // than the clip: 100.5 in a 100-frame clip becomes 0.5.
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
    }
    return true;
}

void AudioSource::MixInto(float* out, int frames, int deviceRate, float gainLeft, float gainRight) {
    if (m_paused || pitch <= 0.0f || !std::isfinite(pitch))
        return;
    // Muting zeroes the gain instead of returning, so playback still advances.
    const float g = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (m_playing && clip && clip->frames() > 0) {
        // The clip field is public and may now hold a shorter clip, so the position is brought
        // back into range before sampling.
        Voice v{clip, std::clamp(m_position, 0.0, static_cast<double>(clip->frames() - 1)), 1.0f};
        // A 44100 Hz clip at pitch 1 on a 48000 Hz device advances 0.91875 clip frames per output
        // frame.
        const double step = static_cast<double>(pitch) * clip->sampleRate() / deviceRate;
        m_playing = MixVoice(v, loop, out, frames, step, g * gainLeft, g * gainRight);
        m_position = m_playing ? v.position : 0.0;
    } else if (m_playing) {
        m_playing = false;
    }
    // The index moves on only when a voice stays, because erasing shifts the next one into its
    // place.
    for (std::size_t i = 0; i < m_oneShots.size();) {
        Voice& v = m_oneShots[i];
        const double step = static_cast<double>(pitch) * v.clip->sampleRate() / deviceRate;
        if (MixVoice(v, false, out, frames, step, g * gainLeft, g * gainRight))
            ++i;
        else
            m_oneShots.erase(m_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace engine
