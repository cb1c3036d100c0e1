/*
 * Builds sound clips from samples or WAV data. LoadWav reads a file into memory and passes it to
 * LoadWavFromMemory, which has SDL decode it, converts the result to float with one or two
 * channels, and ends in FromSamples. FromSamples throws on bad arguments, while the loaders report
 * bad data through Fail and return null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_sampleRate(sampleRate) {
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    // Checked before the modulo below, which would divide by zero for 0 channels; frames() divides
    // by the count as well.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip " + name + ": channels must be 1 or 2");
    if (sampleRate <= 0)
        throw std::invalid_argument("AudioClip " + name + ": sample rate must be positive");
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip " + name + ": sample count is not a whole number of frames");
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

namespace {

// Logs the reason, copies it to error when given, and returns null, so a loader can leave with a
// single return statement.
std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why, std::string* error) {
    const std::string message = "AudioClip " + name + ": " + why;
    Log::Error(message);
    if (error)
        *error = message;
    return nullptr;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Fail(file.string(), "cannot open the file", error);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadWavFromMemory(file.stem().string(), bytes.data(), bytes.size(), error);
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::string name, const void* data, std::size_t size,
                                                        std::string* error) {
    // The header test below reads bytes 0-3 and 8-11, so at least 12 must be present.
    if (data == nullptr || size < 12)
        return Fail(name, "not a WAV file (too short)", error);
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(static_cast<const char*>(data) + 8, "WAVE", 4) != 0)
        return Fail(name, "not a WAV file (no RIFF/WAVE header)", error);

    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return Fail(name, std::string("cannot read the buffer: ") + SDL_GetError(), error);
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw, whether or not the load succeeds.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length))
        return Fail(name, std::string("bad WAV data: ") + SDL_GetError(), error);
    if (wav.channels == 0 || wav.freq <= 0) {
        SDL_FreeWAV(buffer);
        return Fail(name, "bad WAV data: no channels or no sample rate", error);
    }

    // Mono stays mono; anything wider becomes stereo. The rate is the same on both sides of the
    // conversion, so only format and channel count change.
    const int outChannels = wav.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        return Fail(name, std::string("cannot convert the samples: ") + SDL_GetError(), error);
    }
    // Whole frames only: a truncated last frame would misalign the conversion.
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    // For 6 channels of 16 bits a frame is 12 bytes, so 1000 bytes are cut to 996.
    length -= frameBytes > 0 ? length % static_cast<Uint32>(frameBytes) : 0;
    // SDL converts in place, so the buffer needs room for len_mult times the input. The extra 16
    // bytes also keep it non-empty when length is 0.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult) + 16);
    if (length > 0)
        std::memcpy(work.data(), buffer, length);
    // The samples are now in work, so the later exits have no SDL buffer to free.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return Fail(name, std::string("cannot convert the samples: ") + SDL_GetError(), error);
    // len_cvt is the size after conversion; when none was needed, the input length stands. 400
    // bytes of 16-bit stereo become 800 bytes, or 200 floats.
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;

    std::vector<float> samples(static_cast<std::size_t>(outBytes) / sizeof(float));
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(outChannels));
    if (!samples.empty())
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    if (samples.empty())
        return Fail(name, "the WAV file holds no samples", error);
    // The channel count, rate and whole frames were settled above, so the argument checks in
    // FromSamples pass.
    return FromSamples(std::move(name), std::move(samples), outChannels, wav.freq);
}

} // namespace engine
