/*
 * Gives a bike its visible parts and keeps them in step with the controller. AttachBikeVisual
 * hangs shared meshes and materials on the bike's objects and creates the shadow, smoke, dirt,
 * backfire and tyre-mark effects, all idle. LateUpdate then passes the controller's look and
 * steering angle to Apply, which poses the active model, sets particle rates and drives the mark
 * trails. Materials are shared between bikes except those Apply changes per bike, which are copied
 * on attaching and again when RemapReferences adapts a cloned bike.
 */
#include "game/visuals/BikeVisual.h"

#include "engine/core/Screen.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeLook.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeTemplate.h"
#include "game/visuals/BikeModel.h"
#include "game/visuals/MeshBuilder.h"
#include "game/visuals/ProceduralTextures.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The controller's rates are authored for dense desktop smoke; fewer, bigger particles give
// the same cloud for a fraction of the fill on a phone.
constexpr float kSkidSmokeScale = 0.12f;
// A look rate of 100 becomes 8 particles per second here, and 4 at the lowest graphics level.
constexpr float kTireSmokeScale = 0.08f;
constexpr float kGrassSmokeScale = 0.08f;
// A third of the 30 particles the backfire effect may hold, so three quick bursts fit.
constexpr int kBackfireBurst = 10;

// One set serves all bikes. Changing a material taken from here shows on every bike using it, so
// per-bike changes need a copy.
struct SharedMaterials {
    std::shared_ptr<engine::Material> paint, lamp, glow;
    std::array<std::shared_ptr<engine::Material>, SuitCount * HelmetCount> riders; // by suit, helmet
    std::shared_ptr<engine::Mesh> shadowQuad;
    // Wraps out-of-range choices instead of failing. The second modulo handles negatives, for
    // which C++ gives a negative remainder: with 4 suits, -1 becomes 3 and 5 becomes 1. The
    // row-by-row index must match the filling loop in Shared.
    const std::shared_ptr<engine::Material>& Rider(int suit, int helmet) const {
        const int s = ((suit % SuitCount) + SuitCount) % SuitCount;
        const int h = ((helmet % HelmetCount) + HelmetCount) % HelmetCount;
        return riders[static_cast<std::size_t>(s * HelmetCount + h)];
    }
};

// Created on the first call and kept until the program ends; C++ guarantees that the static is
// initialised once even with concurrent callers.
const SharedMaterials& Shared() {
    static const SharedMaterials s = [] {
        SharedMaterials m;
        m.paint = engine::Material::Create("Lit", "BikePaint");
        m.lamp = engine::Material::Create("Unlit", "BrakeLamp");
        m.glow = engine::Material::Create("Unlit", "HeadlightGlow");
        // Additive light has to be drawn after the opaque scene it brightens. It writes no depth,
        // so it cannot hide what is drawn later, and culling is off so the flat quad shows from
        // both sides.
        m.glow->state.blend = engine::BlendMode::Additive;
        m.glow->state.depthWrite = false;
        m.glow->state.cull = engine::CullMode::Off;
        m.glow->state.renderQueue = engine::RenderQueue::Transparent;
        for (int i = 0; i < SuitCount; ++i)
            for (int j = 0; j < HelmetCount; ++j) {
                auto& r = m.riders[static_cast<std::size_t>(i * HelmetCount + j)];
                r = engine::Material::Create("Lit", "Rider");
                r->SetMainTexture(RiderTexture(i, j));
            }
        // The shadow object's +Z is the ground normal and its +Y the bike's forward.
        MeshBuilder q;
        // Lies in the local XY plane facing +Z, 0.9 wide and 2.2 long, centred on the object.
        q.Quad({-0.45f, -1.1f, 0}, {-0.45f, 1.1f, 0}, {0.45f, 1.1f, 0}, {0.45f, -1.1f, 0}, {0, 0, 1});
        m.shadowQuad = q.Build("BikeShadow");
        return m;
    }();
    return s;
}

