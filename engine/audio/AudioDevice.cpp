/*
 * Mixes the live sources into stereo floats and keeps an SDL output queue topped up. Open starts
 * SDL's audio subsystem if needed and sets the device running; Update then measures what is still
 * queued, has MixInto produce the shortfall, softens the peaks and queues the result. MixInto
 * takes each source's gains from SpatialGains and lets the source add itself and advance its own
 * playback, so calling it directly moves playback on too. The device functions share one
 * DeviceState, in which an id of 0 means closed.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLive.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

namespace {

struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int rate = 48000;
    int bufferFrames = 1024;
    // True only if Open started the subsystem itself; Close then shuts it down, and otherwise
    // leaves it to whoever started it.
    bool ownsSubsystem = false;
    int offlineRate = 48000;
    std::vector<float> scratch;
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// Left and right gains of a source heard by the listener (volume not included).
void SpatialGains(const AudioSource& source, const AudioListener* listener, float& left, float& right) {
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    float l3 = 1.0f, r3 = 1.0f;
    if (blend > 0.0f && listener) {
        const glm::vec3 offset = source.transform().position() - listener->transform().position();
        const float distance = glm::length(offset);
        const float gain = source.Attenuation(distance);
        float pan = 0.0f;
        // At almost zero distance the direction is undefined and the division could give NaN, so
        // pan stays centred.
        if (distance > 1e-4f)
            pan = std::clamp(glm::dot(offset / distance, listener->transform().right()), -1.0f, 1.0f);
        // Straight-line pan that keeps a centred sound at full volume in both ears.
        l3 = gain * std::min(1.0f, 1.0f - pan);
        r3 = gain * std::min(1.0f, 1.0f + pan);
    }
    // Example: gain 0.8 and pan 0.5 give l3 = 0.4 and r3 = 0.8; with blend 0.5 the result is left
    // 0.7, right 0.9.
    left = (1.0f - blend) + blend * l3;
    right = (1.0f - blend) + blend * r3;
}

} // namespace

bool AudioDevice::Open(const char* driver, int sampleRate) {
    DeviceState& s = State();
    // Closing first also stops a subsystem started here, so the initialisation below can pick up a
    // new driver hint.
    Close();
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER); // SDL's choice again (or SDL_AUDIODRIVER's)
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error(std::string("AudioDevice: no audio (") + SDL_GetError() + ")");
            return false;
        }
        s.ownsSubsystem = true;
    }
    // The callback stays null, which puts SDL in queue mode; SDL_QueueAudio needs that.
    SDL_AudioSpec want{};
    want.freq = sampleRate > 0 ? sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request, hence the read of have.freq below. Format and
    // channels stay as asked, so a frame is two floats everywhere here.
    s.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (s.id == 0) {
        Log::Error(std::string("AudioDevice: cannot open the output (") + SDL_GetError() + ")");
        // Undoes this call's own initialisation, so a failed Open leaves the subsystem as it found
        // it.
        if (s.ownsSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            s.ownsSubsystem = false;
        }
        return false;
    }
    s.rate = have.freq;
    s.bufferFrames = have.samples;
    const char* name = SDL_GetCurrentAudioDriver();
    Log::Info("AudioDevice: " + std::string(name ? name : "?") + " at " + std::to_string(s.rate) + " Hz");
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(s.id, 0);
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    // The device goes before the subsystem it belongs to. Both steps reset their state, so a
    // second Close does nothing.
    if (s.id != 0) {
        SDL_CloseAudioDevice(s.id);
        s.id = 0;
    }
    if (s.ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSubsystem = false;
    }
}

bool AudioDevice::IsOpen() {
    return State().id != 0;
}

int AudioDevice::SampleRate() {
    const DeviceState& s = State();
    return s.id != 0 ? s.rate : s.offlineRate;
}

void AudioDevice::SetOfflineSampleRate(int sampleRate) {
    if (sampleRate > 0)
        State().offlineRate = sampleRate;
}

void AudioDevice::Update() {
    DeviceState& s = State();
    if (s.id == 0)
        return;
    // Example at 48000 Hz with 1024-frame buffers and a 0.06 s lead: the target is max(2048, 2880)
    // = 2880, so with 2000 frames queued 880 are mixed. The two-buffer minimum takes over when the
    // lead is set very short.
    const int queued = QueuedFrames();
    const int target =
        std::max(2 * s.bufferFrames, static_cast<int>(LeadSeconds * static_cast<float>(s.rate)));
    const int need = target - queued;
    if (need <= 0)
        return;
    // Reused from frame to frame: no allocation once the buffer has grown to its usual size.
    std::vector<float>& buffer = s.scratch;
    buffer.resize(static_cast<std::size_t>(need) * 2);
    MixInto(buffer.data(), need);
    // Many loud sources at once would overshoot: bend the top fifth of the range smoothly
    // towards full scale instead of clipping hard.
    for (float& x : buffer) {
        // Samples up to 0.8 pass unchanged. The curve starts there with slope 1, so there is no
        // kink: 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95, and copysign restores the sign.
        const float a = std::fabs(x);
        if (a > 0.8f)
            x = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
    }
    if (SDL_QueueAudio(s.id, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float))) != 0)
        Log::Warning(std::string("AudioDevice: cannot queue sound (") + SDL_GetError() + ")");
}

int AudioDevice::QueuedFrames() {
    const DeviceState& s = State();
    // SDL counts bytes and a stereo float frame takes 8, so 16384 bytes are 2048 frames.
    return s.id != 0 ? static_cast<int>(SDL_GetQueuedAudioSize(s.id) / (2 * sizeof(float))) : 0;
}

void AudioDevice::MixInto(float* out, int frames) {
    if (frames <= 0)
        return;
    // Sources add to the buffer rather than overwrite it, so it has to start silent.
    std::fill(out, out + 2 * frames, 0.0f);
    const int rate = SampleRate();
    const AudioListener* listener = AudioListener::Current();
    // A copy: a source may go away while others mix (never from here, but cheaply safe).
    const std::vector<AudioSource*> sources = audio_internal::Live<AudioSource>();
    for (AudioSource* source : sources) {
        float left = 1.0f, right = 1.0f;
        SpatialGains(*source, listener, left, right);
        source->MixInto(out, frames, rate, left, right);
    }
    // Applied after the sources have mixed, so playback advances even at volume 0.
    const float master = std::clamp(MasterVolume, 0.0f, 1.0f);
    for (int i = 0; i < 2 * frames; ++i)
        out[i] *= master;
}

} // namespace engine
