/*
 * Opens the single SDL window with its OpenGL ES 3.0 context and translates what SDL reports into
 * the window's InputState. Create brings up video, window, context and GL functions in that order,
 * undoing the earlier steps if a later one fails, then adds controllers and sensors if the machine
 * has them; the destructor takes it all down again. PumpEvents is the per-frame entry: it resets
 * the frame's input, drains the event queue and then polls the controller. The pixel readers work
 * on the default framebuffer, so they belong between drawing and SwapBuffers.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {

// Scancodes name physical key positions, so the mapping doesn't follow the keyboard layout. The
// range checks rely on both enums listing these keys consecutively: SDL_SCANCODE_C is 2 past A and
// lands on Key::C.
Key MapKey(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL puts 0 after 9 while Key puts Num0 before Num1, so the range covers 1 to 9 and 0 has its
    // own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_AC_BACK:
        return Key::Back;
    default:
        // SetKey ignores Unknown, so the caller needs no check of its own.
        return Key::Unknown;
    }
}

// Set at the end of a successful Create and cleared by the destructor, so a failed attempt doesn't
// block the next one.
bool s_windowOpen = false;
// Remembers that Create overrode the video driver hint, so that the destructor can reset it.
bool s_forcedOffscreen = false;

// SDL's controller buttons and axes in our order.
bool MapPadButton(Uint8 b, GamepadButton& out) {
    // `out` is written only when the result is true; SDL buttons without a counterpart here leave
    // it untouched.
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

void ApplyPadAxis(InputState& input, Uint8 axis, Sint16 raw) {
    // The raw range is -32768 to 32767, so full left comes out slightly below -1; the clamp in
    // SetGamepadAxis brings it back to -1.
    const float v = static_cast<float>(raw) / 32767.0f;
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        input.SetGamepadAxis(GamepadAxis::LeftX, v);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        input.SetGamepadAxis(GamepadAxis::LeftY, -v);
        break; // SDL's y is down
    case SDL_CONTROLLER_AXIS_RIGHTX:
        input.SetGamepadAxis(GamepadAxis::RightX, v);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        // Negated for the same reason as the left stick: up is positive in InputState.
        input.SetGamepadAxis(GamepadAxis::RightY, -v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        input.SetGamepadAxis(GamepadAxis::TriggerLeft, v);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        input.SetGamepadAxis(GamepadAxis::TriggerRight, v);
        break;
    default:
        break;
    }
}

constexpr float kStandardGravity = 9.80665f; // m/s² per g

} // namespace

// Nothing global is published until every required step has succeeded: s_windowOpen, Screen's size
// and InputState::Current() are set at the end. Each failure path releases what was made so far,
// newest first.
std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    // Returning nullptr from here lets each failure be reported and returned in one statement; a
    // caller that passed no `error` just gets the null.
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return nullptr;
    };
    if (s_windowOpen)
        return fail("a window is already open");
    s_forcedOffscreen = settings.offscreen;
    // SDL picks its video driver during initialisation, so the hint has to come first. Override
    // priority makes it win over SDL_VIDEODRIVER in the environment.
    if (settings.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL video: ") + SDL_GetError());

    // SDL applies these attributes when the window and context are created, so they must all be
    // set before SDL_CreateWindow. The reset clears values left by earlier GL users in the
    // process.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high DPI allowed, the drawable can have more pixels than the window size asked for,
    // which is why the drawable size is queried separately below.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size becomes 1, so SDL is not asked for an empty window.
    const int w = std::max(1, settings.width), h = std::max(1, settings.height);
    SDL_Window* sdlWindow =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdlWindow) {
        // The message is copied before the cleanup calls, which could replace SDL's error text.
        std::string why = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        std::string why = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(why);
    }
    // The GL functions are looked up for the current context, so this must come before gl::Load.
    SDL_GL_MakeCurrent(sdlWindow, context);
    std::string glError;
    if (!gl::Load(&SDL_GL_GetProcAddress, &glError)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(glError);
    }
    // The offscreen driver shows nothing on a display, so there is no refresh to wait for. The
    // driver's name is tested rather than settings.offscreen because the environment can choose it
    // too.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0 && settings.vsync)
        SDL_GL_SetSwapInterval(1);

    // The required resources exist by now and no failure return follows, so the destructor will
    // not meet a half-built window. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    // Controllers and the device's sensors are extras: a machine without them still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        window->m_padSystem = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        window->m_sensorSystem = true;
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                // The first accelerometer that opens is kept; one that fails to open lets the
                // search go on. Marking it present also makes TiltSource::Update leave the
                // acceleration alone.
                window->m_accelerometer = SDL_SensorOpen(i);
                if (window->m_accelerometer) {
                    window->m_input.SetAccelerometerPresent(true);
                    break;
                }
            }
    }
    window->m_window = sdlWindow;
    window->m_context = context;
    window->m_offscreen = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    SDL_GL_GetDrawableSize(sdlWindow, &window->m_width, &window->m_height);
    // Falls back to the window's own size when SDL reports no drawable size, taking one unit as
    // one pixel.
    if (window->m_width <= 0 || window->m_height <= 0)
        SDL_GetWindowSize(sdlWindow, &window->m_width, &window->m_height);
    Screen::SetDisplaySize(window->m_width, window->m_height);
    s_windowOpen = true;
    // The record is a member of the window, so this pointer is good only as long as the window
    // lives; the destructor clears it.
    InputState::SetCurrent(&window->m_input);
    Log::Info("window " + std::to_string(window->m_width) + "x" + std::to_string(window->m_height) + " on " +
              SDL_GetCurrentVideoDriver() + ": " + gl::VersionString() + ", " + gl::RendererString());
    return window;
}

Window::~Window() {
    // Cleared only if it still points here, so a record installed by someone else, such as a test,
    // stays current.
    if (InputState::Current() == &m_input)
        InputState::SetCurrent(nullptr);
    // Devices are closed before the subsystems that own them are shut down. The two flags make
    // sure that only subsystems Create managed to start are quit.
    if (m_gamepad)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(m_gamepad));
    if (m_accelerometer)
        SDL_SensorClose(static_cast<SDL_Sensor*>(m_accelerometer));
    if (m_padSystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_sensorSystem)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    // GL goes down in the reverse of its setup: functions, context, window, then video.
    gl::Unload();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Without the reset, the override would push a later window in this process onto the offscreen
    // driver as well.
    if (s_forcedOffscreen)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    s_windowOpen = false;
}

std::string Window::videoDriver() const {
    // SDL returns null while video is not initialised, and a std::string must not be built from
    // null.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool Window::PumpEvents() {
    // Must come before the first event, or it would wipe the presses this call is about to record.
    m_input.BeginFrame();
    // SDL's y runs down from the top, InputState's runs up from the bottom. It takes drawable
    // pixels, so mouse positions are scaled before they are flipped.
    auto flipY = [this](float y) { return static_cast<float>(m_height) - y; };
    // Window coordinates may differ from drawable pixels (high-DPI screens).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &ww, &wh);
    // A 1280x720 window with a 2560x1440 drawable gives a scale of 2, so a mouse at (100, 100) is
    // stored as (200, 1240). A zero window size falls back to 1 instead of dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(m_width) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(m_height) / wh : 1.0f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            m_input.RequestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const Key k = MapKey(e.key.keysym.scancode);
            m_input.SetKey(k, down);
            // Both keys are set, so code asking for Escape and code asking for Back each see the
            // press and the release.
            if (k == Key::Escape)
                m_input.SetKey(Key::Back, down);
            break;
        }
        case SDL_TEXTINPUT:
            m_input.AddText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. Those are skipped here and for buttons
            // below, since the finger events already record them and a touch would otherwise press
            // the left button too.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                m_input.SetMousePosition({e.motion.x * sx, flipY(e.motion.y * sy)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            // The click carries its own position, so the pointer is right even if no motion event
            // came before it.
            m_input.SetMousePosition({e.button.x * sx, flipY(e.button.y * sy)});
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT)
                m_input.SetMouseButton(MouseButton::Left, down);
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                m_input.SetMouseButton(MouseButton::Middle, down);
            else if (e.button.button == SDL_BUTTON_RIGHT)
                m_input.SetMouseButton(MouseButton::Right, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            m_input.AddMouseWheel(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are 0..1 of the window, from its top-left.
            const glm::vec2 p(e.tfinger.x * m_width, flipY(e.tfinger.y * m_height));
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                m_input.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                m_input.TouchMove(id, p);
            else
                m_input.TouchUp(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, in the removal event below an instance id.
            // That is why the id is looked up and stored on opening. Further controllers are
            // ignored while one is open.
            if (!m_gamepad && SDL_IsGameController(e.cdevice.which)) {
                m_gamepad = SDL_GameControllerOpen(e.cdevice.which);
                if (m_gamepad) {
                    m_gamepadId = SDL_JoystickInstanceID(
                        SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(m_gamepad)));
                    m_input.SetGamepadConnected(true);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_gamepad && e.cdevice.which == m_gamepadId) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(m_gamepad));
                // Null and -1 mark the slot as free, so the next added controller can take it and
                // the polling below is skipped.
                m_gamepad = nullptr;
                m_gamepadId = -1;
                // Also zeroes the axes and releases the buttons, which no later poll would do once
                // the pad is gone.
                m_input.SetGamepadConnected(false);
            }
            break;
        case SDL_SENSORUPDATE:
            // SDL reports the push that holds the device up (+Y upright, in m/s²); the record
            // keeps gravity's pull in g, (0, -1, 0) for a device held upright.
            if (m_accelerometer &&
                e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(m_accelerometer)))
                m_input.SetAcceleration(-glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                        kStandardGravity);
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for resizes by the user and by the program alike. The size is
            // asked for again because the event carries window units, not drawable pixels.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &m_width, &m_height);
                Screen::SetDisplaySize(m_width, m_height);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                m_input.RequestQuit();
            }
            break;
        default:
            break;
        }
    }
    // The controller's state is read once a frame rather than from its events, so a
    // frame always sees where the sticks are (SDL keeps the state current while pumping).
    if (m_gamepad) {
        auto* pad = static_cast<SDL_GameController*>(m_gamepad);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            ApplyPadAxis(m_input, static_cast<Uint8>(a),
                         SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a)));
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            GamepadButton mapped;
            // `mapped` has no value unless the call returns true, so it is read only inside this
            // branch. SetGamepadButton compares with the last poll, which turns these held states
            // into presses.
            if (MapPadButton(static_cast<Uint8>(b), mapped))
                m_input.SetGamepadButton(
                    mapped, SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0);
        }
    }
    // No InputState method withdraws a quit request, so later calls keep returning false.
    return !m_input.quitRequested();
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

// Reads back the whole default framebuffer at 4 bytes a pixel, then copies it row by row into
// top-first order. Framebuffer 0 stays bound afterwards, so a caller drawing into another target
// has to bind it again.
std::vector<std::uint8_t> Window::ReadPixels() const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(m_width) * m_height * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's first row is the bottom one.
    std::vector<std::uint8_t> flipped(px.size());
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(&flipped[(m_height - 1 - y) * row], &px[y * row], row);
    return flipped;
}

glm::u8vec4 Window::ReadPixel(int x, int y) const {
    // Coordinates outside the frame read the nearest edge pixel.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    std::uint8_t p[4] = {};
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts from the top and GL's rows from the bottom: y = 0 in a 720-row frame reads row 719.
    gl::ReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

bool Window::Screenshot(const std::string& path) const {
    std::vector<std::uint8_t> px = ReadPixels();
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255; // what the player saw, not what blending left in alpha
    return WritePng(path, m_width, m_height, px);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The buffer may be larger than the image needs but not smaller, since the encoder reads width
    // * height * 4 bytes. Widening to size_t first keeps that product from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("screenshot \"" + path + "\": no image to write");
        return false;
    }
    // The last argument is the length of a row in bytes; rows are packed without padding. The
    // function returns 0 on failure.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("screenshot \"" + path + "\": cannot write the file");
        return false;
    }
    return true;
}

} // namespace engine