// Reuses a renderer already on the object, so dressing it again replaces mesh and material rather
// than drawing twice. Returns null when the object or mesh is missing; callers store that result
// unchecked, which is why later loops test for null.
engine::MeshRenderer* Put(engine::GameObject* go, const std::shared_ptr<engine::Mesh>& mesh,
                          std::shared_ptr<engine::Material> mat) {
    if (!go || !mesh)
        return nullptr;
    auto* r = go->GetComponent<engine::MeshRenderer>();
    if (!r)
        r = &go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(std::move(mat));
    return r;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, const glm::vec3& at) {
    engine::GameObject& go = parent.world().CreateObject(name, &parent);
    go.transform().SetLocalPosition(at);
    return go;
}

// Creates a smoke effect that stays silent at rate 0 until Apply raises it. size and life are
// upper limits: 0.5 and 1.2 give particles of 0.30 to 0.50 living 0.84 to 1.2 seconds.
engine::ParticleSystem& Smoke(engine::GameObject& parent, const char* name, const glm::vec3& at,
                              const glm::vec4& colour, float size, float life, std::uint32_t seed) {
    auto& ps = Child(parent, name, at).AddComponent<engine::ParticleSystem>();
    ps.emissionRate = 0.0f;
    ps.maxParticles = 60;
    ps.startLifetimeMin = life * 0.7f;
    ps.startLifetimeMax = life;
    ps.startSpeedMin = 0.6f;
    ps.startSpeedMax = 2.2f;
    ps.spreadAngle = 70.0f;
    ps.shapeRadius = 0.2f;
    ps.startSizeMin = size * 0.6f;
    ps.startSizeMax = size;
    ps.endSizeFactor = 4.0f;
    ps.startColor = colour;
    // Slightly darker with the same alpha, so puffs vary in shade but not in density.
    ps.startColorAlt = colour * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f);
    ps.colorMid = glm::vec4(1, 1, 1, 0.6f);
    ps.colorEnd = glm::vec4(1, 1, 1, 0);
    ps.gravity = glm::vec3(0, 0.4f, 0); // warm smoke rises a little
    ps.drag = 1.5f;
    ps.SetSeed(seed);
    return ps;
}

// Makes one idle trail for a pool; Mark switches it on and off. At the 0.4 m point spacing, 120
// segments cover about 48 m.
engine::TrailRenderer* MarkTrail(engine::GameObject& parent, const char* name, bool skid) {
    auto& t = Child(parent, name, glm::vec3(0)).AddComponent<engine::TrailRenderer>();
    t.emitting = false;
    t.width = skid ? 0.16f : 0.22f;
    t.time = skid ? 25.0f : 20.0f;
    t.minVertexDistance = 0.4f;
    t.maxSegments = 120;
    // Different lifts keep skid and grass marks from lying in the same plane where they cross.
    t.lift = skid ? 0.025f : 0.03f;
    t.color = skid ? glm::vec4(0.05f, 0.05f, 0.05f, 0.7f) : glm::vec4(0.30f, 0.22f, 0.12f, 0.8f);
    // Same colour with zero alpha, so a mark fades without changing hue.
    t.endColor = glm::vec4(glm::vec3(t.color), 0.0f);
    return &t;
}

} // namespace

// Uses the pool as a ring, one trail per mark, so separate skids are not joined by a line.
// Comparing laying with wasLaying finds the start and end of a mark. next is the slot for the
// coming mark, so the current one lies just before it; adding MarkPool keeps the index from going
// negative when next is 0.
void BikeVisual::Mark(engine::TrailRenderer* const (&pool)[MarkPool], int& next, bool laying, bool& wasLaying,
                      const glm::vec3& at) {
    engine::TrailRenderer* current = pool[(next + MarkPool - 1) % MarkPool];
    if (laying && !wasLaying) {
        // Once the ring has gone round, this is the oldest mark, and Clear removes what is left of
        // it.
        current = pool[next];
        next = (next + 1) % MarkPool;
        if (current) {
            current->Clear();
            // Moved before emitting is switched on. The trail hangs on the bike and was carried
            // along while idle, so it would otherwise begin at the wrong place.
            current->transform().SetPosition(at);
            current->emitting = true;
            current->AddPoint(at);
        }
    } else if (!laying && wasLaying && current) {
        // The mark ends exactly where the skid did, however short the last stretch.
        current->transform().SetPosition(at);
        // Skips the closing point if the trail already ends within 1 cm, to avoid a near-zero last
        // segment.
        if (current->points().empty() || glm::distance(current->points().back().position, at) > 0.01f)
            current->AddPoint(at);
        current->emitting = false;
    }
    if (laying && current)
        current->transform().SetPosition(at);
    wasLaying = laying;
}

