#include "game/ride/BikeTemplate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeGarage.h"
#include "game/ride/BikeLayers.h"
#include "game/ride/BikeObject.h"
#include "game/ride/DisableLater.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kG = 9.81f;

// Straight segments between the points (no overshoot between keys).
engine::AnimationCurve PiecewiseLinear(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    engine::AnimationCurve c;
    for (std::size_t i = 0; i < p.size(); ++i) {
        float in = 0.0f, out = 0.0f;
        if (i > 0)
            in = (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
        if (i + 1 < p.size())
            out = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
        c.AddKey(engine::Keyframe{p[i].first, p[i].second, in, out});
    }
    return c;
}

// Lean factor by speed for a model: with x = steer × HorizontalLean × factor, x is the
// tangent of the lean a steady turn at that steering angle needs, tan θ = v²·δ / (g·L)
// (δ in radians, L the wheelbase). Keys every 20 km/h with exact slopes, so that the
// Hermite curve is the parabola itself.
engine::AnimationCurve LeanSpeedCurve(float wheelbase, float horizontalLean) {
    const float k = (kPi / 180.0f) / (kG * wheelbase * horizontalLean) / (3.6f * 3.6f); // per (km/h)²
    engine::AnimationCurve c;
    for (int v = 0; v <= 360; v += 20) {
        const float fv = static_cast<float>(v);
        c.AddKey(engine::Keyframe{fv, k * fv * fv, 2.0f * k * fv, 2.0f * k * fv});
    }
    return c;
}

// Lean angle in degrees for its tangent: atan, with exact slopes at the keys.
engine::AnimationCurve LeanAngleCurve() {
    engine::AnimationCurve c;
    for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f}) {
        const float slope = 180.0f / kPi / (1.0f + x * x);
        c.AddKey(engine::Keyframe{x, std::atan(x) * 180.0f / kPi, slope, slope});
    }
    return c;
}

// One model: its wheelbase (m), centre-of-mass height (m), largest lean (degrees), and the
// engine family of its sounds.
BikeObjectDesc Model(const char* name, float wheelbase, float comHeight, float leanSat, const char* family) {
    // The physics centre of mass sits low and towards the rear wheel (62 % of the weight
    // on it): with the rear brake doing most of the braking, a stop near 1 g keeps both
    // wheels loaded and the front never lifts the rear.
    BikeObjectDesc d;
    d.Name = name;
    d.COM = glm::vec3(0.0f, comHeight, 0.0f);
    const float radius = 0.32f;
    d.FrontWheel = glm::vec3(0.0f, radius, 0.62f * wheelbase);
    d.RearWheel = glm::vec3(0.0f, radius, -0.38f * wheelbase);
    d.Exhaust = glm::vec3(0.12f, 0.45f, -0.38f * wheelbase - 0.15f);
    d.HorizontalLean = 0.2f;
    d.LeanSat = leanSat;
    d.curvLeanSpeed = LeanSpeedCurve(wheelbase, d.HorizontalLean);
    d.curvLeanFWAngle = LeanAngleCurve();
    d.clipEngineOn = std::string("Engine On ") + family;
    d.clipEngineOff = std::string("Engine Off ") + family;
    d.clipSiftGear = std::string("Shift Gear ") + family;
    d.EffSkidSmokeRate = 500.0f;
    d.EffTireSmokeRate = 500.0f;
    return d;
}

