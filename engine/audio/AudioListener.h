// The ears of the scene: the component on the camera's object. Positioned sources are
// attenuated by their distance to it and panned by its right-hand direction. The listener
// that became live last is the current one; with none, positioned sources are heard at
// full volume in the centre.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public ComponentT<AudioListener> {
public:
    // The current listener, or nullptr.
    static AudioListener* Current();

    AudioListener() = default;
    AudioListener(const AudioListener& other) : ComponentT<AudioListener>(other) {}
    ~AudioListener() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
