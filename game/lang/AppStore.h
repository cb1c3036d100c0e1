// The store builds the project can be made for, and the record of one store
// build: default language, market region and the game server settings that
// are copied to the transport at start.
#pragma once

#include "game/lang/GameLang.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

enum class EnumStores { CafeBazaar = 0, GooglePlay = 1, AppleStore = 2, Myket = 3 };
enum class MarketRegion { World = 0, Iran = 1 };

// "CafeBazaar", ...; empty for a value out of range.
const char* EnumStoreName(EnumStores store);
std::optional<EnumStores> EnumStoreFromName(std::string_view name);

struct AppStore {
    EnumStores EnumStore = EnumStores::GooglePlay;
    EnumLangs DefaultEnumLang = EnumLangs::en;
    MarketRegion Region = MarketRegion::World;
    // Game server settings of this build.
    std::string ProjectName;
    std::string PortNo; // the server key sent as "p" with every request, not a TCP port
    std::string IpAddress;
    std::string Website;
    std::string PrivacyPolicyURL;
    // Scene objects shown only in builds for this store (not owned).
    std::vector<engine::GameObject*> ShowOnlyObjects;

    // The record of `store` with the server settings this build was configured with: Iranian stores
    // (CafeBazaar, Myket) default to fa in region Iran, the others to en in region World.
    static AppStore ForBuild(EnumStores store);
    // The records this build carries: CafeBazaar, Myket and GooglePlay.
    static std::vector<AppStore> BuildRecords();
    // The store this build is for (the MC_STORE build setting).
    static EnumStores BuildStore();
};
