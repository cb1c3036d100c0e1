// A sound held in memory as 32-bit float PCM, mono or stereo, at its own sample rate
// (the mixer resamples on the fly). Made from generated samples or decoded from WAV data.
// Immutable once made, so sources share clips through std::shared_ptr.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` interleaved by channel (L R L R ... for stereo); `channels` 1 or 2,
    // `sampleRate` in Hz (> 0). Throws std::invalid_argument otherwise, or when the sample
    // count is not a multiple of the channel count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate);
    // Decodes a RIFF/WAVE file or buffer (any format SDL reads: PCM 8/16/32-bit, float, ADPCM).
    // More than two channels are mixed down to stereo. On bad data: nullptr, and `error`
    // (when given) says why; the failure is also written to the engine log.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file,
                                              std::string* error = nullptr);
    static std::shared_ptr<AudioClip> LoadWavFromMemory(std::string name, const void* data, std::size_t size,
                                                        std::string* error = nullptr);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // Sample frames (one value per channel each).
    int frames() const { return static_cast<int>(m_samples.size()) / m_channels; }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_sampleRate); }
    const std::vector<float>& samples() const { return m_samples; }
    // Value of `channel` (0 or 1; a mono clip answers channel 0 for both) at `frame`.
    float Sample(int frame, int channel) const {
        return m_samples[static_cast<std::size_t>(frame * m_channels + (channel < m_channels ? channel : 0))];
    }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    std::string m_name;
    std::vector<float> m_samples;
    int m_channels = 1;
    int m_sampleRate = 44100;
};

} // namespace engine