// Shows one frame of the look. Spins and steer are absolute angles in degrees, and poses are
// computed from rest positions, so nothing accumulates between frames. Only the previous position,
// backfire count, rider choice and mark state carry over.
void BikeVisual::Apply(const BikeLook& look, float dt, float steer) {
    if (!MyBike)
        return;
    m_frontSpin = look.FrontWheelSpin;
    m_rearSpin = look.RearWheelSpin;
    BikeObject* active = MyBike->MyBikeObject;
    // Without a chosen model, falls back on the one switched on in the scene; if several are, the
    // last in the list wins.
    if (!active)
        for (BikeObject* bo : MyBike->BikeObjects)
            if (bo && bo->gameObject().activeSelf())
                active = bo;

    const glm::quat spinF = glm::angleAxis(glm::radians(m_frontSpin), glm::vec3(1, 0, 0));
    const glm::quat spinR = glm::angleAxis(glm::radians(m_rearSpin), glm::vec3(1, 0, 0));
    const std::vector<BikeObject*>& models = MyBike->BikeObjects;
    // Position of the active model in the bike's list. If it is not found this equals the list
    // size, and the test below skips the posing.
    const std::size_t uid =
        static_cast<std::size_t>(std::find(models.begin(), models.end(), active) - models.begin());
    if (active && uid < models.size()) {
        BikeObject* bo = active;
        const ModelFrame& mm = Frame(uid);
        const glm::quat turn = glm::angleAxis(glm::radians(steer), mm.steerAxis);
        if (uid < Forks.size() && Forks[uid])
            Forks[uid]->SetLocalRotation(turn);
        if (bo->FrontWheelTran) {
            // The front wheel is swung around the steering head separately from the fork, with the
            // same rotation. An axle 0.56 m below and 0.30 m ahead of the pivot shifts about 1.6
            // cm sideways at 20 degrees of steer.
            bo->FrontWheelTran->SetLocalPosition(mm.forkPivot +
                                                 turn * (bo->FrontWheelInitPos - mm.forkPivot));
            // Spin is applied first, about the axle, and the steering then turns the spinning
            // wheel. In the reverse order the axle would not follow the fork.
            bo->FrontWheelTran->SetLocalRotation(turn * spinF);
        }
        if (bo->RearWheelTran)
            bo->RearWheelTran->SetLocalRotation(spinR);
        if (bo->BrakeLightON)
            bo->BrakeLightON->SetActive(look.BrakeLightOn);
        if (bo->BrakeLightOff)
            bo->BrakeLightOff->SetActive(!look.BrakeLightOn);
        if (bo->GarageLights)
            bo->GarageLights->SetActive(look.GarageLightsOn);
        if (uid < GarageBrakeGlows.size() && GarageBrakeGlows[uid] && GarageBrakeGlows[uid]->material()) {
            const float k = std::clamp(look.GarageBrakeLightIntensity, 0.0f, 1.0f);
            // Brightness by tint, from black at 0 to full at 1. This writes to the material, so
            // each bike needs its own copy.
            GarageBrakeGlows[uid]->material()->SetColor(glm::vec4(k, k, k, 1.0f));
        }
        if (bo->HumanRider) {
            if (bo->HumanRider->activeSelf() != look.RiderVisible)
                bo->HumanRider->SetActive(look.RiderVisible);
            // Hanging off into the turn, a little more than the bike leans.
            const float h = std::clamp(look.AnimHLean, -1.5f, 1.5f);
            // Tilt and shift both go towards +X for positive h: 8 degrees and 6 cm at 1, and at
            // most 12 degrees and 9 cm at the 1.5 limit.
            bo->HumanRider->transform().SetLocalRotation(
                glm::angleAxis(glm::radians(-8.0f * h), glm::vec3(0, 0, 1)));
            bo->HumanRider->transform().SetLocalPosition(mm.seat + glm::vec3(0.06f * h, 0.0f, 0.0f));
        }
    }
    // Swaps materials on the riders of all models, not just the active one, so changing models
    // later keeps the outfit.
    if (look.SuitIndex != m_suit || look.HelmetIndex != m_helmet) {
        m_suit = look.SuitIndex;
        m_helmet = look.HelmetIndex;
        const SharedMaterials& sm = Shared();
        for (engine::MeshRenderer* r : RiderRenderers)
            if (r)
                r->SetMaterial(sm.Rider(m_suit, m_helmet));
    }

    if (ShadowRenderer && ShadowRenderer->material())
        ShadowRenderer->material()->SetFloat("_Vangle", look.ShadowVangle);

    // Particles: rates from the look, dirt thrown back at the bike's own speed.
    const glm::vec3 pos = transform().position();
    glm::vec3 vel(0.0f);
    // Velocity stays zero on the first frame, when there is no earlier position, and when dt is
    // too small to divide by, as in a pause.
    if (m_hasLastPos && dt > 1e-4f)
        vel = (pos - m_lastPos) / dt;
    m_lastPos = pos;
    m_hasLastPos = true;
    // The tyre effects sit under the active model's rear wheel (models differ in wheelbase).
    if (active && active->RearWheelTran) {
        const glm::vec3 tyre(0.0f, 0.08f, active->RearWheelInitPos.z);
        for (engine::ParticleSystem* ps : {SkidSmoke, TireSmoke, GrassSmoke, DirtSpray})
            if (ps)
                ps->transform().SetLocalPosition(tyre);
    }
    // The lowest graphics level draws half the smoke.
    const float quality = engine::QualitySettings::level() <= 0 ? 0.5f : 1.0f;
    if (SkidSmoke)
        SkidSmoke->emissionRate = look.EffSkidSmokeRate * kSkidSmokeScale * quality;
    if (TireSmoke)
        TireSmoke->emissionRate = look.EffTireSmokeRate * kTireSmokeScale * quality;
    if (GrassSmoke)
        GrassSmoke->emissionRate = look.EffGrassSmokeRate * kGrassSmokeScale * quality;
    if (DirtSpray) {
        DirtSpray->emissionRate = look.EffDirtRate;
        // Dirt keeps 60% of the bike's velocity and so falls behind: at 30 m/s it starts with 18
        // m/s from the bike.
        DirtSpray->inheritVelocity = vel * 0.6f;
    }
    if (Backfire) {
        // Follows the exhaust of the active model, which leans with it, and does so before a burst
        // is emitted.
        if (active && active->ExhaustPos)
            Backfire->transform().SetPositionAndRotation(active->ExhaustPos->position(),
                                                         active->ExhaustPos->rotation());
        // BackfireCount is a running counter, so a change means a new backfire. While m_backfires
        // is negative no count has been seen, and the first one is recorded without a burst.
        // Several backfires within one frame give one burst.
        if (m_backfires >= 0 && look.BackfireCount != m_backfires) {
            Backfire->inheritVelocity = vel;
            Backfire->Emit(kBackfireBurst);
        }
        m_backfires = look.BackfireCount;
    }

    Mark(SkidTrails, m_nextSkid, look.SkidMarkLaying, m_skidLaying, look.SkidMark.end);
    Mark(GrassTrails, m_nextGrass, look.GrassMarkLaying, m_grassLaying, look.GrassMark.end);
}

