// Offline mixing helpers for audio tests: test tones, and measures of a mixed buffer.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace audio_test {

inline std::shared_ptr<engine::AudioClip> Sine(float hz, float seconds, int rate = 48000, float amp = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return engine::AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

// `frames` stereo frames mixed by the device (play state advances).
inline std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    engine::AudioDevice::MixInto(out.data(), frames);
    return out;
}

inline float Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2, ++n)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

// Sign changes per second of the left channel (a tone's frequency × 2).
inline float ZeroCrossingRate(const std::vector<float>& stereo, int rate) {
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f))
            ++crossings;
    return static_cast<float>(crossings) / (static_cast<float>(stereo.size() / 2) / static_cast<float>(rate));
}

} // namespace audio_test
