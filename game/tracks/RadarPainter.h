// Paints the radar picture of a baked track: the tarmac in light grey with a dark outline
// on a transparent background, the start/finish line in red, the whole track fitted into a
// square with a margin. The picture's reference points map world X/Z to pixels.
#pragma once

#include "game/tracks/BakedTrack.h"

RadarMap PaintRadarMap(const BakedTrack& track, int size = 256);
