/*
 * Checks the analytics target that appends events to a local file. Tags are changed through
 * ZorvanAnalytics, or an event is logged directly, and the file is then parsed back line by line.
 * The last test makes the file impossible to write and checks that the tag itself is still saved.
 */
#include "AnalyticsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/analytics/LocalAnalyticsLog.h"

#include <fstream>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

class LocalAnalyticsLogTest : public AnalyticsFixture {};

// Each line must be a complete JSON document, since parse throws on a blank or broken one. A file
// that cannot be opened gives an empty list.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

} // namespace

TEST_F(LocalAnalyticsLogTest, AppendsOneJsonLinePerEvent) {
    LocalAnalyticsLog local(folder / "events.jsonl");
    // Takes the place of the fixture's recorder, so the tag calls below reach the file.
    AnalyticsPlatform::Current = &local;
    ZorvanAnalytics::AddTag("sessions", 1);
    ZorvanAnalytics::SetTag("store", "Myket");
    ZorvanAnalytics::SetTag("milage", 0.5f);

    // The log object is still alive here, so every event must already have reached the file.
    const std::vector<Json> lines = ReadLines(folder / "events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "sessions");
    EXPECT_EQ(lines[0]["parameter"], "sessions");
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_TRUE(lines[0]["time"].is_number_integer());
    EXPECT_EQ(lines[1]["value"], "Myket");
    EXPECT_EQ(lines[2]["value"], 0.5);
}

TEST_F(LocalAnalyticsLogTest, DefaultsToThePersistentDataFolder) {
    engine::Paths::SetPersistentDataPath(folder / "data");
    LocalAnalyticsLog local;
    EXPECT_EQ(local.File(), folder / "data" / "analytics-events.jsonl");
    local.LogEvent("rate_us", "rate_us", 1);
    EXPECT_EQ(ReadLines(local.File()).size(), 1u);
    // The path is set through a static call, so it is emptied again and does not carry over to
    // later tests.
    engine::Paths::SetPersistentDataPath({});
}

TEST_F(LocalAnalyticsLogTest, AFailedWriteIsLoggedNamingTheTag) {
    std::filesystem::create_directories(folder / "a-folder");
    LocalAnalyticsLog local(folder / "a-folder"); // a folder cannot be appended to
    AnalyticsPlatform::Current = &local;
    engine::ScopedLogCapture log;
    // The write error must stop at the log and not reach the game code that changed the tag.
    EXPECT_NO_THROW(ZorvanAnalytics::AddTag("shop_clicked", 1));
    EXPECT_TRUE(log.Contains("Analytics event shop_clicked not written"));
    EXPECT_EQ(StoredTags(), Json::parse(R"({"shop_clicked":1})"));
}
