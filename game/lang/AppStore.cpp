/*
 * Converts store values to names and back, and builds a store's settings record. ForBuild derives
 * language and region from the store and copies the remaining settings it fills from
 * StoreBuildConfig, so those are the same in each record of one build.
 */
#include "game/lang/AppStore.h"

#include "StoreBuildConfig.h"

#include <array>

namespace {
// The enum's numeric value is the index here in both directions, so the order must match
// EnumStores.
constexpr std::array<const char*, 4> kStoreNames = {"CafeBazaar", "GooglePlay", "AppleStore", "Myket"};
} // namespace

const char* EnumStoreName(EnumStores store) {
    auto i = static_cast<int>(store);
    return i >= 0 && i < static_cast<int>(kStoreNames.size()) ? kStoreNames[static_cast<std::size_t>(i)] : "";
}

// The match is exact, including case: "googleplay" gives nullopt.
std::optional<EnumStores> EnumStoreFromName(std::string_view name) {
    for (std::size_t i = 0; i < kStoreNames.size(); ++i) {
        if (name == kStoreNames[i])
            return static_cast<EnumStores>(i);
    }
    return std::nullopt;
}

AppStore AppStore::ForBuild(EnumStores store) {
    AppStore record;
    record.EnumStore = store;
    // This one test decides both language and region; GooglePlay and AppleStore get en and World.
    const bool iranian = store == EnumStores::CafeBazaar || store == EnumStores::Myket;
    record.DefaultEnumLang = iranian ? EnumLangs::fa : EnumLangs::en;
    record.Region = iranian ? MarketRegion::Iran : MarketRegion::World;
    record.ProjectName = StoreBuildConfig::ProjectName;
    record.PortNo = StoreBuildConfig::PortNo;
    record.IpAddress = StoreBuildConfig::IpAddress;
    record.Website = StoreBuildConfig::Website;
    record.PrivacyPolicyURL = StoreBuildConfig::PrivacyPolicyURL;
    return record;
}

std::vector<AppStore> AppStore::BuildRecords() {
    return {ForBuild(EnumStores::CafeBazaar), ForBuild(EnumStores::Myket), ForBuild(EnumStores::GooglePlay)};
}

EnumStores AppStore::BuildStore() {
    // CMake accepts only the four names, so the fall-back is never taken.
    return EnumStoreFromName(StoreBuildConfig::Store).value_or(EnumStores::GooglePlay);
}
