// Concurrency and durability against the real process: concurrent invite
// redemptions credit exactly once, and a server killed with SIGKILL in the
// middle of a stream of concurrent updates keeps every update it acknowledged.
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace servertest;
using Json = nlohmann::json;

namespace {

TEST(ServerConcurrency, ConcurrentInviteRedemptionsCreditExactlyOnce) {
    ServerProcess server({"--invite-attempts", "1000", "--invite-gold", "40", "--invite-min-races", "0"});
    Client setup(server);
    const Json inviter = Json::parse(setup.Put("client", R"({"name":"host"})").body);
    const std::string path = "client_inv/" + inviter.at("client_no").get<std::string>() + "/40";
    constexpr int Redeemers = 4, Threads = 8;
    std::vector<std::string> redeemers;
    for (int i = 0; i < Redeemers; ++i)
        redeemers.push_back(Json::parse(setup.Put("client", R"({"name":"r"})").body).at("client_id"));

    // Every thread sends every redeemer's request at once: duplicates race.
    std::atomic<int> ok{0}, used{0}, other{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            Client c(server);
            while (!go)
                std::this_thread::yield();
            for (const auto& r : redeemers) {
                const std::string body = c.Put(path, "{}", "id=" + r).body;
                (body == "ok" ? ok : body == "used" ? used : other)++;
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok, Redeemers);
    EXPECT_EQ(used, Redeemers * (Threads - 1));
    EXPECT_EQ(other, 0);
    const Json later = Json::parse(setup.Get("later/" + inviter.at("client_id").get<std::string>()).body);
    EXPECT_EQ(Json::parse(later.at("later_add").get<std::string>()),
              (Json{{"gold", "int$" + std::to_string(40 * Redeemers)},
                    {"inv_cnt", "int$" + std::to_string(Redeemers)}}));
}

TEST(ServerDurability, SigkillLosesNoAcknowledgedWrite) {
    // Concurrent writers share commits; a journal of 1 MiB starts over many
    // times during the stream, so kills also land around those restarts.
    ServerProcess server({"--journal-mb", "1"});
    constexpr int Writers = 12;
    std::vector<std::string> ids;
    {
        Client c(server);
        for (int i = 0; i < Writers; ++i)
            ids.push_back(Json::parse(c.Put("client", R"({"seq":0})").body).at("client_id"));
    }
    std::mt19937 random(std::random_device{}());
    std::vector<long> acknowledged(Writers, 0);
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < Writers; ++w) {
            writers.emplace_back([&, w] {
                Client c(server);
                // Bounded: a few thousand updates at most, and it ends when the server is gone.
                for (int i = 0; i < 5000 && !stop; ++i) {
                    const long next = acknowledged[w] + 1;
                    const Reply r =
                        c.Put("client_id/" + ids[w],
                              Json{{"seq", next}, {"pad", std::string(1000 + i % 1000, 'p')}}.dump());
                    if (r.status != 200 || r.body != "ok")
                        return;
                    acknowledged[w] = next;
                }
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 400)(random)));
        server.Kill(SIGKILL);
        stop = true;
        for (auto& t : writers)
            t.join();
        server.Start();
        Client check(server);
        for (int w = 0; w < Writers; ++w) {
            const Json doc = Json::parse(check.Get("client_id/" + ids[w]).body);
            // An update may have committed without its answer arriving, never the reverse.
            const long seq = doc.at("seq");
            EXPECT_GE(seq, acknowledged[w]) << "round " << round << " writer " << w;
            EXPECT_LE(seq, acknowledged[w] + 1) << "round " << round << " writer " << w;
            acknowledged[w] = seq;
        }
    }
    long total = 0;
    for (long a : acknowledged)
        total += a;
    EXPECT_GT(total, 0) << "no update was acknowledged at all";
    ::testing::Test::RecordProperty("acknowledged_updates", static_cast<int>(total));
}

} // namespace
