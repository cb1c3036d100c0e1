// The root of a UI tree: a virtual screen (default 1280 x 720 virtual pixels) scaled to the
// real one. With FitHeight (the default) the virtual height is kept and the virtual width
// follows the screen's aspect (a 2400 x 1080 phone gets a 1600 x 720 root); FitWidth keeps
// the width; FitInside keeps both inside the screen and widens the other axis so that the
// root still covers every pixel. Widgets below use virtual pixels, y up, origin at the
// bottom-left of the screen (see UIWidget.h).
//
// Screen pixels (InputState, glViewport) are virtual pixels times scale().
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIWidget;

enum class UIScaleMode { FitHeight, FitWidth, FitInside };

class UIRoot : public ComponentT<UIRoot> {
public:
    int virtualWidth = 1280;
    int virtualHeight = 720;
    UIScaleMode scaleMode = UIScaleMode::FitHeight;

    // The screen the root is shown on, in pixels (called by UIKit::Update and the renderer;
    // 1280 x 720 until then).
    void SetScreenSize(int width, int height);
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    // Screen pixels per virtual pixel.
    float scale() const;
    // The root rectangle in virtual pixels: (0, 0) to screen size / scale().
    UIRect rect() const;
    glm::vec2 ScreenToVirtual(const glm::vec2& screen) const { return screen / scale(); }

    // Recomputes every active widget's cached geometry and returns them in drawing order
    // (see UIWidget.h). The UI camera and the batcher call it once a frame.
    const std::vector<UIWidget*>& Layout();
    // The last Layout()'s result (pointers valid until objects change).
    const std::vector<UIWidget*>& drawOrder() const { return m_drawOrder; }

    // Every live root of the world (the order they became live).
    static std::vector<UIRoot*> All(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    std::vector<UIWidget*> m_drawOrder;
};

} // namespace engine
