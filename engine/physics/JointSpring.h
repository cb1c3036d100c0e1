// Spring-damper settings of a wheel's suspension (WheelCollider::suspensionSpring).
#pragma once

namespace engine {

struct JointSpring {
    float spring = 35000.0f; // N/m: force per metre of compression away from the target
    float damper = 4500.0f;  // N·s/m: force per m/s of compression rate
    // Rest point as a fraction of the suspension distance: 0 fully extended, 1 fully
    // compressed. Under the static load the suspension settles here (see WheelCollider).
    float targetPosition = 0.5f;
};

} // namespace engine
