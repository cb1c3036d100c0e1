// Layer numbers (0..31) and tags of the baked track's objects. The road is on its own layer
// so that wheel rays and the radar can tell tarmac from the rest.
#pragma once

namespace TrackLayers {
inline constexpr int Road = 8;     // tarmac, tag "Road"
inline constexpr int Ground = 9;   // verges and run-off, tags "Verge" / "RunOff"
inline constexpr int Barrier = 10; // walls, tag "Barrier"
inline constexpr int Trigger = 11; // checkpoint triggers
} // namespace TrackLayers
