// An empty marker: a named reference point of a race scene that other components read the
// pose of (the radar's two reference points, the intro camera's anchor). No behaviour.
#pragma once

#include "engine/scene/Component.h"

class RefPoint : public engine::ComponentT<RefPoint> {};
