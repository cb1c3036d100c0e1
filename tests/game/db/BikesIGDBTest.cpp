/*
 * Checks how a per-bike section of the database text becomes a tuning table of 19 fields by six
 * upgrade levels. A bike is looked up by its section title, either with FindBikeIGDB, which throws
 * CommonDBError, or with TryFindBikeIGDB, which returns false and a message. Both parse
 * CommonDB::DatabaseInfo at the time of the call, so most tests here plant a changed document in
 * that string without running LoadInfo.
 */
#include "DbTestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class BikesIGDBTest : public dbtest::DbTest {};

// A per-bike section body: 19 rows of a caption and six values.
std::string BikeBody(int rows, const std::string& row = "c,1,2,3,4,5,6") {
    // With its newline the heading is 27 characters long, which is what substr(27) cuts off below
    // when two bodies are joined. Changing the heading means changing those offsets.
    std::string body = "Property,L0,L1,L2,L3,L4,L5\n";
    for (int i = 0; i < rows; ++i)
        body += row + "\n";
    return body;
}

TEST_F(BikesIGDBTest, NewRecordsHoldTheBuiltInTuning) {
    // Listed in row order, because Field(row) and the rows of a section use the same index.
    const float defaults[BikeUpgrade::FieldCount] = {200,  20, 15, 15, 2.5f, 2,    0.1f, 0.05f, 1,    100,
                                                     2.5f, 2,  10, 5,  5,    0.5f, 0.2f, 0.1f,  0.05f};
    const BikeUpgrade fresh;
    for (int row = 0; row < BikeUpgrade::FieldCount; ++row) {
        SCOPED_TRACE(BikeUpgrade::FieldName(row));
        EXPECT_FLOAT_EQ(fresh.Field(row), defaults[row]);
    }
    // Reading the first and last field by member name as well ties the row numbers to the real
    // members; the loop alone would not notice two swapped ones.
    EXPECT_FLOAT_EQ(fresh.MaxSpeed, 200);
    EXPECT_FLOAT_EQ(fresh.AI_SkidSide, 0.05f);
    EXPECT_EQ(BikeUpgrade::FieldName(0), "MaxSpeed");
    EXPECT_EQ(BikeUpgrade::FieldName(18), "AI_SkidSide");

    const BikesIGDB tables(13);
    // A table made for 13 bikes is filled at once with unnamed records, so its last bike and last
    // level already hold the defaults.
    ASSERT_EQ(tables.Bikes.size(), 13u);
    EXPECT_TRUE(tables.Bikes[12].BikeName.empty());
    EXPECT_FLOAT_EQ(tables.Bikes[12].Upgrades[5].Ply_MaxAngleSpeed, 100);
}

TEST_F(BikesIGDBTest, EverySectionFillsItsBikeByRowAndLevel) {
    ASSERT_TRUE(CommonDB::LoadInfo(dbtest::FixtureDocument()));
    const auto& names = CommonDB::BikeSectionNames();
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[0], "Suzuki");
    EXPECT_EQ(names[12], "YamahaR1");
    // The fixture's cell for bike u, row r, level l holds u × 100 + r + l / 10.
    for (std::size_t uid = 0; uid < names.size(); ++uid) {
        SCOPED_TRACE(names[uid]);
        const BikeIGDB bike = CommonDB::FindBikeIGDB(names[uid]);
        EXPECT_TRUE(bike.BikeName.empty());
        for (int row = 0; row < BikeUpgrade::FieldCount; ++row)
            for (int level = 0; level < BikeIGDB::LevelCount; ++level)
                ASSERT_FLOAT_EQ(bike.Upgrades[level].Field(row), uid * 100 + row + level / 10.0f)
                    << BikeUpgrade::FieldName(row) << " level " << level;
    }
    // Ducati is bike 1. MaxSpeed is row 0, so level 3 gives 100 + 0 + 0.3; AI_SkidSide is row 18,
    // so level 0 gives 100 + 18.
    EXPECT_FLOAT_EQ(CommonDB::FindBikeIGDB("Ducati").Upgrades[3].MaxSpeed, 100.3f);
    EXPECT_FLOAT_EQ(CommonDB::FindBikeIGDB("Ducati").Upgrades[0].AI_SkidSide, 118);
}

TEST_F(BikesIGDBTest, MalformedSections) {
    struct Case {
        const char* label;
        std::string body;
        const char* error; // nullptr: loads
    };
    // Messages count rows from 0 after the heading and columns from 0 at the caption. The three
    // cell errors sit in bodies of exactly 19 rows, so the row count passes first: 2 good rows,
    // the bad one and 16 more put the 'x' in row 2, column 3.
    const Case cases[] = {
        {"numeric caption is ignored", BikeBody(19, "12345,1,2,3,4,5,6"), nullptr},
        {"extra rows and columns are ignored", BikeBody(25, "c,1,2,3,4,5,6,7,8"), nullptr},
        {"18 rows", BikeBody(18), "Suzuki: 18 rows where 19 are needed"},
        {"heading only", BikeBody(0), "Suzuki: 0 rows where 19 are needed"},
        {"six columns", BikeBody(4) + "c,1,2,3,4,5\n" + BikeBody(14).substr(27),
         "Suzuki row 4: 6 columns where 7"},
        {"bad number", BikeBody(2) + "c,1,2,x,4,5,6\n" + BikeBody(16).substr(27),
         "Suzuki row 2 column 3 (Ply_MaxSteeringAngle): 'x' is not a number"},
        {"empty value", BikeBody(18) + "c,1,2,3,4,5,\n",
         "Suzuki row 18 column 6 (AI_SkidSide): '' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CommonDB::DatabaseInfo = dbtest::WithBody(dbtest::FixtureDocument(), "Suzuki", c.body);
        BikeIGDB bike;
        std::string error;
        const bool found = CommonDB::TryFindBikeIGDB("Suzuki", bike, error);
        if (!c.error) {
            EXPECT_TRUE(found) << error;
            // Column 0 is the caption, so level 0 reads column 1 and level 5 reads column 6.
            EXPECT_FLOAT_EQ(bike.Upgrades[5].MaxSpeed, 6);
            EXPECT_FLOAT_EQ(bike.Upgrades[0].AI_SkidSide, 1);
        } else {
            EXPECT_FALSE(found);
            EXPECT_THAT(error, HasSubstr(c.error));
            // The throwing lookup must refuse the same text.
            EXPECT_THROW(CommonDB::FindBikeIGDB("Suzuki"), CommonDBError);
        }
    }
}

TEST_F(BikesIGDBTest, MissingSection) {
    CommonDB::DatabaseInfo = dbtest::Without(dbtest::FixtureDocument(), "YamahaR1");
    try {
        CommonDB::FindBikeIGDB("YamahaR1");
        // Reached only if the lookup did not throw.
        FAIL();
    } catch (const CommonDBError& e) {
        EXPECT_STREQ(e.what(), "Section: YamahaR1 Not Founded!");
    }
    // Searched as a whole title: "Yamaha" does not find "YamahaR1" or the other way round.
    EXPECT_NO_THROW(CommonDB::FindBikeIGDB("Yamaha"));
    CommonDB::DatabaseInfo.clear();
    BikeIGDB out;
    std::string error;
    // An empty document is reported like a missing section, not as a separate error.
    EXPECT_FALSE(CommonDB::TryFindBikeIGDB("Suzuki", out, error));
    EXPECT_EQ(error, "Section: Suzuki Not Founded!");
}

} // namespace
