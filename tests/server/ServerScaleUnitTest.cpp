// The parts of the shared ranking and of the PostgreSQL layer that need no engine.
#include "server/domain/RedisRanking.h"
#if MC_HAVE_POSTGRESQL
#include "server/store/Postgres.h"
#endif
#include "server/store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <tuple>

using namespace server;

namespace {

TEST(RankingMember, MembersSortByteWiseInTheRankOrderAndDecodeBack) {
    constexpr auto Max = std::numeric_limits<std::int64_t>::max(),
                   Min = std::numeric_limits<std::int64_t>::min();
    // Ties, extremes a store may already hold (negative, 2^63 - 1), names that would sort first.
    std::vector<RankEntry> entries = {
        {5, "b", 10, 3},    {2, "a", 10, 3}, {9, "", 10, 4},   {1, "\x01", 0, 0},  {7, "z", Max, 0},
        {8, "x", Min, Max}, {3, "y", -1, 0}, {4, "w", 10, -5}, {Max, "big", 0, 0}, {6, "\xff", 11, 0}};
    auto rankOrder = [](const RankEntry& a, const RankEntry& b) {
        return std::make_tuple(-static_cast<long double>(a.trophy), -static_cast<long double>(a.xp), a.no) <
               std::make_tuple(-static_cast<long double>(b.trophy), -static_cast<long double>(b.xp), b.no);
    };
    std::vector<RankEntry> expected = entries;
    std::sort(expected.begin(), expected.end(), rankOrder);
    std::sort(entries.begin(), entries.end(), [](const RankEntry& a, const RankEntry& b) {
        return RedisRanking::Member(a) < RedisRanking::Member(b);
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].no, expected[i].no) << i;
        const RankEntry back = RedisRanking::FromMember(RedisRanking::Member(expected[i]));
        EXPECT_EQ(std::tie(back.no, back.name, back.trophy, back.xp),
                  std::tie(expected[i].no, expected[i].name, expected[i].trophy, expected[i].xp));
    }
    EXPECT_EQ(RedisRanking::FromMember("short").no, 0); // a malformed member decodes to nothing
}

#if MC_HAVE_POSTGRESQL
TEST(SqlText, PlaceholdersBecomeNumberedDollarsOutsideQuotes) {
    const struct {
        const char* in;
        const char* out;
        int params;
    } cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"UPDATE a SET x = ?2 WHERE no = ?1", "UPDATE a SET x = $2 WHERE no = $1", 2},
        {"VALUES (?1, ?7, ?7)", "VALUES ($1, $7, $7)", 7},
        {"SELECT '?1', ?12", "SELECT '?1', $12", 12},
        {"SELECT ? FROM t", "SELECT ? FROM t", 0},
    };
    for (const auto& c : cases) {
        int params = -1;
        EXPECT_EQ(PgPlaceholders(c.in, params), c.out) << c.in;
        EXPECT_EQ(params, c.params) << c.in;
    }
}
#endif

TEST(SqlText, StoreAddressesAreLoggedWithoutTheirPassword) {
    EXPECT_EQ(RedactedAddress("postgresql://mc:s3cret@db.example:5432/mc"),
              "postgresql://mc:***@db.example:5432/mc");
    EXPECT_EQ(RedactedAddress("postgresql://mc@127.0.0.1/mc"), "postgresql://mc@127.0.0.1/mc");
    EXPECT_EQ(RedactedAddress("sqlite:/data/motocircuit.db"), "sqlite:/data/motocircuit.db");
    EXPECT_EQ(RedactedAddress("host=db password=x"), "(store)");
    EXPECT_EQ(Store::SqlitePath("", "/d"), "/d/motocircuit.db");
    EXPECT_EQ(Store::SqlitePath("sqlite:/x/y.db", "/d"), "/x/y.db");
    EXPECT_EQ(Store::SqlitePath("postgresql://h/db", "/d"), "");
    EXPECT_THROW(Store::SqlitePath("mysql://h/db", "/d"), SqlError);
    EXPECT_THROW(Store::SqlitePath("sqlite:", "/d"), SqlError);
}

} // namespace
