// One accepted start event and its picture.
#pragma once

#include <string>
#include <vector>

// A decoded picture: 8-bit RGBA rows, top to bottom.
struct EventTexture {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgba;
};

struct GameEvent {
    bool Show = false;
    std::string Type; // "Cafe", "Telegram", "Website", "Upgrade", "GiftCode", "RateUs"
    std::string Title;
    std::string Picture; // the picture's file name on the server
    EventTexture Image;
    bool Criteria = false;
    std::string AdditionalInfo; // the popup action's fields, separated by "#"
    std::string ButtonText;
    int ButtonPosX = 0;
};
