// A tyre's force as a function of its slip (WheelCollider::forwardFriction and
// sidewaysFriction). Values are factors of the wheel load: the tyre force in newtons is
// Evaluate(slip) × the suspension force.
//
// Shape for slip s >= 0 (odd for s < 0: Evaluate(-s) = -Evaluate(s)):
//   0 <= s <= extremumSlip:            a parabola from (0, 0) to (extremumSlip, extremumValue)
//                                      with zero slope at the extremum; the slope at 0 is
//                                      2·extremumValue / extremumSlip
//   extremumSlip < s < asymptoteSlip:  a smoothstep (cubic, zero slope at both ends) from the
//                                      extremum to (asymptoteSlip, asymptoteValue)
//   s >= asymptoteSlip:                flat at asymptoteValue
// All values are multiplied by `stiffness`.
#pragma once

namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Force factor at `slip` (stiffness included), signed like the slip.
    float Evaluate(float slip) const;
    // The largest value the curve reaches (stiffness included), >= 0.
    float Peak() const;

    // Common defaults for the rolling and the sideways direction.
    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

} // namespace engine
