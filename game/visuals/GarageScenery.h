// The garage scene "Main Base" around the display bike: the turning display stand, the
// floor, the back wall, the ceiling lights and slow dust in the light beams, plus the sun,
// ambient light and background of the room. Plain CPU meshes until their first draw.
#pragma once

namespace engine {
class World;
}

// Creates the objects under one root "GarageScenery" (the stand's top at y = 0.25 m, centred
// on the origin; the display bike stands on it) and sets RenderSettings for the room.
void BuildGarageScenery(engine::World& world);
