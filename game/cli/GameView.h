// What a watched game needs around its world: a window (or an offscreen surface for
// screenshots) driving the main loop, the UI pass after the 3D picture, the audio device,
// and the looks and sounds of a race or of the garage on top of their simulation.
#pragma once

#include <memory>
#include <string>

namespace engine {
class MainLoop;
class Window;
class WindowLoop;
class World;
} // namespace engine
class MissionManager;
struct MissionCameraRig;

struct GameViewOptions {
    int width = 1280; // pixels
    int height = 720;
    bool offscreen = false;     // no display: screenshots only
    bool audio = true;          // open the sound device (a window only)
    bool mouseSteering = false; // the mouse across the window tilts as well
    std::string title = "Moto Circuit";
};

class GameView {
public:
    // nullptr with the reason in `error` when no window or GL context can be made.
    static std::unique_ptr<GameView> Open(engine::World& world, engine::MainLoop& loop,
                                          const GameViewOptions& options, std::string* error);
    ~GameView();

    engine::Window& window() const { return *m_window; }
    engine::WindowLoop& loop() const { return *m_loop; }
    bool audioOpen() const { return m_audio; }

private:
    GameView() = default;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::WindowLoop> m_loop;
    struct Ui;
    std::unique_ptr<Ui> m_ui;
    bool m_audio = false;
};

// The race's looks on a prepared race: the track's scenery and billboards, each bike's
// model (and its sounds when `sounds`), the HUD when `hud`, and ears on both cameras.
void DressRace(engine::World& world, MissionManager& manager, const MissionCameraRig& rig, bool sounds,
               bool hud);
// From now on every race that the game prepares in `world` gets the race cameras (made once
// for the mission manager) and, once its field is on the grid, its looks (DressRace with the
// HUD). For races started by the game's own flow (the menus' load-mission screen).
void InstallRaceLooks(engine::World& world, bool sounds);

// From now on every garage scene that starts gets its looks: the room (stand, lights, dust),
// the showcase camera around the stand, and the display bike's model. `standalone`: no menu
// manager drives the camera, it shows the home screen's framing.
void InstallGarageLooks(bool standalone);
void RemoveGarageLooks();
