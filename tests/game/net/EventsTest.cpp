// The start events: filtering, the picture cache and downloads, and the
// start popup, on a headless game whose events answer the test supplies.
#include "tests/game/flow/FlowFixture.h"

#include "NetFixture.h"
#include "game/events/EventAction.h"
#include "game/events/EventManager.h"
#include "game/events/EventPicture.h"
#include "game/net/RemoteConfigManager.h"

#include <fstream>

using nettest::ReceivedRequest;
using nettest::ScriptedAnswer;

namespace {

// Feeds event files to a running headless game and checks which events stay, where their pictures
// come from and whether the start popup opens. Deliver queues the events request, takes it off the
// queue and calls its callback by hand, so the test decides the answer. Pictures are either put
// into the cache beforehand or served by a scripted TLS server, and small ones are encoded on the
// spot from a single shade. The session count, the rating tag and the gift code steer the filter,
// and the titles of shown events are collected for the checks.
std::string SmallJpeg(unsigned char shade) {
    EventTexture t;
    t.Width = 8;
    t.Height = 4;
    t.Rgba.assign(8 * 4 * 4, shade);
    return EventPicture::EncodeJpeg(t);
}

class EventsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ServerManager::SettingsOverride = ServerSettings{};
        Start();
        ASSERT_TRUE(RunToHome());
        PacketManager::PacketQueue.clear();
        // Set only after the home section is reached, so that shown starts with the events a test
        // delivers.
        EventManager::ShowEvent = [this](const GameEvent& e) { shown.push_back(e.Title); };
        CommonDB::GiftCode = "none";
    }
    void TearDown() override {
        EventManager::ShowEvent = nullptr;
        ServerManager::SettingsOverride.reset();
        FlowTest::TearDown();
        // One test points the transport at its own server, so the settings and the transport are
        // put back for the tests that follow.
        ServerManager::ApplySettings(ServerSettings{});
        ServerManager::ResetTransport();
    }
    // Queues the events request and completes it with `file`.
    void Deliver(const std::optional<std::string>& file) {
        PacketManager::EventLoad();
        // Needs an empty queue beforehand: exactly one packet must be there, or the wrong callback
        // could be run.
        ASSERT_EQ(PacketManager::PacketQueue.size(), 1u);
        // Copied because clearing the queue destroys the original, and cleared before the callback
        // so that requests it makes are kept.
        Packet p = PacketManager::PacketQueue.front();
        PacketManager::PacketQueue.clear();
        EXPECT_EQ(p.Url, "files/Events.info");
        p.Callback(file);
    }
    void Cache(const std::string& picture, const std::string& bytes) {
        std::ofstream(EventManager::CachePath(picture), std::ios::binary) << bytes;
    }
    std::size_t StartPopups() const {
        // The history is not cleared between deliveries, so the count adds up over a whole test.
        return std::count(GUIManager::Me->PopupHistory.begin(), GUIManager::Me->PopupHistory.end(),
                          POPUP::StartPopup);
    }
    std::vector<std::string> shown;
};

// Two lines come before the first event; a file with just these is valid and gives no events.
const std::string Header = "id,show,condition,type,title,picture,info,button,x\nheaders\n";

} // namespace

