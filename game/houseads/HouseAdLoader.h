// Fetches the published house ads: the manifest "HouseAds.json" and every creative it names,
// each kept in the data folder under its plain name (prefixed "housead_") and checked before use
// (a picture must decode, a video must open and give a first picture); a damaged copy is fetched
// again. Ads become playable one by one as their creatives are ready. Impressions, completions
// and clicks go to the server as they happen.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/ads/HouseAdNetwork.h"

#include <filesystem>
#include <memory>
#include <string>

class HouseAdLoader : public engine::ComponentT<HouseAdLoader> {
public:
    static inline HouseAdLoader* Me = nullptr;
    static constexpr const char* ManifestName = "HouseAds.json";

    std::shared_ptr<HouseAdNetwork> Network = std::make_shared<HouseAdNetwork>();
    // Downloads not finished yet (the manifest counts as one).
    int Pending = 0;

    // Starts fetching (once per run; again only after a failed manifest download).
    void Load();
    static std::filesystem::path CachePath(const std::string& creative);
    // A creative file that can be played: a picture that decodes or a video with a first picture.
    static bool Playable(const std::filesystem::path& file, bool video);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Fetch();
    engine::Routine FetchCreative(HouseAd ad);
    bool loading_ = false;
};
