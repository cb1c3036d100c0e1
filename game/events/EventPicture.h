// Decoding and encoding of event pictures (JPEG or PNG in, JPEG out).
#pragma once

#include "game/events/GameEvent.h"

#include <optional>
#include <string>
#include <string_view>

class EventPicture {
public:
    static constexpr int MaxSide = 4096; // pixels; larger pictures are refused
    // nullopt when the bytes are not a picture (or one too large).
    static std::optional<EventTexture> Decode(std::string_view bytes);
    // JPEG bytes of the picture; empty on failure.
    static std::string EncodeJpeg(const EventTexture& texture, int quality = 90);
};
