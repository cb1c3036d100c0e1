/*
 * Keeps one enciphered amount of gold in the preferences: Add raises it, Take returns it and
 * clears it. An absent key means zero.
 */
#include "game/profile/LevelUpGoldOwed.h"

#include "common/Cipher.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

// Zero is stored by deleting the key, which Get reads back as 0.
void Store(int gold) {
    if (gold <= 0) {
        engine::Prefs::DeleteKey(LevelUpGoldOwed::PrefKey);
        return;
    }
    engine::Prefs::SetString(LevelUpGoldOwed::PrefKey, common::Cipher::Encrypt(std::to_string(gold)));
}

} // namespace

int LevelUpGoldOwed::Get() {
    if (!engine::Prefs::HasKey(PrefKey))
        return 0;
    try {
        const std::string text = common::Cipher::Decrypt(engine::Prefs::GetString(PrefKey));
        int gold = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), gold);
        // The whole text must be a number: "12x" stops early, and a value too large for int sets
        // ec.
        if (ec != std::errc() || end != text.data() + text.size() || gold < 0)
            throw std::runtime_error("not an amount");
        return gold;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Stored level-up gold is unreadable: ") + e.what());
        return 0;
    }
}

void LevelUpGoldOwed::Add(int gold) {
    if (gold <= 0)
        return;
    const int owed = Get();
    // Compares before adding, since int overflow is undefined: 2147483600 owed plus 100 stays at
    // 2147483647.
    Store(owed > std::numeric_limits<int>::max() - gold ? std::numeric_limits<int>::max() : owed + gold);
}

int LevelUpGoldOwed::Take() {
    const int owed = Get();
    Store(0);
    return owed;
}
