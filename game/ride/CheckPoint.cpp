/*
 * Turns trigger entries into lap progress: a collider whose object carries a Bike goes through the
 * lap rule, which edits that bike's counters in place.
 */
#include "game/ride/CheckPoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/CloneMap.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeRace.h"
#include "game/tracks/PathAI.h"

bool CheckPoint::PassCheckpoint(int index, int checkpointCount, int& lapNo, int& checkpointNo) {
    if (index == checkpointNo + 1)
        checkpointNo = index;
    // With 4 checkpoints and checkpointNo 3, index 0 matches, since 3 - 4 + 1 = 0; at checkpointNo
    // 1 the target is -2, so crossing the line early completes nothing.
    if (index == checkpointNo - checkpointCount + 1) {
        ++lapNo;
        checkpointNo = 0;
        return true;
    }
    return false;
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (Bike* bike = other.gameObject().GetComponent<Bike>())
        OnBikeEnter(*bike);
}

void CheckPoint::OnBikeEnter(Bike& bike) {
    const PathAI* path = PathAI::Me ? PathAI::Me : Path;
    const int count = path ? static_cast<int>(path->CheckPoints.size()) : 1;
    if (!PassCheckpoint(Index, count, bike.LapNo, bike.CheckpointNo))
        return;
    BikeRace::LapCompleted(bike);
}

void CheckPoint::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Path);
}
