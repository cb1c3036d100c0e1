// The start events: on the first arrival in the garage the server's event
// list is filtered against the player's situation, each accepted event's
// picture is fetched (from the device cache or the server), and once every
// picture is there the start popup opens with the first event.
#pragma once

#include "engine/scene/Component.h"
#include "game/events/GameEvent.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class EventManager : public engine::ComponentT<EventManager> {
public:
    static inline EventManager* Me = nullptr;

    std::vector<GameEvent> ActiveGameEvents; // in file order
    int LoadTextures = 0;                    // pictures loaded
    int AllTextures = 0;                     // pictures expected

    // The start popup shows this event (installed by the menus).
    static inline std::function<void(const GameEvent&)> ShowEvent;

    // Event rows ("," separated, trimmed: -, Show, condition, Type, Title, picture,
    // AdditionalInfo, ButtonText, ButtonPosX). No events before the second session. A
    // malformed row throws std::runtime_error; the events accepted before it stay.
    void ResetFromDB(const std::vector<std::string>& events);
    // A loaded event list: the current manager's, or one made on the request queue's object.
    static void Load(const std::vector<std::string>& events);
    // One more picture has arrived; the last one opens the start popup.
    void TexrureLoaded();

    // True when a display condition holds now ("hasLastVer", "!hasLastVer", "giftCode",
    // "rateUs"; any other text holds).
    static bool ConditionHolds(const std::string& condition);
    // The cache file of a picture: the data folder, "/", the name with ".jpg" made ".dat".
    static std::filesystem::path CachePath(const std::string& pictureName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadPicture(std::size_t index, std::string pictureName);
};
