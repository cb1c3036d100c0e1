// The small no-connection panel of failed online requests: shown for
// MaxEnabledTime seconds after the last failure, with signal bars that light
// up one more every Interval seconds, from none to all, and start again. The
// menus draw it from this state.
#pragma once

#include "engine/scene/Component.h"

#include <vector>

class GUINoConnection : public engine::ComponentT<GUINoConnection> {
public:
    float Interval = 1.0f;                                    // seconds per animation step
    float MaxEnabledTime = 5.0f;                              // seconds the panel stays up
    std::vector<bool> Antennas = std::vector<bool>(4, false); // lit signal bars
    float Timer = 0.0f;

    bool Shown() const { return m_shown; }
    void Show();
    void Hide();
    // One frame of the panel: dt in seconds of game time, gameTime in seconds.
    void Step(float dt, double gameTime);

protected:
    void Update() override;

private:
    bool m_shown = false;
};
