/*
 * Holds the mask key and mismatch count shared by the whole process; a mismatch is counted first,
 * then passed to the handler if one is set.
 */
#include "game/core/SafeValue.h"

#include <atomic>
#include <random>

namespace SafeRAM {
namespace {
std::atomic<int> g_tamperCount{0};
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

std::uint64_t ProcessKey() {
    static const std::uint64_t key = [] {
        // Drawn once, on first use: a key that changed later would make holders already stored
        // report mismatches.
        std::random_device rd;
        return (std::uint64_t{rd()} << 32) ^ rd() ^ 0x9E3779B97F4A7C15ull;
    }();
    return key;
}

void ReportTamper() {
    ++g_tamperCount;
    if (Handler())
        Handler()();
}

int TamperCount() {
    return g_tamperCount.load();
}

void SetTamperHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}
} // namespace SafeRAM
