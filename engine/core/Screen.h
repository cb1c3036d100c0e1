// The screen the game renders to: its size in pixels and the render
// resolution the game asked for. The window backend fills the size; headless
// runs keep the default of 1280x720.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // The display's own size (set by the platform backend).
    static void SetDisplaySize(int width, int height);

    // The render resolution and full-screen flag last asked for.
    static void SetResolution(int width, int height, bool fullScreen);
    static int renderWidth() { return s_renderWidth; }
    static int renderHeight() { return s_renderHeight; }
    static bool fullScreen() { return s_fullScreen; }

    // Keep the screen from dimming or sleeping while the game runs.
    static inline bool neverSleep = false;

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
    static inline int s_renderWidth = 1280;
    static inline int s_renderHeight = 720;
    static inline bool s_fullScreen = false;
};

// The graphics quality level (0 lowest .. 3 highest); the renderer maps it to
// render scale and effects.
class QualitySettings {
public:
    static int level() { return s_level; }
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

private:
    static inline int s_level = 2;
};

// Application-wide settings of the frame loop.
class Application {
public:
    static inline int targetFrameRate = 60;
    static inline bool runInBackground = false;
};

} // namespace engine
