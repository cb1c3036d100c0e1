/*
 * Checks that a world can copy a whole object tree, find objects by name, path or component type,
 * and refuse bad layers. Small components act as the copied material, while probes write their
 * lifecycle calls into the fixture's trace. A test builds its tree first, empties the trace where
 * only later calls matter, and then compares the copy with the original. Copying must yield
 * separate state, redirect pointers inside the tree and, when it fails, leave the world as it was.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "tests/engine/scene/Probe.h"

using namespace testing_scene;
using engine::GameObject;

namespace {

// Plain copyable state plus a pointer into its own tree.
class Wheel : public engine::ComponentT<Wheel> {
public:
    float spin = 0.0f;
};

class Bike : public engine::ComponentT<Bike> {
public:
    int gear = 1;
    std::vector<int> laps{1, 2};
    Wheel* front = nullptr;
    GameObject* outside = nullptr; // outside the copied tree: stays as it is
    void RemapReferences(const engine::CloneMap& map) override {
        // A plain member copy would leave this pointer on the original's Wheel. Remapping moves it
        // to the Wheel of the new tree, which the first test checks by address.
        map.Remap(front);
        map.Remap(outside);
    }
};

// Its deleted copy constructor makes any object tree that holds it impossible to instantiate. The
// default constructor has to be spelled out because declaring a copy constructor suppresses the
// implicit one.
class Unique : public engine::ComponentT<Unique> {
public:
    Unique() = default;
    Unique(const Unique&) = delete;
};

TEST_F(WorldFixture, InstantiateCopiesTheTreeWithIndependentState) {
    GameObject& other = Make("other");
    GameObject& bikeObj = Make("bike");
    bikeObj.SetTag("Player");
    bikeObj.SetLayer(8);
    bikeObj.transform().SetLocalPosition({1, 0, 0});
    GameObject& wheelObj = Make("wheel", &bikeObj);
    GameObject& hidden = Make("hidden", &bikeObj);
    hidden.SetActive(false);
    Bike& bike = bikeObj.AddComponent<Bike>();
    bike.front = &wheelObj.AddComponent<Wheel>();
    bike.outside = &other;
    AddProbe(wheelObj, "W", false);
    AddProbe(hidden, "H", false);
    // Drops the W.Awake and W.OnEnable of the original. The copied probe keeps the same label and
    // trace, so the two could not be told apart later.
    Take();

    GameObject& copy = world.Instantiate(bikeObj);
    EXPECT_EQ(copy.name(), "bike(Clone)");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 0, 0));
    ASSERT_EQ(copy.transform().childCount(), 2u);
    GameObject& wheelCopy = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(wheelCopy.name(), "wheel");
    EXPECT_FALSE(copy.transform().GetChild(1).gameObject().activeSelf());
    // Only the active part of the copy came alive.
    EXPECT_EQ(Take(), (Trace{"W.Awake", "W.OnEnable"}));

    Bike* bikeCopy = copy.GetComponent<Bike>();
    ASSERT_NE(bikeCopy, nullptr);
    EXPECT_EQ(bikeCopy->front, wheelCopy.GetComponent<Wheel>());
    EXPECT_EQ(bikeCopy->outside, &other);
    // Each kind of state is changed in the copy only: a number, a vector and a component on the
    // child. The original must still show gear 1, two laps and spin 0.
    bikeCopy->gear = 5;
    bikeCopy->laps.push_back(3);
    bikeCopy->front->spin = 9.0f;
    EXPECT_EQ(bike.gear, 1);
    EXPECT_EQ(bike.laps.size(), 2u);
    EXPECT_EQ(bike.front->spin, 0.0f);
}

TEST_F(WorldFixture, InstantiateAtPositionUnderParent) {
    GameObject& parent = Make("parent");
    parent.transform().SetPosition({0, 10, 0});
    GameObject& original = Make("o");
    const glm::quat rot = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    // The given position is a world position. Under a parent at height 10 the copy's local height
    // becomes 4 - 10 = -6.
    GameObject& copy = world.Instantiate(original, {3, 4, 5}, rot, &parent);
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NEAR(glm::distance(copy.transform().position(), glm::vec3(3, 4, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), rot)), 1.0f, 1e-5f);
}

TEST_F(WorldFixture, RefusedCopyLeavesNothingBehind) {
    GameObject& original = Make("o");
    // The component sits on the child, so a refusal must also leave no copy of the root behind.
    Make("child", &original).AddComponent<Unique>();
    const std::size_t before = world.objectCount();
    try {
        world.Instantiate(original);
        FAIL() << "a non-copyable component was copied";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Unique cannot be copied"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(world.FindObjectsOfType<Unique>().size(), 1u);
    runner.RunFrame(); // nothing dangling in the passes
}

TEST_F(WorldFixture, FindAndFindObjectsOfType) {
    GameObject& root = Make("Root");
    GameObject& mid = Make("Mid", &root);
    GameObject& leaf = Make("Leaf", &mid);
    GameObject& off = Make("Off", &root);
    off.SetActive(false);
    leaf.AddComponent<Wheel>();
    off.AddComponent<Wheel>();

    struct FindCase {
        const char* query;
        GameObject* expected;
    };
    // A bare name matches at any depth, but a path starts at a root object, so Mid/Leaf finds
    // nothing. Inactive objects are not found either way.
    const FindCase cases[] = {{"Root", &root},  {"Leaf", &leaf},       {"Root/Mid/Leaf", &leaf},
                              {"Off", nullptr}, {"Root/Off", nullptr}, {"Mid/Leaf", nullptr}};
    for (const FindCase& c : cases)
        EXPECT_EQ(world.Find(c.query), c.expected) << c.query;

    EXPECT_EQ(world.FindObjectsOfType<Wheel>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Wheel>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Wheel>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Wheel>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Wheel>(), leaf.GetComponent<Wheel>());
    // The search includes the object itself, yet skips its Wheel because the object is inactive.
    EXPECT_EQ(off.GetComponentInChildren<Wheel>(), nullptr);
    EXPECT_EQ(off.GetComponentInChildren<Wheel>(true), off.GetComponent<Wheel>());
    EXPECT_EQ(leaf.GetComponentInParent<Wheel>(), leaf.GetComponent<Wheel>());
    EXPECT_EQ(mid.GetComponentInParent<Wheel>(), nullptr);

    // Lookups must miss the object as soon as destruction is requested, without a frame in
    // between. The other Wheel is on an inactive object, so the default search comes back empty.
    world.Destroy(&leaf);
    EXPECT_EQ(world.Find("Leaf"), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Wheel>().empty());
}

TEST_F(WorldFixture, LayerOutsideRangeIsRefused) {
    GameObject& go = Make("o");
    // These are the nearest values outside the valid range of 0 to 31.
    for (int bad : {-1, 32})
        EXPECT_THROW(go.SetLayer(bad), std::out_of_range) << bad;
    go.SetLayer(31);
    EXPECT_EQ(go.layer(), 31);
}

} // namespace
