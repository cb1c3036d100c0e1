/*
 * Checks the transform hierarchy: how local and world values are converted, what reparenting
 * preserves, and how children are found. Expected vectors are worked out by hand for quarter
 * turns, where axes map onto axes, and compared within a small tolerance. The world is left-handed
 * with +Z forward and +Y up, and a parent applies its scale, then its rotation, then its position.
 * Conversions are tested both ways, so an error in one direction cannot hide.
 */
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "tests/engine/scene/Probe.h"

using namespace testing_scene;
using engine::GameObject;
using engine::Transform;

namespace {

const glm::quat kYaw90 = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
const glm::quat kPitch90 = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));

// Compares each component separately, so a failure names the axis, and leaves room for rounding in
// the quarter turns.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectSameRotation(const glm::quat& a, const glm::quat& b, const char* what) {
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << what;
}

struct ChainCase {
    const char* name;
    glm::vec3 parentPos;
    // Written with w first, so {1, 0, 0, 0} in the table is no rotation.
    glm::quat parentRot;
    glm::vec3 parentScale;
    glm::vec3 childLocal;
    glm::vec3 expectedWorld;
};

// The last row fixes the order of operations. Local (1, 0, 1) scaled by (2, 1, 3) is (2, 0, 3),
// and the yaw turns that into (3, 0, -2). Rotating first would give (2, 0, -3) instead.
TEST_F(WorldFixture, ChildWorldPositionComposesParentScaleRotationAndPosition) {
    // Yaw +90 about +Y turns +X into -Z and +Z into +X (left-handed, +Z forward).
    const ChainCase cases[] = {
        {"translate", {1, 2, 3}, {1, 0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"scale", {0, 0, 0}, {1, 0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {"yaw", {0, 0, 0}, kYaw90, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"all", {1, 2, 3}, kYaw90, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
        {"non-uniform scale then yaw", {0, 0, 0}, kYaw90, {2, 1, 3}, {1, 0, 1}, {3, 0, -2}},
    };
    for (const ChainCase& c : cases) {
        GameObject& parent = Make("p");
        GameObject& child = Make("c", &parent);
        // The parent is changed after the child was attached, so the child's world position has to
        // follow later changes.
        parent.transform().SetLocalPosition(c.parentPos);
        parent.transform().SetLocalRotation(c.parentRot);
        parent.transform().SetLocalScale(c.parentScale);
        child.transform().SetLocalPosition(c.childLocal);
        ExpectNear(child.transform().position(), c.expectedWorld, c.name);
        ExpectNear(parent.transform().TransformPoint(c.childLocal), c.expectedWorld, c.name);
        ExpectNear(parent.transform().InverseTransformPoint(c.expectedWorld), c.childLocal, c.name);
        // Setting the world position writes the local one back.
        child.transform().SetLocalPosition({0, 0, 0});
        // The local position was reset to zero just before, so the expected value can only come
        // from this call.
        child.transform().SetPosition(c.expectedWorld);
        ExpectNear(child.transform().localPosition(), c.childLocal, c.name);
    }
}

TEST_F(WorldFixture, AxesFollowTheLeftHandedConvention) {
    Transform& t = Make("t").transform();
    ExpectNear(t.forward(), {0, 0, 1}, "forward");
    ExpectNear(t.right(), {1, 0, 0}, "right");
    ExpectNear(t.up(), {0, 1, 0}, "up");
    // (0, 1, 0) x (0, 0, 1) = (1, 0, 0), so this cross product gives right only in this order;
    // swapping the operands would give left.
    ExpectNear(glm::cross(t.up(), t.forward()), t.right(), "right = up x forward");
    t.SetRotation(kYaw90); // a right turn seen from above
    ExpectNear(t.forward(), {1, 0, 0}, "yawed forward");
    ExpectNear(t.right(), {0, 0, -1}, "yawed right");
    t.SetRotation(kPitch90); // nose down
    ExpectNear(t.forward(), {0, -1, 0}, "pitched forward");
}

TEST_F(WorldFixture, DirectionsIgnoreScaleAndPosition) {
    Transform& t = Make("t").transform();
    t.SetLocalPosition({5, 5, 5});
    t.SetLocalScale({3, 3, 3});
    t.SetLocalRotation(kYaw90);
    // As a point, the same input would land at (8, 5, 5). A direction is only rotated and keeps
    // its length.
    ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0}, "to world");
    ExpectNear(t.InverseTransformDirection({1, 0, 0}), {0, 0, 1}, "to local");
}

TEST_F(WorldFixture, SetParentKeepsWorldValuesOrLocalValues) {
    GameObject& parent = Make("p");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(kYaw90);
    // The scale is uniform so that a rotated child can keep its world scale exactly; an uneven one
    // would shear it.
    parent.transform().SetLocalScale({2, 2, 2});
    for (bool stays : {true, false}) {
        GameObject& child = Make("c");
        child.transform().SetLocalPosition({1, 2, 3});
        child.transform().SetLocalRotation(kPitch90);
        child.transform().SetLocalScale({4, 4, 4});
        child.transform().SetParent(&parent.transform(), stays);
        if (stays) {
            ExpectNear(child.transform().position(), {1, 2, 3}, "world position kept");
            ExpectSameRotation(child.transform().rotation(), kPitch90, "world rotation kept");
            ExpectNear(child.transform().lossyScale(), {4, 4, 4}, "world scale kept");
            // World scale 4 under a parent of scale 2 leaves a local scale of 4 / 2 = 2.
            ExpectNear(child.transform().localScale(), {2, 2, 2}, "local scale adapted");
        } else {
            ExpectNear(child.transform().localPosition(), {1, 2, 3}, "local position kept");
            // Scaling (1, 2, 3) by 2 gives (2, 4, 6), the yaw turns it into (6, 4, -2), and the
            // parent adds 10 to x.
            ExpectNear(child.transform().position(), {10 + 6, 4, -2}, "moved with the parent");
        }
        // Back to a root with world values kept.
        const glm::vec3 before = child.transform().position();
        // Without the second argument the world values are kept.
        child.transform().SetParent(nullptr);
        ExpectNear(child.transform().position(), before, "root again");
        EXPECT_EQ(child.transform().parent(), nullptr);
    }
}

TEST_F(WorldFixture, HierarchyQueriesAndCycles) {
    GameObject& a = Make("a");
    GameObject& b = Make("b", &a);
    GameObject& c = Make("c", &b);
    GameObject& b2 = Make("b2", &a);
    EXPECT_EQ(a.transform().childCount(), 2u);
    EXPECT_EQ(b2.transform().GetSiblingIndex(), 1u);
    EXPECT_EQ(&a.transform().GetChild(0), &b.transform());
    EXPECT_THROW(a.transform().GetChild(2), std::out_of_range);
    EXPECT_EQ(&c.transform().root(), &a.transform());
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
    EXPECT_FALSE(a.transform().IsChildOf(c.transform()));

    struct FindCase {
        const char* path;
        GameObject* expected;
    };
    // Paths start at the direct children of the transform, so c is found only as b/c, not by its
    // bare name.
    const FindCase finds[] = {{"b", &b},      {"b/c", &c},      {"b2", &b2},
                              {"c", nullptr}, {"b/x", nullptr}, {"", nullptr}};
    for (const FindCase& f : finds) {
        Transform* found = a.transform().Find(f.path);
        EXPECT_EQ(found ? &found->gameObject() : nullptr, f.expected) << f.path;
    }
    // Hanging an object below its own descendant, or below itself, would close a loop that a walk
    // up to the root never leaves. The refused calls must leave it without a parent.
    EXPECT_THROW(a.transform().SetParent(&c.transform()), std::invalid_argument);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(WorldFixture, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make("cam").transform();
    t.SetPosition({1, 1, 1});
    // The last target is straight above, where forward is parallel to the up axis and up alone
    // cannot settle the roll.
    const glm::vec3 targets[] = {{1, 1, 5}, {4, 1, 1}, {-3, 2, -2}, {1, 9, 1}};
    for (const glm::vec3& target : targets) {
        t.LookAt(target);
        ExpectNear(t.forward(), glm::normalize(target - glm::vec3(1, 1, 1)), "forward at target");
    }
    // The target is level with the camera, so up must be exactly +Y again, even right after the
    // vertical look.
    t.LookAt({5, 1, 1});
    ExpectNear(t.up(), {0, 1, 0}, "upright");
}

} // namespace
