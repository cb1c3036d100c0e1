// motocircuit play --drive: the game played from commands on standard input, one JSON object
// a line, each answered by one JSON object a line (the protocol is described in the README).
// Between commands no frame runs; a command that needs time runs frames until it is done.
// Headless, frames have a fixed length and the random source is seeded, so the same script
// gives the same answers; in a window (or offscreen) the same frames are drawn too.
//
// The session sits on the game's own loop: its input hook injects the taps and keys of the
// commands into the input record the game reads (the window's, or its own when headless) and
// sets the player's controls; headless, its UI hook routes that record through the UI
// cameras as the window's would.
#pragma once

#include "engine/platform/InputState.h"
#include "game/cli/DriveState.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {
class HeadlessRunner;
class World;
} // namespace engine
class GameView;

class DriveSession {
public:
    // `view`: the window the game runs in, or nullptr headless.
    DriveSession(engine::World& world, engine::HeadlessRunner& runner, GameView* view);
    ~DriveSession();
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    // Reads commands until "quit", the end of `in` or a closed window, answering each through
    // `answer` (one line of JSON, no line break); then saves as a quitting player does.
    void Run(std::istream& in, const std::function<void(const std::string&)>& answer);

    // One command line to its answer.
    drive::Json Execute(const std::string& line);

private:
    // A command that cannot be done: the sentence, and what else the answer carries.
    struct Refusal {
        std::string error;
        drive::Json extra = drive::Json::object();
    };
    using InputStep = std::function<void(engine::InputState&)>;

    // --- frames (DriveSession.cpp) ---
    // One frame, with `step` applied to the input record at its start. false once the window
    // has been closed.
    bool Frame(const InputStep& step = {});
    // Frames until the menus have settled or `limit` seconds have passed.
    void Settle(double limit = 10.0);
    double Now() const; // game seconds since the start (the clock that runs on in a pause)
    void OnInput();
    void Quit();

    // --- commands (DriveCommands.cpp) ---
    drive::Json Dispatch(const drive::Json& command);
    drive::Json State();
    drive::Json Widgets();
    drive::Json Texts(const drive::Json& command);
    drive::Json Tap(const drive::Json& command);
    drive::Json Type(const drive::Json& command);
    drive::Json Key(const drive::Json& command);
    drive::Json Wait(const drive::Json& command);
    drive::Json Until(const drive::Json& command);
    drive::Json Autopilot(const drive::Json& command);
    drive::Json Ride(const drive::Json& command);
    drive::Json Screenshot(const drive::Json& command);
    // The visible control a tap command names, or a refusal listing what is visible.
    engine::UIControlInfo FindControl(const drive::Json& command);

    engine::World& m_world;
    engine::HeadlessRunner& m_runner;
    GameView* m_view;
    engine::InputState m_ownInput; // headless
    engine::InputState* m_input;
    InputStep m_step;
    bool m_quit = false;
    bool m_windowClosed = false;
    bool m_autopilot = false;
    bool m_wasPreparing = false; // a race was being prepared at the last frame
    struct Controls {
        float steer = 0, brake = 0, throttle = 0;
    };
    std::optional<Controls> m_ride;
};
