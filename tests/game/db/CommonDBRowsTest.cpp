// Malformed rows, reader by reader: each must fail with a message that names
// the section, row and column, and leave what it would have written alone.
#include "DbTestSupport.h"
#include "game/db/DBRow.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace {

using ::testing::HasSubstr;

// The reader name only labels failures; the call itself goes through read. A null message marks a
// row that must be accepted.
struct BadRow {
    const char* reader;
    std::function<void(std::string_view)> read;
    const char* row;
    const char* message; // a part of the error message
};

// These wrappers give the loaders the same void(std::string_view) shape as Make below, so one
// table can hold both. The loaders take no row number, and their messages are expected to say "row
// 0".
void GameInfo(std::string_view row) {
    CommonDB::LoadGameInfo(row);
}
void Constants(std::string_view row) {
    CommonDB::LoadConstants(row);
}
void GamePlay(std::string_view row) {
    CommonDB::LoadGameData(row);
}
void Push(std::string_view row) {
    CommonDB::LoadPushNotif(row);
}
void AdConfig(std::string_view row) {
    CommonDB::LoadADConfig(row);
}
// Builds a record and throws it away, since only the exception matters. The row number 3 is passed
// in to prove that the message repeats the caller's number: hence "row 3" in the expected texts of
// the records and "row 0" in those of the loaders.
template <typename Record> void Make(std::string_view row) {
    Record record(row, 3);
}

// A valid row of 21 columns. Column 19 is ChangeEveryLvl (5), which may not be below 1, and the
// last is the 50 that the test below expects in MaxLevel.
const char* const GoodPlay = "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,5,50";

class MalformedRowTest : public dbtest::DbTest {};