BikeTemplate MakeDefault() {
    BikeTemplate t;
    // The body is the whole inertia the drive and the brakes work against: bike, rider and
    // the engine's rotating parts seen through the gearbox. With the 0.32 m wheels this
    // makes the database's units what its authors meant: a torque unit (× 85 N·m) about
    // 0.25 m/s² at low speed, a brake unit about 1/15 g (rear b, front b / 5, both / r / m).
    t.Mass = 490.0f;
    t.Drag = 0.015f; // per second: 1.25 m/s² at 300 km/h, 0.4 m/s² at 100 km/h
    t.AngularDrag = 0.5f;
    t.Inertia = glm::vec3(150.0f, 125.0f, 45.0f); // pitch, yaw, roll; kg·m²
    t.GarageColliderSize = glm::vec3(0.8f, 1.2f, 2.2f);
    t.RaceColliderSize = glm::vec3(0.3f, 0.9f, 1.9f);
    t.ColliderCenter = glm::vec3(0.0f, 0.85f, 0.0f);

    t.Wheel.Mass = 20.0f;
    t.Wheel.Radius = 0.32f;
    t.Wheel.SuspensionDistance = 0.2f;
    t.Wheel.Spring = 50000.0f;
    t.Wheel.Damper = 4500.0f;
    t.Wheel.TargetPosition = 0.5f;
    t.Wheel.WheelDampingRate = 0.25f;
    // The tyre forces act at the height of the centre of mass (0.35 m, every model), so that
    // driving and braking do not pitch the body and move load between the wheels. The body
    // cannot roll and both tyres share one curve whose force follows the load; with the
    // static load the front and rear grip balance exactly about the centre of mass, and the
    // load that braking would move forward takes grip from the rear: every hard stop with a
    // little steering then swung the tail out and spun the bike. The lean and the pitch the
    // rider sees are drawn, not simulated.
    t.Wheel.ForceAppPointDistance = 0.35f;

    // The measured speed is used as it is.
    t.SpeedScale = PiecewiseLinear({{-400.0f, -400.0f}, {400.0f, 400.0f}});
    // Computer throttle by speed over its wanted speed: full below 96 %, off (and so braking)
    // a few percent above it.
    t.curvInputMotor =
        PiecewiseLinear({{0.0f, 1.0f}, {0.96f, 1.0f}, {1.0f, 0.5f}, {1.06f, 0.1f}, {1.15f, 0.0f}});
    // Torque by the share of top speed: flat while the tyre limits (low gears), then falling
    // as the engine runs out of power. 0.512 at low speed would be exactly 0.25 m/s² per unit;
    // the 7 % more makes up for the wheels' spin inertia and the drag.
    t.curvGearTorque =
        PiecewiseLinear({{0.0f, 0.55f}, {0.6f, 0.55f}, {0.8f, 0.44f}, {1.0f, 0.28f}, {1.3f, 0.2f}});
    // Steering narrows quickly with speed (the lock a turn needs falls with v²).
    t.curvSteer = PiecewiseLinear({{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.78f}, {0.75f, 0.93f}, {1.0f, 1.0f}});
    t.ArtNAcc = -10.0f;
    t.ClutchFriction = 0.04f;
    t.DirtTimeMltplr = 1.0f;
    t.GearCount = 5;

    // Models by bike UID: wheelbase grows and the lean limit opens up with the class.
    t.Models = {
        Model("Sparrow 250", 1.35f, 0.35f, 50.0f, "Single"),         // 0, C
        Model("Vortex 850", 1.42f, 0.35f, 58.0f, "Twin"),            // 1, A
        Model("Arrow 300 RS", 1.36f, 0.35f, 52.0f, "Twin Small"),    // 2, C
        Model("Marlin 600", 1.40f, 0.35f, 55.0f, "Four"),            // 3, B
        Model("Kraken 1200 X", 1.45f, 0.35f, 62.0f, "Supercharged"), // 4, SS
        Model("Meridian 900 GT", 1.43f, 0.35f, 58.0f, "Boxer"),      // 5, A
        Model("Eclipse 1300 Hyper", 1.46f, 0.35f, 62.0f, "Triple"),  // 6, SS
        Model("Kestrel 300", 1.36f, 0.35f, 50.0f, "Twin Small"),     // 7, C
        Model("Cobalt 600 S", 1.40f, 0.35f, 55.0f, "Four"),          // 8, B
        Model("Tempest 1000 RR", 1.43f, 0.35f, 60.0f, "Four Big"),   // 9, S
        Model("Aurora 950 Edition", 1.43f, 0.35f, 58.0f, "V4"),      // 10, A
        Model("Onyx 675 R", 1.40f, 0.35f, 55.0f, "Triple"),          // 11, B
        Model("Falchion 1000 R", 1.43f, 0.35f, 60.0f, "Crossplane"), // 12, S
    };
    return t;
}

engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const char* name,
                          const glm::vec3& local = glm::vec3(0.0f)) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    return o;
}

} // namespace

BikePartOrigins BikePartOrigins::Of(const BikeObjectDesc& d) {
    BikePartOrigins o;
    o.body = glm::vec3(0.0f, 0.7f, 0.0f);
    o.frontWheel = d.FrontWheel;
    o.rearWheel = d.RearWheel;
    o.muffler = d.Exhaust + glm::vec3(0.0f, 0.0f, 0.2f);
    o.brakeLight = glm::vec3(0.0f, 0.85f, d.RearWheel.z - 0.2f);
    o.rider = glm::vec3(0.0f, 0.9f, -0.1f);
    o.helmet = o.rider + glm::vec3(0.0f, 0.6f, 0.1f);
    return o;
}

const BikeTemplate& BikeTemplate::Default() {
    static const BikeTemplate t = MakeDefault();
    return t;
}

engine::GameObject& BikeTemplate::Build(engine::World& world, int activeUid,
                                        engine::GameObject* parent) const {
    engine::GameObject& root = world.CreateObject("Bike", parent);
    root.SetLayer(BikeLayers::Bike);

    // Components that read their neighbours in Awake come after them.
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(Mass);
    rb.SetDrag(Drag);
    rb.SetAngularDrag(AngularDrag);
    rb.SetInertiaTensor(Inertia);
    rb.SetMaxAngularVelocity(2.0f);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize(RaceColliderSize);
    box.SetCenter(ColliderCenter);

    engine::GameObject& com = Child(world, root, "COM", Models[0].COM);

    auto wheel = [&](const char* name, const glm::vec3& restCentre) -> engine::WheelCollider& {
        // The wheel object sits at the top of the travel: at rest the wheel hangs
        // (1 - target) of the travel below it.
        glm::vec3 top = restCentre;
        top.y += (1.0f - Wheel.TargetPosition) * Wheel.SuspensionDistance;
        engine::GameObject& o = Child(world, root, name, top);
        o.SetLayer(BikeLayers::Bike);
        auto& w = o.AddComponent<engine::WheelCollider>();
        w.radius = Wheel.Radius;
        w.mass = Wheel.Mass;
        w.suspensionDistance = Wheel.SuspensionDistance;
        w.suspensionSpring.spring = Wheel.Spring;
        w.suspensionSpring.damper = Wheel.Damper;
        w.suspensionSpring.targetPosition = Wheel.TargetPosition;
        w.wheelDampingRate = Wheel.WheelDampingRate;
        w.forceAppPointDistance = Wheel.ForceAppPointDistance;
        w.forwardFriction = {Wheel.FwdExtremumSlip, Wheel.FwdExtremumValue, Wheel.FwdAsymptoteSlip,
                             Wheel.FwdAsymptoteValue, 1.0f};
        w.sidewaysFriction = {Wheel.SideExtremumSlip, Wheel.SideExtremumValue, Wheel.SideAsymptoteSlip,
                              Wheel.SideAsymptoteValue, 1.0f};
        return w;
    };
    engine::WheelCollider& front =
        wheel("FrontWheel", Models[static_cast<std::size_t>(activeUid)].FrontWheel);
    engine::WheelCollider& rear = wheel("RearWheel", Models[static_cast<std::size_t>(activeUid)].RearWheel);

    engine::GameObject& holder = Child(world, root, "BikeObjects");
    std::vector<BikeObject*> models;
    for (int uid = 0; uid < ModelCount; ++uid) {
        const BikeObjectDesc& d = Models[static_cast<std::size_t>(uid)];
        engine::GameObject& m = Child(world, holder, d.Name.c_str());
        auto& bo = m.AddComponent<BikeObject>();
        bo.HorizontalLean = d.HorizontalLean;
        bo.LeanSat = d.LeanSat;
        bo.curvLeanSpeed = d.curvLeanSpeed;
        bo.curvLeanFWAngle = d.curvLeanFWAngle;
        bo.clipEngineOn = d.clipEngineOn;
        bo.clipEngineOff = d.clipEngineOff;
        bo.clipSiftGear = d.clipSiftGear;
        bo.EffSkidSmokeRate = d.EffSkidSmokeRate;
        bo.EffTireSmokeRate = d.EffTireSmokeRate;
        const BikePartOrigins o = BikePartOrigins::Of(d);
        engine::GameObject& rider = Child(world, m, "Rider", o.rider);
        Child(world, rider, "Suit");
        Child(world, rider, "KOlah", o.helmet - o.rider);
        bo.HumanRider = &rider;
        bo.BodyRenderer = &Child(world, m, "Body", o.body);
        bo.FrontWheelRenderer = &Child(world, m, "FrontWheel", o.frontWheel);
        bo.RearWheelRenderer = &Child(world, m, "RearWheel", o.rearWheel);
        bo.FrontWheelTran = &bo.FrontWheelRenderer->transform();
        bo.RearWheelTran = &bo.RearWheelRenderer->transform();
        bo.FrontWheelInitPos = d.FrontWheel;
        bo.RearWheelInitPos = d.RearWheel;
        bo.COMTran = &Child(world, m, "COM", d.COM).transform();
        bo.Muffler = &Child(world, m, "Muffler", o.muffler).transform();
        bo.ExhaustPos = &Child(world, m, "Exhaust", d.Exhaust).transform();
        bo.SwingArm = &Child(world, m, "SwingArm", glm::vec3(0.0f, 0.4f, d.RearWheel.z * 0.5f)).transform();
        bo.BrakeLightOff = &Child(world, m, "BrakeLightOff", o.brakeLight);
        bo.BrakeLightON = &Child(world, m, "BrakeLightON", o.brakeLight);
        bo.BrakeLightON->SetActive(false);
        bo.GarageLights = &Child(world, m, "GarageLights");
        bo.GarageBrakeLight = &Child(world, *bo.GarageLights, "GarageBrakeLight");
        bo.GarageLights->SetActive(false);
        m.SetActive(uid == activeUid);
        models.push_back(&bo);
    }

    engine::GameObject& camNear = Child(world, root, "CamNear", CamNear);
    engine::GameObject& camFar = Child(world, root, "CamFar", CamFar);
    engine::GameObject& camStick = Child(world, root, "CamStick", CamStick);
    engine::GameObject& camFinish = Child(world, root, "CamFinish", CamFinish);
    {
        // The finish camera stands ahead of the bike and looks back at the rider (the follow
        // camera moves the anchor across to just beside the centre line).
        const glm::vec3 from(0.0f, CamFinish.y, CamFinish.z);
        const glm::vec3 forward = glm::normalize(glm::vec3(0.0f, 0.9f, 0.0f) - from);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
        camFinish.transform().SetLocalRotation(
            glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward))));
    }
    engine::GameObject& gunshot =
        Child(world, root, "ExGunshot", Models[static_cast<std::size_t>(activeUid)].Exhaust);
    gunshot.AddComponent<DisableLater>();
    gunshot.SetActive(false);
    engine::GameObject& shadow = Child(world, root, "Shadow");
    engine::GameObject& topCamera = Child(world, root, "TopCamera", glm::vec3(0.0f, 25.0f, 0.0f));
    topCamera.SetActive(false);

    auto& bike = root.AddComponent<Bike>();
    bike.lyrBikes = BikeLayers::BikesMask;
    bike.AIMode = AI_MODE::AI;
    bike.transBikeObjects = &holder.transform();
    bike.BikeObjects = models;
    bike.CamNearOffset = &camNear.transform();
    bike.CamFarOffset = &camFar.transform();
    bike.CamStickOffset = &camStick.transform();
    bike.CamFinishOffset = &camFinish.transform();

    auto& ctl = root.AddComponent<BikeController>();
    ctl.SpeedScale = SpeedScale;
    ctl.curvInputMotor = curvInputMotor;
    ctl.curvGearTorque = curvGearTorque;
    ctl.curvSteer = curvSteer;
    ctl.ArtNAcc = ArtNAcc;
    ctl.ClutchFriction = ClutchFriction;
    ctl.DirtTimeMltplr = DirtTimeMltplr;
    ctl.GearCount = GearCount;
    ctl.GarageColliderSize = GarageColliderSize;
    ctl.RaceColliderSize = RaceColliderSize;
    ctl.FrontWheelCollider = &front;
    ctl.RearWheelCollider = &rear;
    ctl.COM = &com.transform();
    ctl.TopCamera = &topCamera;
    ctl.Shadow = &shadow.transform();
    ctl.EffExGunshot = &gunshot;
    ctl.SuitTextures = {"Suit 0", "Suit 1", "Suit 2", "Suit 3"};
    ctl.HelmetTextures = {"Helmet 0", "Helmet 1", "Helmet 2", "Helmet 3"};

    auto& garage = root.AddComponent<BikeGarage>();
    garage.curvBrakeLight = PiecewiseLinear({{-1.0f, 0.0f}, {0.3f, 0.0f}, {1.0f, 1.0f}});
    garage.SetEnabled(false);
    // The components found their neighbours in Awake before these were filled in.
    bike.BikeControl = &ctl;
    bike.MyBikeGarage = &garage;
    ctl.MyBike = &bike;
    return root;
}
