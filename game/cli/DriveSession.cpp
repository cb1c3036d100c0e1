#include "game/cli/DriveSession.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UIKit.h"
#include "game/cli/GameView.h"
#include "game/flow/GameManager.h"
#include "game/menus/WidgetExit.h"
#include "game/mission/HeadlessRace.h"
#include "game/mission/MissionManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"
#include "game/ride/Bike.h"

#include <algorithm>
#include <istream>

namespace {

// The headless screen: the menus' virtual screen at one pixel per virtual pixel.
constexpr int HeadlessWidth = 1280;
constexpr int HeadlessHeight = 720;
// A window's frames have the headless frame's length, so that a script plays the same there.
constexpr double WindowFrameTime = 1.0 / 60.0;
// Real time a frame gives the server's exchanges in flight before it runs (none when nothing
// is in flight): a frame takes at least this long only while the game waits on the network.
constexpr int NetworkWaitMs = 5;

} // namespace

DriveSession::DriveSession(engine::World& world, engine::HeadlessRunner& runner, GameView* view)
    : m_world(world), m_runner(runner), m_view(view), m_input(view ? &view->window().input() : &m_ownInput) {
    engine::MainLoop& loop = runner.loop();
    loop.hooks().input = [this] { OnInput(); };
    if (!view) {
        engine::InputState::SetCurrent(&m_ownInput);
        loop.hooks().ui = [this](float) {
            engine::UIKit::FeedText(m_ownInput.text());
            engine::UIKit::Update(m_world, m_ownInput, HeadlessWidth, HeadlessHeight);
        };
    }
    // The exit popup's button quits the game, as on a phone.
    WidgetExit::QuitApplication = [this] { m_quit = true; };
}

DriveSession::~DriveSession() {
    engine::MainLoop& loop = m_runner.loop();
    loop.hooks().input = nullptr;
    if (!m_view) {
        loop.hooks().ui = nullptr;
        if (engine::InputState::Current() == &m_ownInput)
            engine::InputState::SetCurrent(nullptr);
    }
    WidgetExit::QuitApplication = nullptr;
}

double DriveSession::Now() const {
    return engine::Time::unscaledTime();
}

bool DriveSession::Frame(const InputStep& step) {
    if (m_windowClosed)
        return false;
    m_step = step;
    ServerManager::WaitForNetwork(NetworkWaitMs);
    if (m_view) {
        if (!m_view->loop().Frame(WindowFrameTime))
            m_windowClosed = true;
    } else {
        m_runner.RunFrame();
    }
    m_step = nullptr;
    return !m_windowClosed;
}

void DriveSession::Settle(double limit) {
    const double until = Now() + limit;
    while (!drive::MenusSettled() && Now() < until - 1e-9 && !m_quit)
        if (!Frame())
            return;
}

void DriveSession::OnInput() {
    // Headless there is no window to start the input frame.
    if (!m_view)
        m_ownInput.BeginFrame();
    if (m_step)
        m_step(*m_input);

    MissionManager* mission = MissionManager::Me;
    const bool preparing = GameManager::GameMode == Game_MODE::MissionStarting;
    // A race prepared since the last frame: its player bike goes to the computer driver.
    if (preparing && !m_wasPreparing && m_autopilot && mission && GameManager::Client)
        GivePlayerBikeToComputer(*mission, *GameManager::Client);
    m_wasPreparing = preparing;

    // Before the physics steps of the frame, which read them.
    if (m_ride && mission && mission->PlayerBike && mission->PlayerBike->AIMode == AI_MODE::Player) {
        mission->PlayerBike->BikeAxisHor = m_ride->steer;
        mission->PlayerBike->BikeAxisVert = m_ride->throttle - m_ride->brake;
    }
}

drive::Json DriveSession::Execute(const std::string& line) {
    drive::Json answer = drive::Json::object();
    drive::Json body;
    bool ok = true;
    std::string error;
    try {
        drive::Json command;
        try {
            command = drive::Json::parse(line);
        } catch (const drive::Json::parse_error& e) {
            throw Refusal{std::string("the line is not JSON (") + e.what() + ")"};
        }
        if (!command.is_object())
            throw Refusal{"the line is " + std::string(command.type_name()) +
                          ", not a JSON object such as {\"do\":\"state\"}"};
        body = Dispatch(command);
    } catch (const Refusal& r) {
        ok = false;
        error = r.error;
        body = r.extra;
    } catch (const std::exception& e) {
        ok = false;
        error = std::string("the command failed: ") + e.what();
    }
    answer["ok"] = ok;
    answer["t"] = drive::Round3(Now());
    if (!ok)
        answer["error"] = error;
    if (body.is_object())
        for (auto& [key, value] : body.items())
            answer[key] = value;
    return answer;
}

void DriveSession::Run(std::istream& in, const std::function<void(const std::string&)>& answer) {
    std::string line;
    while (!m_quit && !m_windowClosed && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue; // blank lines separate parts of a script
        answer(Execute(line).dump(-1, ' ', false, drive::Json::error_handler_t::replace));
    }
    Quit();
}

void DriveSession::Quit() {
    // What a quitting player leaves behind: the profile and every preference on disk.
    if (const auto& client = GameManager::Client; client && !client->StoredProfileUnreadable)
        client->SaveToPrefs();
    engine::Prefs::Flush();
    engine::Log::Info("drive: quit, everything saved");
}