TEST_F(MalformedRowTest, EveryReaderRejectsBadRowsClearly) {
    // Columns are counted from 0 in the messages. An AD Config row needs its ad system count plus
    // 9 columns: a count of 1 needs 10, and 2147483647 needs 2147483656, which no longer fits a
    // 32-bit int, so the sum has to be made in a wider type. A count of 99999999999 fails earlier,
    // as not an integer, and a negative one is refused by its own message. Expected texts may be
    // any part of the message, so some leave out the section and row.
    const BadRow cases[] = {
        {"Game Info", GameInfo, "a,b,1,2,3,True", "Game Info row 0: 6 columns where 7 are needed"},
        {"Game Info", GameInfo, "", "Game Info row 0: 1 column where 7 are needed"},
        {"Game Info", GameInfo, "a,b,x,2,3,True,False",
         "Game Info row 0 column 2 (MinVersion): 'x' is not an integer"},
        {"Game Info", GameInfo, "a,b,1,2.0,3,True,False",
         "column 3 (RecomandedVersion): '2.0' is not an integer"},
        {"Game Info", GameInfo, "a,b,1,2,,True,False", "column 4 (ReleaseVersion): '' is not an integer"},
        {"Game Info", GameInfo, "a,b,1,2,3,True,1", "column 6 (DebugAllBuilds): '1' is not True or False"},
        {"Game Constants", Constants, "a,b,c,d,1,e,2", "Game Constants row 0: 7 columns where 8 are needed"},
        {"Game Constants", Constants, "a,b,c,d,1.5,e,2,3", "column 4 (GiftGold): '1.5' is not an integer"},
        {"Game Constants", Constants, "a,b,c,d,1,e,2,0x10",
         "column 7 (InviteRedeemGold): '0x10' is not an integer"},
        {"Game Play", GamePlay, "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,5",
         "Game Play row 0: 20 columns where 21 are needed"},
        {"Game Play", GamePlay, "abc,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,5,50",
         "column 0 (FillPercentPrice): 'abc' is not a number"},
        {"Game Play", GamePlay, "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,nan,1,1,1,5,50",
         "column 15 (GreenLightSpeed): 'nan' is not a number"},
        {"Game Play", GamePlay, "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,0,50",
         "column 19 (ChangeEveryLvl): 0 is below 1"},
        {"Game Play", GamePlay, "0.1,1,2,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,-5,50",
         "column 19 (ChangeEveryLvl): -5 is below 1"},
        {"AD Config", AdConfig, "1,AdMob,False,1,AdMob,2,10,1,1",
         "AD Config row 0: 1 ad systems need 10 columns, the row has 9"},
        {"AD Config", AdConfig, "x,False,1,AdMob,2,10,1,1,1", "column 0 (count): 'x' is not an integer"},
        {"AD Config", AdConfig, "-1,False,1,AdMob,2,10,1,1,1", "column 0 (count): -1 ad systems is negative"},
        {"AD Config", AdConfig, "2147483647,False,1,AdMob,2,10,1,1,1",
         "AD Config row 0: 2147483647 ad systems need 2147483656 columns, the row has 9"},
        {"AD Config", AdConfig, "99999999999,False,1,AdMob,2,10,1,1,1", "'99999999999' is not an integer"},
        {"AD Config", AdConfig, "0,maybe,1,AdMob,2,10,1,1,1",
         "column 1 (ExclusiveAd): 'maybe' is not True or False"},
        {"AD Config", AdConfig, "1,AdMob,False,1s,AdMob,2,10,1,1,1",
         "column 3 (ADSystemDelay): '1s' is not a number"},
        {"AD Config", AdConfig, "0,False,1,AdMob,2,10,1,1,inf", "column 8 (ChangeADMltplyrPerLevel): 'inf'"},
        {"Push Notification", Push, "", nullptr},
        {"Experiments", Make<CommonDB::ExperimentData>, "n,e,1,2",
         "Experiments row 3: 4 columns where 5 are needed"},
        {"AD System Keys", Make<CommonDB::ADSystemData>, "AdMob,k,r,s,b", "AD System Keys row 3: 5 columns"},
        {"Oil", Make<CommonDB::BuyMoneyData>, "0,t,d,1,2", "Oil row 3: 5 columns where 6 are needed"},
        {"Oil", Make<CommonDB::BuyMoneyData>, "0,t,d,1,2,three",
         "Oil row 3 column 5 (InitMoneyAmount): 'three'"},
        {"Leagues", Make<CommonDB::LeagueData>, "0,n,1,2", "Leagues row 3: 4 columns where 5 are needed"},
        {"Leagues", Make<CommonDB::LeagueData>, "0,n,1,+-2,3", "Leagues row 3 column 3 (MinTrophy): '+-2'"},
        {"Missions", Make<CommonDB::MissionData>, "0,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,x,1,1,1,1,1,1,a,b,c,d",
         "Missions row 3 column 14 (LapCount): 'x' is not an integer"},
        {"Missions", Make<CommonDB::MissionData>, "0,0,1,True,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c",
         "Missions row 3: 24 columns where 25 are needed"},
        {"Missions", Make<CommonDB::MissionData>, "0,0,1,Yes,N,1,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d",
         "Missions row 3 column 3 (Show): 'Yes' is not True or False"},
        {"Missions", Make<CommonDB::MissionData>,
         "0,0,1,True,N,1.2.3,1,1,1,C,-1,Amr,1,K,1,1,1,1,1,1,1,a,b,c,d",
         "Missions row 3 column 5 (Length): '1.2.3' is not a number"},
        {"Bikes", Make<CommonDB::BikeData>, "0,0,0,True,0,C,1,N,D,False,1,0.1,0.1,1,2,3,4",
         "Bikes row 3: 17 columns where 18 are needed"},
        {"Bikes", Make<CommonDB::BikeData>, "0,0,0,True,0,C,1,N,D,False,1,0.1,0.1,1,2,3e2,4,5",
         "Bikes row 3 column 15 (UpgradePrice[3]): '3e2' is not an integer"},
        {"Bikes", Make<CommonDB::BikeData>, "0,0,0,True,0,C,1,N,D,Gold,1,0.1,0.1,1,2,3,4,5",
         "Bikes row 3 column 9 (BuyWithGold): 'Gold' is not True or False"},
        {"Bikes", Make<CommonDB::BikeData>, "0,0,0,True,0,C,1,N,D,False,1,0.1,-inf,1,2,3,4,5",
         "Bikes row 3 column 12 (EnginePerKM): '-inf' is not a number"},
        {"Daily Reward", Make<CommonDB::DailyReward>, "d,r,1",
         "Daily Reward row 3: 3 columns where 4 are needed"},
        {"Daily Reward", Make<CommonDB::DailyReward>, "d,r,one,2",
         "Daily Reward row 3 column 2 (RewardKind)"},
        {"Wheel Of Fortune", Make<CommonDB::WOFSection>, "0,1", "Wheel Of Fortune row 3: 2 columns where 3"},
        {"Wheel Of Fortune", Make<CommonDB::WOFSection>, "0,1,1e9",
         "column 2 (Amount): '1e9' is not an integer"},
        {"Online Missions", Make<CommonDB::OnlineMission>, "0,C,1,2", "Online Missions row 3: 4 columns"},
        {"Online Missions", Make<CommonDB::OnlineMission>, "zero,C,1,2,3",
         "Online Missions row 3 column 0 (UID)"},
    };
    for (const BadRow& c : cases) {
        // Adds the reader and row to any failure in this pass; without it every failure would
        // point at the same lines of the loop.
        SCOPED_TRACE(std::string(c.reader) + ": " + c.row);
        if (!c.message) {
            // An empty text is still one (empty) column.
            EXPECT_NO_THROW(c.read(c.row));
            continue;
        }
        // A try block instead of EXPECT_THROW, because the text of the error is checked as well as
        // its type. An exception of another type is not caught here and fails the test.
        try {
            c.read(c.row);
            // Does not return, unlike FAIL, so the remaining rows are still tried.
            ADD_FAILURE() << "no error";
        } catch (const CommonDBError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// Each part loads a good row, then one whose only bad value stands in the last column. By then all
// earlier columns have been readable, so a reader that stored values as it went would leave
// traces. To pass, a reader must parse the whole row before it assigns anything.
TEST_F(MalformedRowTest, AFailedRowWritesNothing) {
    CommonDB::LoadGameInfo("G,id,1,2,3,False,False");
    EXPECT_THROW(CommonDB::LoadGameInfo("H,other,7,8,9,False,bad"), CommonDBError);
    EXPECT_EQ(CommonDB::GameName, "G");
    EXPECT_EQ(CommonDB::MinVersion, 1);

    CommonDB::LoadGameData(GoodPlay);
    // The leading 0.9 differs from the 0.1 of the good row, so an early write would show in
    // FillPercentPrice.
    EXPECT_THROW(CommonDB::LoadGameData("0.9,9,9,0.1,0.1,0.1,0.1,3,4,5,6,0,1,2,3,1,1,1,1,5,x"),
                 CommonDBError);
    EXPECT_FLOAT_EQ(CommonDB::FillPercentPrice, 0.1f);
    EXPECT_EQ(CommonDB::MaxLevel, 50);

    CommonDB::LoadADConfig("1,AdMob,True,1,AdMob,2,10,1,1,1");
    // Two systems need 11 columns and the row has 11, so it passes the column count and fails only
    // at the final x. A partial write would show as two systems or as ExclusiveAd turned false.
    EXPECT_THROW(CommonDB::LoadADConfig("2,Deema,Rayka,False,1,Deema,2,10,1,1,x"), CommonDBError);
    EXPECT_EQ(CommonDB::ADSystems, std::vector<ADSystem>{ADSystem::AdMob});
    EXPECT_TRUE(CommonDB::ExclusiveAd);
}

// The bad value is 5001 characters long. The message must shorten it and still close the quote
// after the dots, so that the reason behind it stays readable.
TEST_F(MalformedRowTest, LongBadValuesAreCutInMessages) {
    const std::string row = "a,b," + std::string(5000, '9') + "x,2,3,True,False";
    try {
        CommonDB::LoadGameInfo(row);
        FAIL();
    } catch (const CommonDBError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
        EXPECT_THAT(e.what(), HasSubstr("...' is not an integer"));
    }
}

// Calls the parsers directly, without a row around them. They report failure by returning false,
// not by throwing, and must consume the whole text: white space or letters on either side make it
// invalid.
TEST(DBNumbers, StrictInvariantForms) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // Only the first entry names its type; the bare braces after it take their type from that one.
    // One leading sign is allowed, and leading zeros stay decimal, so "007" is 7. Both int limits
    // are accepted, while 2147483648, one above the maximum, is refused and not clamped. Digits
    // outside ASCII are refused too.
    for (const IntCase c : {IntCase{"12", true, 12},
                            {"-7", true, -7},
                            {"+7", true, 7},
                            {"0", true, 0},
                            {"007", true, 7},
                            {"2147483647", true, std::numeric_limits<int>::max()},
                            {"-2147483648", true, std::numeric_limits<int>::min()},
                            {"2147483648", false, 0},
                            {"12abc", false, 0},
                            {"", false, 0},
                            {"1.0", false, 0},
                            {"0x10", false, 0},
                            {"+-1", false, 0},
                            {"-+1", false, 0},
                            {"-", false, 0},
                            {"+", false, 0},
                            {" 1", false, 0},
                            {"1 ", false, 0},
                            {"1e3", false, 0},
                            {"١٢", false, 0}}) {
        SCOPED_TRACE(c.text);
        int value = 0;
        EXPECT_EQ(DBParseInt(c.text, value), c.ok);
        // For refused texts the table's value is only a filler; what the parser leaves in the
        // variable is not checked.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // Digits may be missing on one side of the point, as in ".5" and "5.", but not on both, and an
    // exponent needs digits. The forms of nan, infinity and hexadecimal that strtof would take are
    // refused, as is 1e400, which exceeds the range of float. A comma is no decimal point: it
    // separates the columns of a row.
    for (const FloatCase c : {FloatCase{"1.5", true, 1.5f},
                              {"-0.25", true, -0.25f},
                              {"+2", true, 2},
                              {".5", true, 0.5f},
                              {"5.", true, 5},
                              {"1e3", true, 1000},
                              {"1E-2", true, 0.01f},
                              {"-1.5e+1", true, -15},
                              {"007.50", true, 7.5f},
                              {"abc", false, 0},
                              {"1.5x", false, 0},
                              {"nan", false, 0},
                              {"NaN", false, 0},
                              {"inf", false, 0},
                              {"-inf", false, 0},
                              {"Infinity", false, 0},
                              {"", false, 0},
                              {".", false, 0},
                              {"1e", false, 0},
                              {"1e400", false, 0},
                              {"0x1p3", false, 0},
                              {"1,5", false, 0},
                              {"--1", false, 0},
                              {"1.5 ", false, 0}}) {
        SCOPED_TRACE(c.text);
        float value = 0;
        EXPECT_EQ(DBParseFloat(c.text, value), c.ok);
        if (c.ok) {
            // Compares with a small tolerance, because a value such as 0.01 has no exact binary
            // form.
            EXPECT_FLOAT_EQ(value, c.value);
        }
    }
    struct BoolCase {
        const char* text;
        bool ok;
        bool value;
    };
    // Letter case is ignored, but the word must match in full: "Tru" and "Truee" catch a
    // comparison that looks only at a prefix. The digits 1 and 0 are not booleans, which is why
    // the Game Info row with 1 in its last column is rejected above.
    for (const BoolCase c : {BoolCase{"True", true, true},
                             {"true", true, true},
                             {"TRUE", true, true},
                             {"False", true, false},
                             {"fAlSe", true, false},
                             {"1", false, false},
                             {"0", false, false},
                             {"yes", false, false},
                             {"Tru", false, false},
                             {"", false, false},
                             {"Truee", false, false}}) {
        SCOPED_TRACE(c.text);
        bool value = false;
        EXPECT_EQ(DBParseBool(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace
