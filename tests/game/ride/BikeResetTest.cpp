// Building and resetting bikes: race and garage set-up, and copies of the sample bike
// (the race grid) pointing at their own parts.
#include "RideFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeGarage.h"
#include "game/ride/BikeObject.h"
#include "game/ride/BikeTemplate.h"

#include <gtest/gtest.h>

#include <cmath>

// The same bike is reset for a race and for the garage, and the checks come in opposite pairs:
// rider, Bike and BikeController on for the race, lights and BikeGarage on for the garage.
TEST(BikeReset, RaceAndGarageModes) {
    struct Case {
        bool garage;
        engine::RigidbodyConstraints constraints;
    };
    // Z is the forward axis, so a race bike is kept from rolling over but can pitch and turn; in
    // the garage no rotation is left.
    for (const Case& c : {Case{false, engine::RigidbodyConstraints::FreezeRotationZ},
                          Case{true, engine::RigidbodyConstraints::FreezeRotation}}) {
        SCOPED_TRACE(c.garage);
        RideFixture f;
        engine::GameObject& o = BikeTemplate::Default().Build(f.world, 0);
        Bike& bike = *o.GetComponent<Bike>();
        // Must precede the reset, which picks the person's or the computer's difficulty and tyre
        // grip from it.
        bike.AIMode = AI_MODE::Player;
        // Race mode passes 0.9 on purpose: DesDifficulty must still come out as 1 for a person.
        bike.ResetFromDatabase(f.client, c.garage, true, 4, c.garage ? 0.0f : 0.9f);
        BikeController& ctl = *bike.BikeControl;
        // Only the chosen model is shown; the rider and the garage lights by mode.
        for (int uid = 0; uid < BikeTemplate::ModelCount; ++uid)
            EXPECT_EQ(bike.BikeObjects[uid]->gameObject().activeSelf(), uid == 4);
        EXPECT_EQ(bike.MyBikeObject, bike.BikeObjects[4]);
        EXPECT_EQ(bike.MyBikeObject->HumanRider->activeSelf(), !c.garage);
        EXPECT_EQ(bike.MyBikeObject->GarageLights->activeSelf(), c.garage);
        EXPECT_FALSE(bike.MyBikeObject->BrakeLightON->activeSelf());
        EXPECT_EQ(bike.enabled(), !c.garage);
        EXPECT_EQ(ctl.enabled(), !c.garage);
        EXPECT_EQ(bike.MyBikeGarage->enabled(), c.garage);
        EXPECT_EQ(ctl.MyRigidBody->constraints(), c.constraints);
        EXPECT_EQ(ctl.MyBoxCollider->size(), c.garage ? ctl.GarageColliderSize : ctl.RaceColliderSize);
        // The centre of mass follows the model.
        EXPECT_NEAR(glm::length(ctl.MyRigidBody->centerOfMass() - BikeTemplate::Default().Models[4].COM),
                    0.0f, 1e-4f);
        if (!c.garage) {
            // A person rides at difficulty 1; the record is the profile's level 0 of the bike.
            EXPECT_FLOAT_EQ(ctl.DesDifficulty, 1.0f);
            EXPECT_FLOAT_EQ(ctl.MyBikeIGDB.MaxSpeed, 300.0f);
            EXPECT_FLOAT_EQ(ctl.FrontWheelCollider->forwardFriction.stiffness,
                            ctl.MyBikeIGDB.Ply_ForwardStiffness);
            EXPECT_FLOAT_EQ(ctl.RearWheelCollider->sidewaysFriction.stiffness,
                            ctl.MyBikeIGDB.Ply_SideStiffness);
            EXPECT_TRUE(ctl.Look.audEngineOn.playing);
            EXPECT_FALSE(ctl.Look.audChangeGear.playing);
        }
    }
}

TEST(BikeReset, ComputerBikeTakesItsLevelDifficultyAndGrip) {
    RideFixture f;
    Bike& bike = f.AddBike(9, AI_MODE::AI, glm::vec3(0.0f), 0.0f, 3, 0.8f);
    BikeController& ctl = *bike.BikeControl;
    EXPECT_FLOAT_EQ(ctl.DesDifficulty, 0.8f);
    // The reset sets the goal to 0.8 but starts Difficulty at 1, from where it eases down.
    EXPECT_FLOAT_EQ(ctl.Difficulty, 1.0f);
    EXPECT_FLOAT_EQ(ctl.MinSteeringAngle, ctl.MaxSteeringAngle);
    EXPECT_FLOAT_EQ(ctl.FrontWheelCollider->forwardFriction.stiffness, ctl.MyBikeIGDB.AI_ForwardStiffness);
    EXPECT_FLOAT_EQ(ctl.SkidMarkSideFric, ctl.MyBikeIGDB.AI_SkidSide);
    // Difficulty moves towards its goal with a 20 s time constant.
    f.Run(20.0f);
    // After one time constant exp(-1) = 0.368 of the gap is left: 0.8 + 0.2 × 0.368 = 0.874.
    EXPECT_NEAR(ctl.Difficulty, 0.8f + 0.2f * std::exp(-1.0f), 0.01f);
}

TEST(BikeReset, CopiesOfTheSampleBikeUseTheirOwnParts) {
    RideFixture f;
    f.AddFlat(-50.0f, 50.0f, 20.0f);
    engine::GameObject& sample = BikeTemplate::Default().Build(f.world, 0);
    // The sample is a pattern and takes no part in the simulation, so it is switched off; each
    // copy is switched on again before its reset.
    sample.SetActive(false);
    std::vector<Bike*> grid;
    for (int i = 0; i < 2; ++i) {
        // The copies stand 3 m apart and side by side so that they do not touch when one drives
        // off.
        engine::GameObject& copy =
            f.world.Instantiate(sample, glm::vec3(3.0f * i, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(true);
        Bike& b = *copy.GetComponent<Bike>();
        b.AIMode = AI_MODE::Player;
        b.ResetFromDatabase(f.client, false, true, 3, 1.0f);
        grid.push_back(&b);
    }
    // A pointer copied as it stands would still lead into the sample. The references checked here,
    // from controller and wheel to centre of mass and model, must lie under the copy's own
    // transform.
    for (Bike* b : grid) {
        BikeController& c = *b->BikeControl;
        EXPECT_EQ(&c.gameObject(), &b->gameObject());
        EXPECT_EQ(c.MyBike, b);
        EXPECT_TRUE(c.FrontWheelCollider->transform().IsChildOf(b->transform()));
        EXPECT_TRUE(c.COM->IsChildOf(b->transform()));
        EXPECT_TRUE(b->transBikeObjects->IsChildOf(b->transform()));
        EXPECT_TRUE(b->MyBikeObject->transform().IsChildOf(b->transform()));
    }
    // Each drives off on its own.
    grid[0]->BikeAxisVert = 1.0f;
    // Commanding just the first bike brings out any sharing: if both copies used one controller or
    // body, the second would move as well.
    f.Run(2.0f);
    EXPECT_GT(RideFixture::Speed(*grid[0]), 20.0f);
    EXPECT_LT(std::fabs(RideFixture::Speed(*grid[1])), 1.0f);
}
