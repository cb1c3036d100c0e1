// The few calls the controls make on the menu manager, each skipped while no manager exists.
// The menus sit above the controls: the menu manager installs itself as MenuCalls::Menus.
#pragma once

#include <glm/glm.hpp>

class MenuCallTarget {
public:
    virtual void GoBack() = 0;
    virtual void FreeTouchBeginMove(const glm::vec2& screenPos) = 0;
    virtual void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta,
                               const glm::vec2& screenPos) = 0;
    virtual void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue) = 0;
    virtual void FreeTouchZoom(float sqrDistant) = 0;
    virtual void FreeTouchTap(const glm::vec2& screenPos) = 0;

protected:
    ~MenuCallTarget() = default;
};

namespace MenuCalls {

// Installed by game/menus; none before the first menu manager wakes.
inline MenuCallTarget* Menus = nullptr;

// The menu's back action (the back key).
void GoBack();

// The free-touch gestures on the menus' 3D background; screenPos in pixels from the
// bottom-left.
void FreeTouchBeginMove(const glm::vec2& screenPos);
void FreeTouchMove(const glm::vec2& smoothAxis, const glm::vec2& exactDelta, const glm::vec2& screenPos);
void FreeTouchEndMove(const glm::vec2& screenPos, const glm::vec2& finalValue);
void FreeTouchZoom(float sqrDistant);
void FreeTouchTap(const glm::vec2& screenPos);

} // namespace MenuCalls
