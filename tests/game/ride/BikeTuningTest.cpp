// The effective tuning record: which level row feeds which field, and the oil and tyre factors.
#include "game/ride/BikeTuning.h"

#include <gtest/gtest.h>

namespace {

// A table whose every field at level L is 100·L + row, so a value names its level and row.
BikeIGDB NumberedTable() {
    BikeIGDB t;
    for (int level = 0; level < BikeIGDB::LevelCount; ++level)
        for (int row = 0; row < BikeUpgrade::FieldCount; ++row)
            t.Upgrades[level].Field(row) = static_cast<float>(100 * level + row);
    return t;
}

struct Expect {
    int row;
    char group;  // S, T, C or B: which level chooses the row
    float scale; // besides oil and tyre
    char factor; // 'o' oil, 't' tyre, '-' none
};

// Every field of the record: its source group and scaling.
const Expect kFields[] = {
    {0, 'S', 1, '-'},  {1, 'T', 85, 'o'}, {2, 'C', 1, 't'},  {3, 'B', 85, '-'}, {4, 'T', 1, 't'},
    {5, 'C', 1, 't'},  {6, 'T', 1, '-'},  {7, 'C', 1, '-'},  {8, 'C', 1, '-'},  {9, 'C', 1, '-'},
    {10, 'T', 1, '-'}, {11, 'C', 1, '-'}, {12, 'C', 1, '-'}, {13, 'C', 1, '-'}, {14, 'C', 1, '-'},
    {15, 'C', 1, '-'}, {16, 'C', 1, '-'}, {17, 'T', 1, '-'}, {18, 'C', 1, '-'},
};

} // namespace

TEST(BikeTuning, EachFieldComesFromItsGroupWithItsFactors) {
    const BikeIGDB table = NumberedTable();
    const BikeLevels levels{1, 2, 3, 4}; // speed, torque, control, brake
    struct Condition {
        float oil, tyre, mo, mt;
    };
    // Full, empty oil (90 % torque), worn tyres (80 % steering and grip), both half.
    const Condition conditions[] = {
        {1, 1, 1, 1}, {0, 1, 0.9f, 1}, {1, 0, 1, 0.8f}, {0.5f, 0.5f, 0.95f, 0.9f}};
    for (const Condition& c : conditions) {
        const BikeUpgrade r = BikeTuning::Effective(table, levels, c.oil, c.tyre, 0.1f, 0.2f);
        for (const Expect& e : kFields) {
            SCOPED_TRACE(std::string(BikeUpgrade::FieldName(e.row)) + " oil " + std::to_string(c.oil) +
                         " tyre " + std::to_string(c.tyre));
            const int level = e.group == 'S' ? 1 : e.group == 'T' ? 2 : e.group == 'C' ? 3 : 4;
            float want = static_cast<float>(100 * level + e.row) * e.scale;
            if (e.factor == 'o')
                want *= c.mo;
            if (e.factor == 't')
                want *= c.mt;
            EXPECT_NEAR(r.Field(e.row), want, 1e-3f * want + 1e-4f);
        }
    }
}

TEST(BikeTuning, ComputerBikeAtOneLevelUsesThatRowEverywhere) {
    const BikeIGDB table = NumberedTable();
    const BikeUpgrade r = BikeTuning::Effective(table, BikeLevels{3, 3, 3, 3}, 1.0f, 1.0f, 0.1f, 0.2f);
    EXPECT_FLOAT_EQ(r.MaxSpeed, 300.0f);
    EXPECT_FLOAT_EQ(r.MaxMotorTorque, 301.0f * 85.0f);
    EXPECT_FLOAT_EQ(r.AI_SkidSide, 318.0f);
}
