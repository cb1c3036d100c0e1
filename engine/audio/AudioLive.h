// The live sources and listeners that the mixer walks. Internal to engine/audio.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::audio_internal {

template <class T> std::vector<T*>& Live() {
    static std::vector<T*> list;
    return list;
}
template <class T> void AddLive(T* t) {
    auto& l = Live<T>();
    if (std::find(l.begin(), l.end(), t) == l.end())
        l.push_back(t);
}
template <class T> void RemoveLive(T* t) {
    auto& l = Live<T>();
    l.erase(std::remove(l.begin(), l.end(), t), l.end());
}

} // namespace engine::audio_internal
