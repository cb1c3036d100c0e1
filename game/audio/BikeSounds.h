// Plays a bike's sounds. The bike's controller keeps them as plain state (BikeLook: clip
// names, volumes, pitches, play counts); this component owns one AudioSource per sound on
// a child object of the bike and mirrors that state every frame: volume and pitch follow,
// a change of play count starts the clip from its beginning, and a stopped sound stops.
#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <string>

class Bike;
struct BikeLook;
struct BikeSound;
namespace engine {
class AudioSource;
}

class BikeSounds : public engine::ComponentT<BikeSounds> {
public:
    // The sounds of BikeLook in this order: skid, dirt, engine on, engine off, gear, impact.
    static constexpr int SoundCount = 6;

    // The source playing BikeLook sound `index`, nullptr until the controller created it.
    engine::AudioSource* Source(int index) const { return m_slots[static_cast<std::size_t>(index)].source; }

    BikeSounds() = default;
    BikeSounds(const BikeSounds& other);

    // Brings the sources in line with `look` now (Update does this every frame).
    void Mirror(const BikeLook& look);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Slot {
        engine::AudioSource* source = nullptr;
        std::string clip;
        int playCount = 0;
    };
    void MirrorOne(Slot& slot, const BikeSound& sound, const char* objectName);
    const BikeLook* FindLook() const;

    std::array<Slot, SoundCount> m_slots{};
};

// Adds BikeSounds to the bike's object (once) and returns it.
BikeSounds& AttachBikeSounds(Bike& bike);
