// What the start popup's buttons do with the server's events: targets checked
// before they reach the host, and the rating kept, sent and counted.
#include "tests/game/flow/FlowFixture.h"

#include "game/events/EventAction.h"

namespace {

// Calls the event buttons' actions directly and checks what reaches the host, the player's profile
// and the packet queue. The fixture brings the game to the home section under default server
// settings, then empties the queue and the recorded host calls, so a test counts only what its own
// action caused. The plain tests need no running game: they check the rules for targets and the
// limit on buttons by themselves.
class EventActionTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ServerManager::SettingsOverride = ServerSettings{};
        Start();
        ASSERT_TRUE(RunToHome());
        PacketManager::PacketQueue.clear();
        host.calls.clear();
    }
    void TearDown() override {
        ServerManager::SettingsOverride.reset();
        FlowTest::TearDown();
    }
    static GameEvent Event(const std::string& type, const std::string& info) {
        GameEvent e;
        e.Type = type;
        e.Title = type + " title";
        e.AdditionalInfo = info;
        return e;
    }
};

} // namespace

TEST(EventTargets, OnlyPlainTargetsPass) {
    struct Case {
        const char* text;
        bool website, package, channel;
    };
    const Case cases[] = {
        {"https://example.com/news?id=3#top", true, false, false},
        {"https://example.com", true, false, false},
        {"https://example.com:8443/a", true, false, false},
        {"http://example.com", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"https://", false, false, false},
        {"https:///path", false, false, false},
        {"https://exa mple.com", false, false, false},
        {"https://example.com/a b", false, false, false},
        {"intent://x#Intent;end", false, false, false},
        {"com.motocircuit.game", false, true, false},
        {"com.moto-circuit", false, false, false},
        {"com.moto;rm", false, false, false},
        {"moto_channel", false, true, true},
        {"moto", false, true, false},                              // too short for a channel
        {"abcdefghijklmnopqrstuvwxyz0123456", false, true, false}, // 33: too long
        {"moto/channel", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EventAction::IsWebsite(c.text), c.website);
        EXPECT_EQ(EventAction::IsPackageId(c.text), c.package);
        EXPECT_EQ(EventAction::IsChannelId(c.text), c.channel);
    }
}

TEST_F(EventActionTest, AnEventsButtonReachesTheHostOnlyWithACheckedTarget) {
    engine::ScopedLogCapture quiet;
    // Only the part before the # becomes the target, so the host gets "com.other.app".
    EXPECT_TRUE(EventAction::RunOneButton(Event("Cafe", "com.other.app#extra")));
    // Blanks around the name are trimmed before the check.
    EXPECT_TRUE(EventAction::RunOneButton(Event("Telegram", " moto_channel ")));
    EXPECT_TRUE(EventAction::RunOneButton(Event("Website", "https://example.com/news")));
    EXPECT_FALSE(EventAction::RunOneButton(Event("Upgrade", "com.other.app\"; x")));
    EXPECT_FALSE(EventAction::RunOneButton(Event("Telegram", "../../x")));
    EXPECT_FALSE(EventAction::RunOneButton(Event("Website", "file:///etc/passwd")));
    EXPECT_FALSE(EventAction::RunOneButton(Event("GiftCode", "x")));
    // Seven events ran and three calls were recorded, so the four that returned false left no
    // trace at the host. ASSERT is used because the lines below index into the list.
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].method, "showApp");
    EXPECT_EQ(host.calls[0].args[0], HostArg(std::string("com.other.app")));
    EXPECT_EQ(host.calls[1].method, "showTelegramChannel");
    EXPECT_EQ(host.calls[1].args, (HostArgs{std::string("moto_channel")}));
    EXPECT_EQ(host.calls[2].method, "openUrl");
    EXPECT_TRUE(quiet.Contains("Event target refused"));
}

TEST_F(EventActionTest, TheRatingIsKeptSentAndCounted) {
    // A good rating is kept as 1 and also opens the store page. The refusal further down is kept
    // as 2 and leaves the store count at 1, yet it too queues an update.
    EventAction::RateUs(true);
    EXPECT_EQ(GameManager::Client->rate_us, 1);
    EXPECT_EQ(host.CountOf("rateUsOnStore"), 1u);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("rate_us", 0), 1);
    ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
    // A reference into the queue, so it must not be used after the clear below.
    const Packet& update = PacketManager::PacketQueue.front();
    ASSERT_TRUE(update.JsonDic);
    EXPECT_TRUE(update.JsonDic->contains("rate_us"));
    PacketManager::PacketQueue.clear();

    EventAction::RateUs(false);
    EXPECT_EQ(GameManager::Client->rate_us, 2);
    EXPECT_EQ(host.CountOf("rateUsOnStore"), 1u);
    EXPECT_EQ(PacketManager::PacketQueue.size(), 1u);
    // Kept on the device: a restart reads it back.
    Stop();
    Start();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(GameManager::Client->rate_us, 2);
}

TEST(EventButtons, MoreEventsThanButtonsShowsTheFirstAndLogsTheRest) {
    std::vector<GameEvent> events(5);
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i].Title = "event " + std::to_string(i);
    engine::ScopedLogCapture log;
    // With room for 3 of 5, events 0 to 2 are shown and the titles of 3 and 4 go to the log.
    EXPECT_EQ(EventAction::ShownEvents(events, 3), 3u);
    EXPECT_FALSE(log.Contains("event 2"));
    EXPECT_TRUE(log.Contains("event 3"));
    EXPECT_TRUE(log.Contains("event 4"));
    // A limit above the number of events gives that number, here 5.
    EXPECT_EQ(EventAction::ShownEvents(events, 8), 5u);
}
