/*
 * Keeps the network's list of house ads filled and reports what happens to them. Load starts one
 * Fetch, which waits for the manifest and then starts a FetchCreative for each entry. These run
 * independently and append to Network->Ads as they finish, so the list follows the order of
 * completion, not that of the manifest. Pending goes up before a coroutine is started and down
 * once its answer or a usable cached file is there.
 */
#include "game/houseads/HouseAdLoader.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Paths.h"
#include "game/ads/HouseAdVideo.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/events/EventPicture.h"
#include "game/net/ServerManager.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {} // namespace

void HouseAdLoader::Awake() {
    Me = this;
    // Captures nothing of the loader, so the handler still works if the shared network outlives
    // this component.
    Network->OnEvent = [](const std::string& event, const std::string& adId) {
        if (!ServerManager::ServerEnabled)
            return;
        ServerManager::SendRequest("PUT", "house_ad/" + adId + "/" + event, std::nullopt, std::nullopt,
                                   [event, adId](int code, const std::string&) {
                                       if (code != 200)
                                           ZorvanDebug::LogWarning("House ad " + event + " of " + adId +
                                                                   " not counted: " + std::to_string(code));
                                   });
    };
}

void HouseAdLoader::OnDestroy() {
    // A loader that woke later may have taken Me over; its pointer must survive the end of this
    // one.
    if (Me == this)
        Me = nullptr;
}

std::filesystem::path HouseAdLoader::CachePath(const std::string& creative) {
    return engine::Paths::PersistentDataPath() / ("housead_" + creative);
}

bool HouseAdLoader::Playable(const std::filesystem::path& file, bool video) {
    if (!video)
        return EventPicture::Decode(engine::ReadWholeFile(file).value_or("")).has_value();
    // Opening is not proof enough: the first picture is decoded too, so a file with a good header
    // but damaged content is refused.
    auto opened = HouseAdVideo::Open(file, 0);
    VideoFrame first;
    return opened && opened->NextFrame(first);
}

void HouseAdLoader::Load() {
    if (loading_ || !ServerManager::ServerEnabled)
        return;
    // Stays set after a success and also after a manifest that does not parse; a failed download
    // is the one case that clears it.
    loading_ = true;
    ++Pending;
    StartCoroutine(Fetch());
}

engine::Routine HouseAdLoader::Fetch() {
    // Shared with the callback, so an answer that arrives after this coroutine is gone still has a
    // valid place to write to.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    ServerManager::Http().Get(ServerManager::FileUrl(ManifestName),
                              {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}},
                              ServerManager::GetTimeOut,
                              [result](const engine::HttpResult& r) { *result = r; });
    engine::WaitUntil wait{[result] { return result->has_value(); }};
    co_await std::move(wait);
    --Pending;
    if (!(*result)->succeeded()) {
        loading_ = false; // tried again on the next load
        co_return;
    }
    std::vector<common::HouseAdEntry> entries;
    try {
        entries = common::ParseHouseAdManifest((*result)->body);
    } catch (const std::invalid_argument& e) {
        ZorvanDebug::LogError(std::string("House ads ignored: ") + e.what());
        co_return;
    }
    // Cleared only once the new manifest has parsed, so a failed fetch leaves the earlier list
    // alone.
    Network->Ads.clear();
    for (common::HouseAdEntry& entry : entries) {
        HouseAd ad;
        ad.Entry = std::move(entry);
        ad.File = CachePath(ad.Entry.creative);
        ++Pending;
        StartCoroutine(FetchCreative(std::move(ad)));
    }
}

// The ad is taken by value because the coroutine outlives the loop variable it was started from.
engine::Routine HouseAdLoader::FetchCreative(HouseAd ad) {
    std::error_code ec;
    if (std::filesystem::exists(ad.File, ec)) {
        // A playable copy is used without asking the server, so new content under an unchanged
        // creative name is not picked up.
        if (Playable(ad.File, ad.IsVideo())) {
            Network->Ads.push_back(std::move(ad));
            --Pending;
            co_return;
        }
        ZorvanDebug::LogError("House ad cache unreadable, downloading again: " + ad.Entry.creative);
        std::filesystem::remove(ad.File, ec);
    }
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    ServerManager::Http().Get(ServerManager::FileUrl(ad.Entry.creative),
                              {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}},
                              ServerManager::GetTimeOut * 6,
                              [result](const engine::HttpResult& r) { *result = r; });
    engine::WaitUntil wait{[result] { return result->has_value(); }};
    co_await std::move(wait);
    // Lowered before the outcome is looked at, so the failure exits below need no count of their
    // own.
    --Pending;
    if (!(*result)->succeeded())
        co_return;
    try {
        engine::WriteFileAtomically(ad.File, (*result)->body);
    } catch (const std::exception& e) {
        ZorvanDebug::LogError(std::string("House ad not cached: ") + e.what());
        co_return;
    }
    // Reads the file back from disk with the same test a cached copy gets, and removes it on
    // failure so that no bad copy stays behind.
    if (!Playable(ad.File, ad.IsVideo())) {
        ZorvanDebug::LogError("House ad creative is not playable: " + ad.Entry.creative);
        std::filesystem::remove(ad.File, ec);
        co_return;
    }
    Network->Ads.push_back(std::move(ad));
}
