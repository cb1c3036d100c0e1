/*
 * Uses the safe number types like plain numbers, then corrupts one to show that a read restores
 * the value and counts the tampering once.
 */
#include "game/core/SafeValue.h"

#include <gtest/gtest.h>

TEST(SafeValue, BehavesLikeThePlainNumber) {
    SafeInt gold = 10;
    gold += 5;
    ++gold;
    EXPECT_EQ(gold, 16);
    EXPECT_TRUE(gold > 15);
    SafeInt copy = gold;
    copy -= 20;
    EXPECT_EQ(copy.Get(), -4);
    EXPECT_EQ(gold.Get(), 16);

    SafeFloat milage = 12.5f;
    milage += 0.25f;
    EXPECT_FLOAT_EQ(milage, 12.75f);

    // Above the largest int, 2147483647, so signed storage would show.
    SafeUint u = 4000000000u;
    EXPECT_EQ(u.Get(), 4000000000u);
}

TEST(SafeValue, PokedMemoryIsNoticedAndRepaired) {
    SafeInt money = 250;
    // The count is shared by all values, so only its growth is checked.
    int before = SafeRAM::TamperCount();
    money.PokeForTest(999999);
    EXPECT_EQ(money.Get(), 250);
    EXPECT_EQ(SafeRAM::TamperCount(), before + 1);
    // A second read adds nothing to the count, so the first one stored the repair.
    EXPECT_EQ(money.Get(), 250);
    EXPECT_EQ(SafeRAM::TamperCount(), before + 1);
}
