// The house ads as the game fetches them from the real server on loopback over TLS: published
// with the admin command, downloaded, cached under plain names, checked (a broken creative is
// left out), read again from the cache, and their events counted by the server.
#include "tests/game/ads/TestVideo.h"
#include "tests/server/ServerProcess.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/events/EventPicture.h"
#include "game/houseads/HouseAdLoader.h"
#include "game/net/ServerManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

// Polls the transport once a frame, as the server manager does in the game.
class Pump : public engine::ComponentT<Pump> {
protected:
    void Update() override { ServerManager::Http().Poll(); }
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps picture bytes unchanged on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

class HouseAdLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = servertest::MakeTempDir();
        engine::Paths::SetPersistentDataPath(data);
        // The server has to be running before the settings are filled, since the address and the
        // certificate path are both taken from it.
        server = std::make_unique<servertest::ServerProcess>();
        ServerSettings s;
        s.Enabled = true;
        s.IpAddress = server->Address();
        s.Website = server->Address();
        s.ProjectName = servertest::Project;
        s.PortNo = servertest::Key;
        // The client verifies the connection against the certificate authority in the test
        // server's own directory.
        s.CAFile = (server->Dir() / "tls" / "ca.pem").string();
        ServerManager::ApplySettings(s);
    }
    void TearDown() override {
        // The runner was built on a reference to the world, so it goes first. The transport
        // settings return to their defaults before the server process ends.
        runner.reset();
        world.reset();
        ServerManager::ApplySettings(ServerSettings{});
        server.reset();
        // With an error code remove_all reports a failure without throwing, so a leftover file
        // cannot fail the teardown.
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    HouseAdLoader& StartLoader() {
        // Stands for a fresh start of the game: the world is replaced while the server and the
        // cache directory stay. A loader returned by an earlier call is destroyed here, so callers
        // must take the new one.
        runner.reset();
        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        engine::GameObject& object = world->CreateObject("HouseAds");
        object.AddComponent<Pump>();
        HouseAdLoader& loader = object.AddComponent<HouseAdLoader>();
        loader.Load();
        return loader;
    }
    bool Run(const std::function<bool()>& done, double seconds = 60) {
        // The limit is real time, not game time, because the server is a separate process. The
        // condition is tested before the first frame and once more after the loop, so success at
        // the very end still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            runner->RunFrame();
            ServerManager::Http().Wait(2);
        }
        return done();
    }

    std::filesystem::path data;
    std::unique_ptr<servertest::ServerProcess> server;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

} // namespace

TEST_F(HouseAdLoaderTest, PublishedAdsAreFetchedCheckedCachedAndCounted) {
    const auto upload = server->Dir() / "upload";
    std::filesystem::create_directories(upload);
    EventTexture picture;
    picture.Width = 32;
    picture.Height = 16;
    // Four bytes per pixel: 32 * 16 * 4 = 2048 bytes, all 180.
    picture.Rgba.assign(32 * 16 * 4, 180);
    WriteFile(upload / "poster.jpg", EventPicture::EncodeJpeg(picture));
    std::string error;
    ASSERT_TRUE(WriteTestVideo(upload / "clip.mp4", TestVideoSpec{}, error)) << error;
    // Plain text under a picture's name. Publishing accepts it, so leaving it out is up to the
    // loader.
    WriteFile(upload / "broken.png", "not a picture at all");
    WriteFile(upload / "ads.json",
              R"({"ads":[)"
              R"({"id":"poster","slot":"interstitial","creative":"poster.jpg","length":3},)"
              R"({"id":"clip","slot":"rewarded","creative":"clip.mp4","length":5},)"
              R"({"id":"broken","slot":"rewarded","creative":"broken.png","length":5}]})");
    auto [code, out] = server->Admin({"publish", (upload / "ads.json").string(), "--ads"});
    ASSERT_EQ(code, 0) << out;

    HouseAdLoader* loader = &StartLoader();
    // Pending must fall to zero even though one creative is unusable; otherwise this would run
    // into the time limit.
    ASSERT_TRUE(Run([&] { return loader->Pending == 0; }));
    ASSERT_EQ(loader->Network->Ads.size(), 2u);
    for (const HouseAd& ad : loader->Network->Ads) {
        EXPECT_NE(ad.Entry.id, "broken");
        EXPECT_TRUE(std::filesystem::exists(ad.File)) << ad.File;
        EXPECT_EQ(ad.File.parent_path(), data);
        EXPECT_EQ(ad.File.filename().string(), "housead_" + ad.Entry.creative);
    }
    EXPECT_FALSE(std::filesystem::exists(data / "housead_broken.png"));

    // Events reach the server's counts.
    loader->Network->OnEvent("impression", "clip");
    loader->Network->OnEvent("completion", "clip");
    loader->Network->OnEvent("click", "poster");
    runner->RunFrames(2);
    ASSERT_TRUE(Run([&] {
        ServerManager::Http().Wait(20);
        // The clip had one impression, one completion and no click, hence 1, 1, 0. The poster had
        // a single click, hence 0, 0, 1 below. Every pass runs the admin command again, because
        // the events arrive some time after they are sent.
        return server->Admin({"ads"}).second.find("clip\trewarded\t1\t1\t0\n") != std::string::npos;
    }));
    EXPECT_NE(server->Admin({"ads"}).second.find("poster\tinterstitial\t0\t0\t1\n"), std::string::npos);

    // The next start reads the cached copies; a damaged one is fetched again.
    WriteFile(data / "housead_poster.jpg", "damaged");
    // The pointer is taken anew because the previous loader went away with its world.
    loader = &StartLoader();
    ASSERT_TRUE(Run([&] { return loader->Pending == 0; }));
    EXPECT_EQ(loader->Network->Ads.size(), 2u);
    // Both ads being listed does not prove the repair, so the file on disk is checked as well.
    EXPECT_TRUE(HouseAdLoader::Playable(data / "housead_poster.jpg", false));
}

TEST_F(HouseAdLoaderTest, AMalformedManifestLeavesNoAds) {
    const auto upload = server->Dir() / "upload";
    std::filesystem::create_directories(upload);
    // Published as a plain file, past the manifest checks of the admin command.
    WriteFile(upload / "HouseAds.json",
              R"({"ads":[{"id":"../x","slot":"rewarded","creative":"a.png","length":3}]})");
    auto [code, out] = server->Admin({"publish", (upload / "HouseAds.json").string(), "--no-check"});
    ASSERT_EQ(code, 0) << out;
    HouseAdLoader& loader = StartLoader();
    // A refused manifest still has to finish loading, with Pending at zero, so nothing waits for
    // it forever.
    ASSERT_TRUE(Run([&] { return loader.Pending == 0; }));
    EXPECT_TRUE(loader.Network->Ads.empty());
}
