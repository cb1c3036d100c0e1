// Counts attempts on an account (restore, invite redemption) in fixed
// windows and refuses more than allowed, so that guessing stays slow. Three
// counts: per client address (`limit`), per account and address (`limit`),
// and per account across all addresses (`limit` × `accountFactor`, a slower
// brake on guesses spread over many addresses). Strangers' wrong attempts
// from their own addresses therefore do not lock the owner out.
//
// Only attempts that are let through are counted, and the table holds at
// most `maxKeys` counts: when full, the oldest window is dropped. A flood of
// distinct accounts or addresses costs the flooder their own address's
// limit; it never makes the limiter refuse everyone. Kept in memory: it
// slows guessing down, it is not a record.
#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class AttemptLimiter {
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys = 200000,
                   int accountFactor = 10);

    // Counts one attempt on `account` (its number as text; "?" for an unreadable one) from
    // `address` (the client's address group); false, with nothing counted, when a limit is used up.
    bool Allow(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());

    std::size_t Size() const;

private:
    struct Count {
        std::string key;
        Clock::time_point start;
        int count = 0;
    };
    // The count of `key` in its current window, or nullptr (an expired one is dropped).
    Count* Find(const std::string& key, Clock::time_point now);
    void Add(const std::string& key, Clock::time_point now);
    void DropExpired(Clock::time_point now);

    int limit_;
    int accountLimit_;
    std::chrono::seconds window_;
    std::size_t maxKeys_;
    mutable std::mutex mutex_;
    std::list<Count> order_; // oldest window first
    std::unordered_map<std::string, std::list<Count>::iterator> byKey_;
};

} // namespace server