TEST_F(EventsTest, FilteringAndCachedPicturesOpenThePopupOnceWithTheFirstEvent) {
    Cache("a.jpg", SmallJpeg(10));
    Cache("b.jpg", SmallJpeg(200));
    // Each row tests one rule. The first also has blanks and a capital in its boolean, which must
    // still read as true.
    const std::string file = Header + "1, True ,,Cafe,First,a.jpg,x#y,Go,10\n"
                                      "2,false,,Cafe,Hidden,a.jpg,,Go,0\n"
                                      "3,true,giftCode,GiftCode,Gift while none,a.jpg,,Go,0\n"
                                      "4,true,!hasLastVer,Upgrade,Old build only,a.jpg,,Go,0\n"
                                      "5,true,hasLastVer,Website,Second,b.jpg,,Open,-3\n"
                                      "6,true,rateUs,RateUs,Rate,b.jpg,,Rate,0\n";
    ZorvanAnalytics::SetTag("sessions", 1);
    Deliver(file);
    EXPECT_TRUE(EventManager::Me->ActiveGameEvents.empty()) << "no events on the first start";

    ZorvanAnalytics::SetTag("sessions", 2);
    Deliver(file);
    // Rows 1 and 5 remain: row 2 is switched off, row 3 needs a gift code, row 4 negates a
    // condition that holds, and row 6 waits for the third session.
    ASSERT_EQ(EventManager::Me->ActiveGameEvents.size(), 2u);
    // The info is kept whole here; it is cut at the # only when the button is used.
    EXPECT_EQ(EventManager::Me->ActiveGameEvents[0].AdditionalInfo, "x#y");
    EXPECT_EQ(EventManager::Me->ActiveGameEvents[1].ButtonPosX, -3);
    EXPECT_EQ(EventManager::Me->ActiveGameEvents[1].Image.Width, 8);
    EXPECT_EQ(StartPopups(), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"First"}));

    // From the third start the rating event shows, until the player has rated.
    ZorvanAnalytics::SetTag("sessions", 3);
    Deliver(file);
    EXPECT_EQ(EventManager::Me->ActiveGameEvents.size(), 3u);
    ZorvanAnalytics::SetTag("rate_us", 1);
    CommonDB::GiftCode = "Spring";
    Deliver(file);
    // The count stays at 3 although the set changes: the rating event leaves and the gift code
    // event joins. The title at index 1 tells the two apart and shows that the file's order is
    // kept.
    ASSERT_EQ(EventManager::Me->ActiveGameEvents.size(), 3u);
    EXPECT_EQ(EventManager::Me->ActiveGameEvents[1].Title, "Gift while none");
    // Differs from "Spring" in case only, and still counts as redeemed.
    GameManager::Client->gift_code = "spring";
    Deliver(file);
    EXPECT_EQ(EventManager::Me->ActiveGameEvents.size(), 2u) << "a redeemed gift code's event goes";
}

TEST_F(EventsTest, MalformedFilesKeepWhatCameBeforeAndOpenNoPopup) {
    ZorvanAnalytics::SetTag("sessions", 5);
    Cache("a.jpg", SmallJpeg(10));
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::size_t events;
        bool logged;
    };
    // Reading stops at a bad row but keeps the good ones before it, so the boolean case ends with
    // one event. A file of just the two header lines is no error and logs nothing.
    const Case cases[] = {
        {"failure", std::nullopt, 0, true},
        {"one line", std::string("only a header"), 0, true},
        {"headers only", Header, 0, false},
        {"bad boolean after a good row",
         Header + "1,true,,Cafe,Good,a.jpg,,Go,0\n2,yes,,Cafe,Bad,a.jpg,,Go,0\n", 1, true},
        {"too few columns", Header + "1,true,,Cafe\n", 0, true},
        {"bad integer", Header + "1,true,,Cafe,T,a.jpg,,Go,ten\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, events left from the case before could be counted for a file that failed.
        if (EventManager::Me)
            EventManager::Me->ActiveGameEvents.clear();
        engine::ScopedLogCapture log;
        GameManager::Me->DebugMode = DebugMODE::DefaultDebug;
        Deliver(c.file);
        GameManager::Me->DebugMode = DebugMODE::NoDebug;
        EXPECT_EQ(EventManager::Me ? EventManager::Me->ActiveGameEvents.size() : 0u, c.events);
        EXPECT_EQ(log.Contains(GameDic::tr(Dic::unexpected_error_sys)), c.logged);
    }
    // Counted over all the cases together, since the history is never cleared.
    EXPECT_EQ(StartPopups(), 1u) << "only the good row of the bad-boolean case counted";
}

