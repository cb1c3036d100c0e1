// A lap checkpoint of the race track: a trigger box across the road, child of the track
// path. A bike completes a lap when it has passed the checkpoints in order (1, 2, ...) and
// comes back to the first one (Index 0, the start/finish line). The checkpoints themselves
// are stateless; the progress lives in each bike (LapNo, CheckpointNo), and a completed lap
// goes to the race through BikeRace.
#pragma once

#include "engine/scene/Component.h"

#include <string>

class Bike;
class PathAI;

class CheckPoint : public engine::ComponentT<CheckPoint> {
public:
    PathAI* Path = nullptr;     // the parent track path
    std::string CheckpointMesh; // editor marker mesh (name only)
    int Index = 0;              // place in the lap, 0-based; 0 is the start/finish line

    // The lap rule on a bike's progress for an entry into checkpoint `index` of
    // `checkpointCount`: a checkpoint counts only right after the previous one; the start
    // checkpoint right after the last one completes the lap (lapNo + 1, checkpointNo 0).
    // Returns whether a lap was completed. With a single checkpoint every entry completes a lap.
    static bool PassCheckpoint(int index, int checkpointCount, int& lapNo, int& checkpointNo);

    // A bike entered the trigger: the lap rule; a completed lap is passed to the race.
    void OnBikeEnter(Bike& bike);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // A collider entered the trigger; only bikes count.
    void OnTriggerEnter(engine::Collider& other) override;
};
