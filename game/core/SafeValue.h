// Tamper-checked holders of one number. The value is kept masked with a
// per-process key next to a check word, so a memory scanner searching for the
// plain number finds nothing and a poke at either word is noticed on the next
// read. They read, write, compare and add like the plain number.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace SafeRAM {
// Mask shared by every holder of this process; random at start.
std::uint64_t ProcessKey();
// Called when a holder finds its check word does not match (after the
// holder has repaired itself from the check word).
void ReportTamper();
// Number of mismatches seen by this process.
int TamperCount();
// Hook for the game to react (log, analytics); may be empty.
void SetTamperHandler(std::function<void()> handler);
} // namespace SafeRAM

template <typename T> class SafeValue {
    static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

public:
    SafeValue(T value = T{}) { Set(value); }
    SafeValue(const SafeValue& other) { Set(other.Get()); }
    SafeValue& operator=(const SafeValue& other) {
        Set(other.Get());
        return *this;
    }
    SafeValue& operator=(T value) {
        Set(value);
        return *this;
    }

    T Get() const {
        Bits plain = m_masked ^ Key();
        if (plain != static_cast<Bits>(~m_check)) {
            // The check word is the trusted copy; restore the masked word from it.
            plain = static_cast<Bits>(~m_check);
            m_masked = plain ^ Key();
            SafeRAM::ReportTamper();
        }
        return FromBits(plain);
    }
    void Set(T value) {
        Bits plain = ToBits(value);
        m_masked = plain ^ Key();
        m_check = static_cast<Bits>(~plain);
    }
    operator T() const { return Get(); }

    SafeValue& operator+=(T v) { return *this = static_cast<T>(Get() + v); }
    SafeValue& operator-=(T v) { return *this = static_cast<T>(Get() - v); }
    SafeValue& operator++() { return *this += T{1}; }
    SafeValue& operator--() { return *this -= T{1}; }

    // For tests: corrupt the masked word as a memory editor would.
    void PokeForTest(Bits raw) { m_masked = raw; }

private:
    static Bits Key() { return static_cast<Bits>(SafeRAM::ProcessKey()); }
    static Bits ToBits(T v) {
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<Bits>(v);
        else
            return static_cast<Bits>(v);
    }
    static T FromBits(Bits b) {
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<T>(b);
        else
            return static_cast<T>(b);
    }

    mutable Bits m_masked = 0;
    Bits m_check = 0;
};

using SafeInt = SafeValue<std::int32_t>;
using SafeUint = SafeValue<std::uint32_t>;
using SafeFloat = SafeValue<float>;
