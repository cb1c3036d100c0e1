// Slow and silent connections against the real server on loopback: they
// are cut at their deadline and cannot crowd out a player. Bounded: about a
// thousand sockets from a few loopback addresses, a few seconds.
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace servertest;

namespace {

// A TCP connection to the server from `source` (any 127.x.y.z works on loopback); -1 on failure.
int ConnectFrom(const ServerProcess& server, const std::string& source) {
    const auto colon = server.Address().rfind(':');
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(std::stoi(server.Address().substr(colon + 1))));
    inet_pton(AF_INET, server.Address().substr(0, colon).c_str(), &to.sin_addr);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the server has closed `fd` (end of stream or reset).
bool ClosedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

TEST(ServerConnections, AHandshakeTricklingInIsCutAtItsDeadline) {
    ServerProcess server({"--request-timeout-s", "2"});
    const int fd = ConnectFrom(server, "127.0.0.1");
    ASSERT_GE(fd, 0);
    // A TLS record header, a byte at a time: never idle for long, never done.
    const unsigned char hello[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xfc,
                                   0x03, 0x03, 0,    0,    0,    0,    0,    0,    0};
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    for (std::size_t i = 0; i < sizeof hello * 4 && !closed; ++i) {
        ::send(fd, &hello[i % sizeof hello], 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        closed = ClosedByServer(fd);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    EXPECT_TRUE(closed) << "still open after " << seconds << " s";
    EXPECT_LT(seconds, 6.0);
    Client c(server);
    EXPECT_EQ(c.Get("ping").status, 200);
}

TEST(ServerConnections, SilentConnectionsFromManyAddressesLeaveRoomForAPlayer) {
    // 1,200 silent connections from 12 addresses, each under the per-address cap.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 2048) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < 1400)
        GTEST_SKIP() << "the open-file limit (" << limit.rlim_cur << ") is too low for this test";
    ServerProcess server({"--request-timeout-s", "60"});
    std::vector<int> silent;
    for (int a = 0; a < 12; ++a)
        for (int i = 0; i < 100; ++i) {
            const int fd = ConnectFrom(server, "127.0.0." + std::to_string(a + 2));
            if (fd >= 0)
                silent.push_back(fd);
        }
    EXPECT_EQ(silent.size(), 1200u);
    // One address up to its cap of 128, then one more: refused at once.
    std::vector<int> extra;
    for (int i = 0; i < 29; ++i)
        extra.push_back(ConnectFrom(server, "127.0.0.2"));
    int refused = 0;
    for (int wait = 0; wait < 50 && refused < 1; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        refused = 0;
        for (int fd : extra)
            refused += fd < 0 || ClosedByServer(fd) ? 1 : 0;
    }
    EXPECT_EQ(refused, 1);
    Client c(server);
    const auto start = std::chrono::steady_clock::now();
    const Reply reply = c.Get("ping");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(seconds, 5.0);
    for (int fd : silent)
        ::close(fd);
    for (int fd : extra)
        if (fd >= 0)
            ::close(fd);
}

} // namespace