void BikeVisual::LateUpdate() {
    if (!MyBike || !MyBike->BikeControl)
        return;
    const BikeController& c = *MyBike->BikeControl;
    Apply(c.Look, world().clock().deltaTime(),
          c.FrontWheelCollider ? c.FrontWheelCollider->steerAngle : 0.0f);
}

// Keeps the few vectors Apply needs per model, so BikeModelFor and its lock are used once per
// model rather than every frame. A call for a higher uid may resize m_frames, so do not hold the
// reference across calls.
const BikeVisual::ModelFrame& BikeVisual::Frame(std::size_t uid) {
    if (m_frames.size() <= uid)
        m_frames.resize(uid + 1);
    ModelFrame& f = m_frames[uid];
    if (!f.known) {
        const BikeObjectDesc& d = BikeTemplate::Default().Models[uid];
        const BikeModelMeshes& mm = BikeModelFor(static_cast<int>(uid), d);
        f = {mm.forkPivot, mm.steerAxis, BikePartOrigins::Of(d).rider, true};
    }
    return f;
}

// After cloning, the copied pointers still refer to the original bike's objects; the map redirects
// them to the clone's. A new pointer member that refers into the bike must be added here. m_frames
// holds plain values and needs nothing.
void BikeVisual::RemapReferences(const engine::CloneMap& map) {
    map.Remap(MyBike);
    map.Remap(SkidSmoke);
    map.Remap(TireSmoke);
    map.Remap(GrassSmoke);
    map.Remap(DirtSpray);
    map.Remap(Backfire);
    for (auto& t : SkidTrails)
        map.Remap(t);
    for (auto& t : GrassTrails)
        map.Remap(t);
    for (auto& f : Forks)
        map.Remap(f);
    for (auto& r : RiderRenderers)
        map.Remap(r);
    // Materials this bike changes on its own get their own copies.
    map.Remap(ShadowRenderer);
    // Apply writes the shadow angle into this material, so sharing it would let one bike change
    // another's shadow.
    if (ShadowRenderer && ShadowRenderer->material())
        ShadowRenderer->SetMaterial(std::make_shared<engine::Material>(*ShadowRenderer->material()));
    for (auto& r : GarageBrakeGlows) {
        map.Remap(r);
        if (r && r->material())
            r->SetMaterial(std::make_shared<engine::Material>(*r->material()));
    }
    // The copied last position belongs to the original; keeping it could give the clone a huge
    // velocity in its first frame.
    m_hasLastPos = false;
}

