#include "game/audio/AudioManager.h"