TEST_F(EventsTest, PicturesComeFromTheServerAndAreCached) {
    nettest::TestCA ca;
    const std::string caFile = (m_dir / "ca.pem").string();
    ca.WriteCertFile(caFile);
    const std::string jpeg = SmallJpeg(90);
    // The junk file is answered with 200, so only a look at its content can refuse it; other
    // unknown names get 404.
    nettest::ScriptedTlsServer server(ca.IssueLoopback(), [&](const ReceivedRequest& r) {
        if (r.path == "/api/motocircuit/files/new.jpg")
            return ScriptedAnswer{200, jpeg};
        if (r.path == "/api/motocircuit/files/junk.jpg")
            return ScriptedAnswer{200, "<html>not a picture</html>"};
        return ScriptedAnswer{404, ""};
    });
    ServerManager::ApplySettings(LocalServer(server.address(), caFile));
    ZorvanAnalytics::SetTag("sessions", 4);
    // Runs for the full time instead of until a condition, because the refused pictures are
    // expected to cause nothing that could be waited for.
    auto runNet = [&](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            runner->RunFrame();
            ServerManager::Http().Wait(2);
        }
    };

    Deliver(Header + "1,true,,Cafe,New,new.jpg,,Go,0\n");
    runNet(1.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"New"}));
    // The cache keeps the picture's name with the extension changed to .dat.
    ASSERT_TRUE(std::filesystem::exists(m_dir / "new.dat"));
    // Decoding the cached file shows that the picture was stored whole, not merely that a file was
    // made.
    EXPECT_TRUE(EventPicture::Decode(
        std::string(std::istreambuf_iterator<char>(std::ifstream(m_dir / "new.dat").rdbuf()), {})));

    // A picture that is not one, a missing one, or a name that is not a plain file name:
    // the popup does not open, and nothing is written outside the data folder.
    for (const char* picture : {"junk.jpg", "missing.jpg", "../escape.jpg"}) {
        SCOPED_TRACE(picture);
        shown.clear();
        engine::ScopedLogCapture quiet;
        Deliver(Header + "1,true,,Cafe,T," + picture + ",,Go,0\n");
        runNet(0.5);
        EXPECT_TRUE(shown.empty());
    }
    // "../escape.jpg" would land one folder above the data folder if its name were used as given.
    EXPECT_FALSE(std::filesystem::exists(m_dir.parent_path() / "escape.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "junk.dat"));

    // A damaged cache file is fetched again.
    Cache("new.jpg", "damaged");
    Deliver(Header + "1,true,,Cafe,Again,new.jpg,,Go,0\n");
    runNet(1.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Again"}));
}

TEST_F(EventsTest, TheShippedExampleEventsOpenThePopupWithCheckedTargets) {
    const std::filesystem::path folder = std::filesystem::path(MC_SOURCE_DIR) / "content" / "events";
    auto read = [&folder](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The pictures as the server would deliver them, already in the device cache.
    Cache("event_welcome.jpg", read("event_welcome.jpg"));
    Cache("event_rate.jpg", read("event_rate.jpg"));
    // The rating event needs at least three sessions, and it is one of the two events expected
    // here.
    ZorvanAnalytics::SetTag("sessions", 3);
    Deliver(read("Events.info"));
    ASSERT_EQ(EventManager::Me->ActiveGameEvents.size(), 2u);
    EXPECT_EQ(StartPopups(), 1u);
    const GameEvent& website = EventManager::Me->ActiveGameEvents[0];
    EXPECT_EQ(website.Type, "Website");
    // The width comes from decoding, so it shows that the real picture was read from the cache.
    EXPECT_EQ(website.Image.Width, 666);
    EXPECT_TRUE(EventAction::IsWebsite(EventAction::Target(website)));
    EXPECT_EQ(EventManager::Me->ActiveGameEvents[1].Type, "RateUs");
    // The shipped settings name the same database that the game uses by default when it has no
    // server.
    EXPECT_EQ(RemoteConfigManager::Parse(read("RemoteConfig.json"))->at("db_name"), "CommonDB.info");
}
