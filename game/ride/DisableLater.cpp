/*
 * Counts the timer down by frame time, then deactivates the owning object.
 */
#include "game/ride/DisableLater.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void DisableLater::Update() {
    timer -= engine::Time::deltaTime();
    if (timer < 0.0f)
        gameObject().SetActive(false);
}