// Repeat calls return the existing visual without adding effects again. BikeObjects must be filled
// beforehand, as the models are dressed here and the arrays sized from that list.
BikeVisual* AttachBikeVisual(Bike& bike) {
    if (auto* v = bike.GetComponent<BikeVisual>())
        return v;
    engine::GameObject& root = bike.gameObject();
    auto& v = root.AddComponent<BikeVisual>();
    v.MyBike = &bike;
    const SharedMaterials& sm = Shared();
    const BikeTemplate& tpl = BikeTemplate::Default();

    // Sized for the whole list and filled with null, so the index stays equal to uid even where a
    // model is skipped. RiderRenderers, by contrast, is a plain list without that link.
    v.Forks.assign(bike.BikeObjects.size(), nullptr);
    v.GarageBrakeGlows.assign(bike.BikeObjects.size(), nullptr);
    for (std::size_t uid = 0; uid < bike.BikeObjects.size(); ++uid) {
        BikeObject* bo = bike.BikeObjects[uid];
        if (!bo || uid >= tpl.Models.size())
            continue;
        const BikeModelMeshes& mm = BikeModelFor(static_cast<int>(uid), tpl.Models[uid]);
        engine::GameObject& model = bo->gameObject();
        Put(bo->BodyRenderer, mm.body, sm.paint);
        Put(bo->FrontWheelRenderer, mm.frontWheel, sm.paint);
        Put(bo->RearWheelRenderer, mm.rearWheel, sm.paint);
        engine::Transform* forkT = model.transform().Find("Fork");
        // A newly made fork object sits on the pivot that is the fork mesh's origin, so Apply has
        // to set just its rotation.
        engine::GameObject& fork = forkT ? forkT->gameObject() : Child(model, "Fork", mm.forkPivot);
        Put(&fork, mm.fork, sm.paint);
        v.Forks[uid] = &fork.transform();
        // The muffler and the unlit lamp are part of the body mesh.
        Put(bo->BrakeLightON, mm.brakeOn, sm.lamp);
        Put(bo->GarageLights, mm.headlightGlow, sm.glow);
        if (bo->GarageBrakeLight)
            v.GarageBrakeGlows[uid] =
                Put(bo->GarageBrakeLight, mm.brakeGlow, std::make_shared<engine::Material>(*sm.lamp));
        if (bo->HumanRider) {
            // Suit and helmet in one mesh on "Suit" ("KOlah" stays an empty anchor).
            engine::Transform* suit = bo->HumanRider->transform().Find("Suit");
            if (suit)
                v.RiderRenderers.push_back(Put(&suit->gameObject(), mm.rider, sm.Rider(0, 0)));
        }
    }
    if (engine::Transform* shadow = root.transform().Find("Shadow")) {
        auto mat = engine::Material::Create("BlobShadow", "BikeShadow");
        mat->state.renderQueue = engine::RenderQueue::AlphaTest + 10;
        // Gets a material of its own, since Apply sets the angle on it.
        v.ShadowRenderer = Put(&shadow->gameObject(), sm.shadowQuad, mat);
        // Lying flat until the controller first lays it on the ground it finds.
        if (shadow->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            shadow->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    }

    // Effects hang off the bike's root (they do not lean); particles live in the world.
    const BikeObjectDesc& d =
        tpl.Models[static_cast<std::size_t>(std::clamp(bike.BikeUID, 0, BikeTemplate::ModelCount - 1))];
    // A starting place; Apply moves these effects under the rear wheel of whichever model is
    // active.
    const glm::vec3 tyre(0.0f, 0.08f, d.RearWheel.z);
    // Derived from the object's id so that bikes do not puff in unison. The step of 7 leaves room
    // for the offsets 1 to 5: id 0 uses 1001 to 1005 and id 1 uses 1008 to 1012.
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(root.id() % 100000u) * 7u;
    v.SkidSmoke = &Smoke(root, "FxSkidSmoke", tyre, {0.55f, 0.55f, 0.57f, 0.55f}, 0.5f, 1.2f, seed + 1);
    v.TireSmoke = &Smoke(root, "FxTireSmoke", tyre, {0.92f, 0.92f, 0.94f, 0.7f}, 0.8f, 2.0f, seed + 2);
    // This smoke lives longest, up to 2 seconds, so it gets a higher cap than the 60 set in Smoke.
    v.TireSmoke->maxParticles = 80;
    v.GrassSmoke = &Smoke(root, "FxGrassSmoke", tyre, {0.55f, 0.50f, 0.35f, 0.5f}, 0.6f, 1.0f, seed + 3);
    auto& dirt = Child(root, "FxDirt", tyre).AddComponent<engine::ParticleSystem>();
    dirt.emissionRate = 0.0f;
    dirt.maxParticles = 50;
    // Up and backwards, away from the rear tyre.
    dirt.direction = glm::vec3(0.0f, 0.8f, -1.0f);
    dirt.spreadAngle = 25.0f;
    dirt.startSpeedMin = 2.0f;
    dirt.startSpeedMax = 5.0f;
    dirt.startLifetimeMin = 0.5f;
    dirt.startLifetimeMax = 0.9f;
    dirt.startSizeMin = 0.06f;
    dirt.startSizeMax = 0.14f;
    dirt.startColor = {0.30f, 0.22f, 0.12f, 1.0f};
    dirt.startColorAlt = {0.22f, 0.35f, 0.12f, 1.0f};
    dirt.colorMid = glm::vec4(1.0f);
    dirt.colorEnd = glm::vec4(1, 1, 1, 0.3f);
    dirt.gravity = glm::vec3(0, -9.81f, 0);
    dirt.SetSeed(seed + 4);
    v.DirtSpray = &dirt;
    auto& fire = Child(root, "FxBackfire", d.Exhaust).AddComponent<engine::ParticleSystem>();
    // Stays at zero: flames come solely from the bursts Apply emits.
    fire.emissionRate = 0.0f;
    fire.maxParticles = 30;
    fire.direction = glm::vec3(0, 0.1f, -1.0f);
    fire.spreadAngle = 15.0f;
    fire.startSpeedMin = 2.0f;
    fire.startSpeedMax = 5.0f;
    fire.startLifetimeMin = 0.08f;
    fire.startLifetimeMax = 0.18f;
    fire.startSizeMin = 0.12f;
    fire.startSizeMax = 0.25f;
    fire.startColor = {1.0f, 0.75f, 0.25f, 1.0f};
    fire.startColorAlt = {1.0f, 0.40f, 0.10f, 1.0f};
    fire.colorMid = glm::vec4(1.0f, 0.7f, 0.5f, 0.8f);
    fire.colorEnd = glm::vec4(0.6f, 0.2f, 0.1f, 0.0f);
    // Flames shrink as they die, where the smoke grows.
    fire.endSizeFactor = 0.4f;
    fire.blend = engine::BlendMode::Additive;
    fire.SetSeed(seed + 5);
    v.Backfire = &fire;
    // Trails are made in advance, so starting a mark needs no new objects.
    for (int i = 0; i < BikeVisual::MarkPool; ++i) {
        v.SkidTrails[i] = MarkTrail(root, "SkidMark", true);
        v.GrassTrails[i] = MarkTrail(root, "GrassMark", false);
    }
    return &v;
}
