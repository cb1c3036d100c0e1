// The request queue on its own: a world with the queue's object, the
// transport pointed at a scripted TLS server on loopback, and a runner that
// steps frames while waiting for the network.
#pragma once

#include "TestTls.h"

#include "common/Cipher.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

// Polls the transport once a frame, as the bootstrap object does in the game.
class TransportPump : public engine::ComponentT<TransportPump> {
protected:
    void Update() override { ServerManager::Http().Poll(); }
};

// A temporary data folder with its own preference file.
class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("mc-net-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// Settings for a server at `address` trusting `caFile`.
inline ServerSettings LocalServer(const std::string& address, const std::string& caFile) {
    ServerSettings s;
    s.Enabled = true;
    s.IpAddress = address;
    s.Website = address;
    s.ProjectName = "motocircuit";
    s.PortNo = "test-key";
    s.CAFile = caFile;
    return s;
}

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPersistentDataPath(data.path);
        engine::Prefs::Open(data.path / "prefs.json");
        caFile = (data.path / "ca.pem").string();
        ca.WriteCertFile(caFile);
        ServerManager::ResetTransport();
        PacketManager::PacketQueue.clear();
        world = std::make_unique<engine::World>();
        engine::GameObject& object = world->CreateObject("ServerManager");
        object.AddComponent<TransportPump>();
        queue = &object.AddComponent<PacketManager>();
        runner = std::make_unique<engine::HeadlessRunner>(*world);
    }
    void TearDown() override {
        runner.reset();
        world.reset();
        ServerManager::ResetTransport();
        PacketManager::PacketQueue.clear();
        ServerManager::ApplySettings(ServerSettings{});
        ServerManager::GetTimeOut = 10;
        ServerManager::PutTimeOut = 20;
        engine::Prefs::Close();
        engine::Paths::SetPersistentDataPath({});
    }

    void UseServer(const nettest::ScriptedTlsServer& server) {
        ServerManager::ApplySettings(LocalServer(server.address(), caFile));
    }

    // Steps frames (waiting a little for the network between them) until `done`, at most
    // `maxFrames` frames and `maxSeconds` of real time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000, double maxSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            runner->RunFrame();
            ServerManager::Http().Wait(2);
        }
        return done();
    }
    void RunFrames(int frames) {
        RunUntil([] { return false; }, frames);
    }

    TempDataFolder data;
    std::string caFile;
    nettest::TestCA ca;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    PacketManager* queue = nullptr;
};
