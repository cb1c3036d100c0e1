/*
 * Puts a window, the UI pass, sound and scenery around a simulation that also runs without them.
 * GameView::Open connects the window to the main loop through callbacks, and the destructor
 * disconnects them before it frees what they use. The looks are attached from outside the game
 * flow: the garage's through the static MainBaseManager::OnBikeReady hook, which must be set
 * before the scene starts, and a race's through a watcher component that polls the mission manager
 * and calls DressRace.
 */
#include "game/cli/GameView.h"
#include "game/screens/home/WidgetHome.h"

#include "engine/app/MainLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIRenderer.h"
#include "game/audio/BikeSounds.h"
#include "game/cameras/LookAtCameraYRotationOnly.h"
#include "game/cameras/MainBaseCamera.h"
#include "game/cameras/MissionCameras.h"
#include "game/db/CommonDB.h"
#include "game/flow/Loading.h"
#include "game/flow/MainBaseManager.h"
#include "game/hud/RaceHud.h"
#include "game/mission/MissionManager.h"
#include "game/mission/RaceScenes.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeGarage.h"
#include "game/visuals/BikeVisual.h"
#include "game/visuals/GarageScenery.h"
#include "game/visuals/TrackScenery.h"

#include <algorithm>

// Defined here so that the header needs only a forward declaration; the unique_ptr to it can be
// destroyed because the destructor of GameView lives in this file too.
struct GameView::Ui {
    engine::UIRenderer renderer;
};

// The window comes first, so a failure returns before any hook, resolution or quality setting has
// been touched. The callbacks keep references to `world`, and the destructor reaches back into
// `loop`, so both must outlive the view.
std::unique_ptr<GameView> GameView::Open(engine::World& world, engine::MainLoop& loop,
                                         const GameViewOptions& options, std::string* error) {
    engine::WindowSettings ws;
    ws.title = options.title;
    ws.width = options.width;
    ws.height = options.height;
    ws.offscreen = options.offscreen;
    auto window = engine::Window::Create(ws, error);
    if (!window)
        return nullptr;
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<GameView> view(new GameView());
    view->m_window = std::move(window);
    view->m_loop = std::make_unique<engine::WindowLoop>(*view->m_window, loop);
    view->m_ui = std::make_unique<Ui>();
    view->m_loop->tilt().settings.mouse = options.mouseSteering;
    // The player's graphics level: the render height (as the boot scene picks it) and the
    // quality level the renderer maps to its profile.
    const int graphics = engine::Prefs::GetInt("Graphics", 2);
    const int renderHeight = Loading::RenderHeight(graphics, view->m_window->height());
    // The render width follows the window's aspect: a render height of 540 in a 1280x720 window
    // gives 540 * 1280 / 720 = 960. The lower limit of 1 avoids a division by zero for a window
    // without height.
    engine::Screen::SetResolution(renderHeight * view->m_window->width() /
                                      std::max(1, view->m_window->height()),
                                  renderHeight, !options.offscreen);
    // Only the quality level is clamped: a stored 7 becomes 3 and a -1 becomes 0, while
    // RenderHeight above gets the value as stored.
    engine::QualitySettings::SetQualityLevel(std::clamp(graphics, 0, 3), true);
    if (options.audio && !options.offscreen)
        view->m_audio = engine::AudioDevice::Open();
    engine::Window& win = *view->m_window;
    // The UI routes this frame's pointer after the world's update, on unscaled time.
    loop.hooks().ui = [&world, &win](float) {
        engine::UIKit::FeedText(win.input().text());
        engine::UIKit::Update(world, win.input(), win.width(), win.height());
    };
    // The overlay holds a plain pointer to what the view owns, so it has to be cleared before m_ui
    // is freed.
    Ui* ui = view->m_ui.get();
    view->m_loop->overlay = [&world, ui](int w, int h) { ui->renderer.Render(world, w, h); };
    if (view->m_audio)
        view->m_loop->afterUpdate = [] { engine::AudioDevice::Update(); };
    // The home screen's screenshot button captures this window.
    engine::WindowLoop* windowLoop = view->m_loop.get();
    // This hook is static, so it serves one view at a time: opening a second would redirect it,
    // and destroying either one clears it.
    WidgetHome::CaptureScreen = [windowLoop](const std::string& path) {
        return windowLoop->Screenshot(path);
    };
    return view;
}

// Callbacks go first, so that nothing can call into the renderer or the window loop while they are
// torn down. Then the parts are freed in the reverse order of their making.
GameView::~GameView() {
    WidgetHome::CaptureScreen = nullptr;
    if (m_loop) {
        m_loop->loop().hooks().ui = nullptr;
        m_loop->overlay = nullptr;
    }
    if (m_audio)
        engine::AudioDevice::Close();
    m_ui.reset(); // GL objects before the context
    // The window loop was built on a reference to the window and must go before it.
    m_loop.reset();
    m_window.reset();
}

namespace {

// One bike's model, and its sounds when `sounds`.
void DressBike(Bike& bike, bool sounds) {
    AttachBikeVisual(bike);
    if (sounds)
        AttachBikeSounds(bike);
}

} // namespace

void DressRace(engine::World& world, MissionManager& manager, const MissionCameraRig& rig, bool sounds,
               bool hud) {
    const int uid = manager.MissionUID;
    // A mission number outside the database skips the track's scenery only; billboards, bikes,
    // sounds and HUD are still set up.
    if (uid >= 0 && uid < static_cast<int>(CommonDB::Missions.size()))
        BuildTrackScenery(world, *BakedRaceTrack(CommonDB::Missions[static_cast<std::size_t>(uid)].SceneNo));
    AttachBillboards(world);
    for (Bike* bike : manager.Bikes)
        DressBike(*bike, sounds);
    if (sounds) {
        // Either camera may be missing. One that already has a listener is left alone, because
        // RaceLooks passes the same rig again for each new field of bikes.
        for (engine::GameObject* camera : {rig.intro, rig.follow})
            if (camera && !camera->GetComponent<engine::AudioListener>())
                camera->AddComponent<engine::AudioListener>();
    }
    if (hud)
        BuildRaceHud(world);
}

void InstallGarageLooks(bool standalone) {
    // The flag is captured by value because the hook outlives this call and runs for each garage
    // that becomes ready.
    MainBaseManager::OnBikeReady = [standalone](MainBaseManager& base) {
        engine::World& world = base.world();
        BuildGarageScenery(world);
        engine::GameObject& camObject = world.CreateObject("MainBaseCamera", &base.gameObject());
        camObject.SetTag("MainCamera");
        engine::Camera& cam = camObject.AddComponent<engine::Camera>();
        cam.fieldOfView = 50.0f;
        cam.nearClipPlane = 0.1f;
        cam.farClipPlane = 200.0f;
        engine::GameObject& anchor = world.CreateObject("PromoTransform", &base.gameObject());
        // Without a stand the room is framed around the world's origin.
        const glm::vec3 target = base.Stand ? base.Stand->position() : glm::vec3(0.0f);
        // The orbit: 5 m from the stand; its height comes from the framing (PromoHeight).
        anchor.transform().SetPosition(target + glm::vec3(0.0f, 0.0f, 5.0f));
        camObject.transform().SetPosition(target + glm::vec3(2.5f, 1.2f, 3.4f));
        camObject.transform().LookAt(target + glm::vec3(0.0f, 0.6f, 0.0f));
        auto& showcase = camObject.AddComponent<MainBaseCamera>();
        showcase.Cam = &cam;
        showcase.PromoTarget = base.Stand;
        showcase.PromoTransform = &anchor.transform();
        showcase.PromoFOV = 40.0f;
        showcase.PromoAngle = 0.7f;
        showcase.PromoMinHeight = 0.9f;
        showcase.PromoMaxHeight = 1.6f;
        showcase.Offset = {0.35f, 0.45f};
        showcase.StaticSpeedMag = 0.08f;
        if (standalone)
            showcase.StandaloneSection = SECTION::Home;
        base.Camera = &showcase;
        // The bike is dressed without sounds, and only one with a garage part is told which camera
        // looks at it.
        if (base.MyBike) {
            DressBike(*base.MyBike, false);
            if (base.MyBike->MyBikeGarage)
                base.MyBike->MyBikeGarage->GarageCamera = &camObject.transform();
        }
    };
}

// Only stops later garages from being dressed; one already dressed keeps its looks. It may be
// called when nothing was installed.
void RemoveGarageLooks() {
    MainBaseManager::OnBikeReady = nullptr;
}

namespace {

// Watches the game for races: gives the mission manager its cameras as soon as it exists, and
// dresses each new field of bikes the preparation puts on the grid.
class RaceLooks : public engine::ComponentT<RaceLooks> {
public:
    explicit RaceLooks(bool sounds) : m_sounds(sounds) {}

protected:
    void Update() override {
        MissionManager* manager = MissionManager::Me;
        if (!manager)
            return;
        // A new manager needs its own cameras, made before the field is dressed because DressRace
        // puts the listeners on them. Forgetting the dressed bike makes the new manager's first
        // field count as new.
        if (manager != m_manager) {
            m_manager = manager;
            m_rig = CreateMissionCameras(world(), *manager);
            m_dressed = nullptr;
        }
        // The player's bike stands for the whole field: a different pointer means new bikes on the
        // grid, and the same one means this frame has nothing to do.
        if (manager->Started() && manager->PlayerBike && manager->PlayerBike != m_dressed) {
            m_dressed = manager->PlayerBike;
            DressRace(world(), *manager, m_rig, m_sounds, true);
        }
    }

private:
    bool m_sounds;
    // This pointer and m_dressed serve only for comparison and are never dereferenced, as the
    // objects may be gone by the next frame.
    MissionManager* m_manager = nullptr;
    MissionCameraRig m_rig;
    Bike* m_dressed = nullptr;
};

} // namespace

void InstallRaceLooks(engine::World& world, bool sounds) {
    engine::GameObject& watcher = world.CreateObject("RaceLooks");
    // The watcher has to survive scene changes, since each race arrives with one.
    world.DontDestroyOnLoad(&watcher);
    watcher.AddComponent<RaceLooks>(sounds);
}
