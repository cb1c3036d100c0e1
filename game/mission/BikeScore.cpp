#include "game/mission/BikeScore.h"

#include <cmath>

int BikeScore::Compute(int nextIndex, int waypointCount, int lapNo, int checkpointNo, float distanceToNext) {
    const int lap = lapNo + ((nextIndex == 0 && checkpointNo != 0) ? 1 : 0);
    const double progress =
        (static_cast<double>(nextIndex) + static_cast<double>(waypointCount - 1) * lap) * 500.0 -
        distanceToNext;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::nearbyint(progress));
}
