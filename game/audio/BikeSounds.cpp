/*
 * Turns a bike controller's sound state into playback on audio sources. Start and LateUpdate look
 * the state up through FindLook and pass it to Mirror, which hands each of the six sounds to
 * MirrorOne with its own slot. A slot remembers the source, the clip name and the play count last
 * applied, and comparing these with the new state decides whether to start, restart or stop.
 */
#include "game/audio/BikeSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/audio/GameClips.h"
#include "game/ride/Bike.h"
#include "game/ride/BikeController.h"
#include "game/ride/BikeLook.h"

// The slots stay empty in a copy, so it makes its own sources instead of driving those of the
// other bike.
BikeSounds::BikeSounds(const BikeSounds& other) : ComponentT<BikeSounds>(other) {}

const BikeLook* BikeSounds::FindLook() const {
    const Bike* bike = GetComponent<Bike>();
    const BikeController* controller =
        bike && bike->BikeControl ? bike->BikeControl : GetComponent<BikeController>();
    return controller ? &controller->Look : nullptr;
}

void BikeSounds::Start() {
    if (const BikeLook* look = FindLook())
        Mirror(*look);
}

void BikeSounds::LateUpdate() {
    if (const BikeLook* look = FindLook())
        Mirror(*look);
}

// The slots keep their play counts, so after re-enabling, a loop still marked as playing starts
// again, while a one-shot already played does not.
void BikeSounds::OnDisable() {
    for (Slot& slot : m_slots)
        if (slot.source)
            slot.source->Stop();
}

void BikeSounds::Mirror(const BikeLook& look) {
    MirrorOne(m_slots[0], look.audSkid, "audSkid");
    MirrorOne(m_slots[1], look.audDirt, "audDirt");
    MirrorOne(m_slots[2], look.audEngineOn, "audEngineOn");
    MirrorOne(m_slots[3], look.audEngineOff, "audEngineOff");
    MirrorOne(m_slots[4], look.audChangeGear, "audChangeGear");
    MirrorOne(m_slots[5], look.audImpact, "audImpact");
}

void BikeSounds::MirrorOne(Slot& slot, const BikeSound& sound, const char* objectName) {
    if (!sound.exists || sound.clip.empty())
        return;
    if (!slot.source) {
        // One child object per sound, at the bike: the sources move with it.
        engine::GameObject& o = world().CreateObject(objectName, &gameObject());
        slot.source = &o.AddComponent<engine::AudioSource>();
        slot.source->playOnAwake = false;
        slot.source->spatialBlend = 1.0f;
        slot.source->rolloffMode = engine::AudioRolloffMode::Linear;
        slot.playCount = 0;
    }
    engine::AudioSource& src = *slot.source;
    // A new slot holds count 0, so a sound arriving with count 1 restarts; while the count stays
    // 1, later frames leave it alone.
    bool restart = sound.playCount != slot.playCount;
    if (sound.clip != slot.clip) {
        slot.clip = sound.clip;
        src.clip = GameClip(sound.clip);
        restart = restart || sound.playing;
    }
    src.volume = sound.volume;
    src.pitch = sound.pitch;
    src.loop = sound.loop;
    src.minDistance = sound.minDistance;
    src.maxDistance = sound.maxDistance;
    src.dopplerLevel = 0.0f;
    slot.playCount = sound.playCount;

    if (sound.loop) {
        if (!sound.playing && src.isPlaying())
            src.Stop();
        else if (sound.playing && (restart || !src.isPlaying()))
            src.Play();
    } else if (restart && sound.playing) {
        // One-shots ring out: the controller's own timer of the clip ends its `playing`,
        // which is no reason to cut the sound.
        src.Play();
    }
}

BikeSounds& AttachBikeSounds(Bike& bike) {
    if (BikeSounds* existing = bike.GetComponent<BikeSounds>())
        return *existing;
    // Reached only when the object has none yet: a second component would play the same sounds
    // twice.
    return bike.gameObject().AddComponent<BikeSounds>();
}
