// A scene load in progress, polled once per frame by whoever started it.
#pragma once

#include <string>

namespace engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    const std::string& sceneName() const { return m_sceneName; }
    // 0..0.9 while the scene is built step by step; 0.9 while it waits for permission to
    // activate; 1 when done.
    float progress() const { return m_progress; }
    // true when the load has ended: activated, or failed (see failed()).
    bool isDone() const { return m_done; }
    // true when the scene builder threw: the scene was discarded and error() says why.
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }

    // While false, a fully built scene waits at progress 0.9 instead of activating.
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    bool m_allowActivation = true;
    std::string m_error;
};

} // namespace engine
