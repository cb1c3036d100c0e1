/*
 * Keeps enabled listeners in a live list; its last entry is current, so disabling that one hands
 * over to the one before.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioLive.h"

namespace engine {

AudioListener* AudioListener::Current() {
    auto& live = audio_internal::Live<AudioListener>();
    return live.empty() ? nullptr : live.back();
}

AudioListener::~AudioListener() {
    audio_internal::RemoveLive(this);
}

void AudioListener::OnEnable() {
    audio_internal::AddLive(this);
}

void AudioListener::OnDisable() {
    audio_internal::RemoveLive(this);
}

} // namespace engine
