// The live (enabled, active) components of one type, in the order they became live:
// the renderer walks these instead of searching the world each frame.
// Internal to the engine (render and ui).
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T> class LiveList {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* t) {
        auto& l = items();
        if (std::find(l.begin(), l.end(), t) == l.end())
            l.push_back(t);
    }
    static void Remove(T* t) {
        auto& l = items();
        l.erase(std::remove(l.begin(), l.end(), t), l.end());
    }
};

} // namespace engine
