// Rewarded videos through the game binary in the region that shows ads, against the real game
// server on loopback over TLS publishing a picture ad and a video ad: a watched video pays once
// and starts its cool-down, an early close pays nothing, a network with nothing to show ends in
// "not available", the consent answer reaches the network, the wheel pays what it shows, and a
// kill in the middle of an ad or of a spin never pays twice. The server's counts match.
#include "tests/game/ads/TestVideo.h"
#include "tests/game/cli/DriveRun.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TempFolder.h"

#include "game/events/EventPicture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using drive_test::DriveOptions;
using drive_test::LiveDrive;
using Json = nlohmann::ordered_json;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasPopup(const Json& state, const std::string& name) {
    for (const Json& p : state["popups"])
        if (p == name)
            return true;
    return false;
}

// The visible widget of that name (and uid, when given) whose path starts with `under`.
Json FindWidget(const Json& widgets, const std::string& name, const Json& uid = nullptr,
                const std::string& under = "") {
    for (const Json& w : widgets["widgets"])
        if (w["name"] == name && (uid.is_null() || w["uid"] == uid) &&
            w["path"].get<std::string>().rfind(under, 0) == 0)
            return w;
    return nullptr;
}

class DriveAds : public ::testing::Test {
protected:
    void SetUp() override { server = std::make_unique<servertest::ServerProcess>(); }

    // A picture ad that may be closed after a second, then a one-second video ad, both rewarded
    // (the network fills requests from them in turn), and an interstitial picture.
    void PublishAds() {
        const auto upload = server->Dir() / "upload";
        std::filesystem::create_directories(upload);
        EventTexture picture;
        picture.Width = 64;
        picture.Height = 32;
        picture.Rgba.assign(64 * 32 * 4, 200);
        WriteFile(upload / "poster.jpg", EventPicture::EncodeJpeg(picture));
        WriteFile(upload / "break.jpg", EventPicture::EncodeJpeg(picture));
        std::string error;
        ASSERT_TRUE(WriteTestVideo(upload / "clip.mp4", TestVideoSpec{}, error)) << error;
        WriteFile(
            upload / "ads.json",
            R"({"ads":[)"
            R"({"id":"poster","slot":"rewarded","creative":"poster.jpg","length":3,"close_after":1},)"
            R"({"id":"clip","slot":"rewarded","creative":"clip.mp4","length":2,"close_after":1},)"
            R"({"id":"break","slot":"interstitial","creative":"break.jpg","length":2,"close_after":1}]})");
        const auto [code, out] = server->Admin({"publish", (upload / "ads.json").string(), "--ads"});
        ASSERT_EQ(code, 0) << out;
    }

    DriveOptions Options() const {
        DriveOptions o;
        o.env = {"MOTOCIRCUIT_SERVER=" + server->Address(),
                 std::string("MOTOCIRCUIT_SERVER_KEY=") + servertest::Key,
                 std::string("MOTOCIRCUIT_SERVER_PROJECT=") + servertest::Project,
                 "MOTOCIRCUIT_SERVER_CA=" + (server->Dir() / "tls" / "ca.pem").string()};
        o.args = {"--store", "CafeBazaar"};
        return o;
    }

    // Starts the game on `data` and waits for Home and for the ads to be fetched and loaded.
    std::unique_ptr<LiveDrive> Start(const std::filesystem::path& data) {
        auto game = std::make_unique<LiveDrive>(data, Options());
        EXPECT_EQ(game->Send(R"({"do":"until","section":"Home","timeout":600})")["ok"], true) << game->Out();
        game->Send(R"({"do":"wait","seconds":3})");
        return game;
    }

    static Json State(LiveDrive& game) { return game.Send(R"({"do":"state"})"); }
    static int Gold(LiveDrive& game) { return State(game)["profile"]["gold"].get<int>(); }
    static int Oil(LiveDrive& game) { return State(game)["profile"]["money"].get<int>(); }
    static Json Widgets(LiveDrive& game) { return game.Send(R"({"do":"widgets"})"); }
    // The oil video row of the gold shop (the row shown where the shop opens).
    static Json OilRow(LiveDrive& game) { return FindWidget(Widgets(game), "btnBuy", -4); }

    // Runs until a state holds `done`, one game second at a time, for at most `seconds`.
    static Json WaitFor(LiveDrive& game, const std::function<bool(const Json&)>& done, int seconds) {
        Json state = State(game);
        for (int i = 0; i < seconds && !done(state); ++i) {
            game.Send(R"({"do":"wait","seconds":1})");
            state = State(game);
        }
        return state;
    }

    // The server's counts: "id\tslot\timpressions\tcompletions\tclicks" lines.
    std::string Counts() const { return server->Admin({"ads"}).second; }

    std::unique_ptr<servertest::ServerProcess> server;
};

TEST_F(DriveAds, AWatchedVideoPaysOnceAndStartsItsCoolDownAnEarlyCloseNothing) {
    ASSERT_NO_FATAL_FAILURE(PublishAds());
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    auto game = Start(data);
    ASSERT_EQ(game->Send(R"({"do":"tap","name":"btnGold"})")["ok"], true) << game->Out();
    const int oil = Oil(*game);
    ASSERT_TRUE(OilRow(*game)["enabled"].get<bool>()) << game->Out();

    // The first ad asks for consent; the decline reaches the network as non-personalised.
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    ASSERT_TRUE(HasPopup(State(*game), "PrivacyPolicy")) << game->Out();
    game->Send(R"({"do":"tap","name":"btnDecline"})");
    // The picture ad plays; closed after its first second it pays nothing and starts no wait.
    game->Send(R"({"do":"wait","seconds":1.5})");
    const Json close = FindWidget(Widgets(*game), "btnClose", nullptr, "House Ad");
    ASSERT_FALSE(close.is_null()) << game->Out();
    game->Send(Json{{"do", "tap"}, {"path", close["path"]}}.dump());
    game->Send(R"({"do":"wait","seconds":2})");
    EXPECT_EQ(Oil(*game), oil);
    EXPECT_TRUE(OilRow(*game)["enabled"].get<bool>());

    // The video ad watched to its end pays the oil once, and the row waits.
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    EXPECT_FALSE(HasPopup(State(*game), "PrivacyPolicy")); // asked once
    game->Send(R"({"do":"wait","seconds":4})");
    const Json state = State(*game);
    EXPECT_EQ(state["profile"]["money"].get<int>(), oil + 400) << game->Out();
    EXPECT_EQ(state["profile"]["tags"]["gdpr_consent"], 0);
    const Json row = OilRow(*game);
    EXPECT_FALSE(row["enabled"].get<bool>());
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    game->Send(R"({"do":"wait","seconds":4})");
    EXPECT_EQ(Oil(*game), oil + 400);
    // The free-gold popup's video row leads to the wheel.
    game->Send(R"({"do":"key","key":"Back"})");
    game->Send(R"({"do":"tap","name":"btnFreeGold"})");
    std::string videoRow;
    const Json freeGold = Widgets(*game);
    for (const Json& w : freeGold["widgets"])
        if (w["name"] == "btnMe" && w["path"].get<std::string>().find("rowVideo") != std::string::npos)
            videoRow = w["path"];
    ASSERT_FALSE(videoRow.empty()) << game->Out();
    game->Send(Json{{"do", "tap"}, {"path", videoRow}}.dump());
    const Json wheel = State(*game);
    EXPECT_TRUE(HasPopup(wheel, "VideoReward")) << wheel.dump().substr(0, 300);
    EXPECT_FALSE(HasPopup(wheel, "FreeGold"));
    EXPECT_EQ(game->Finish(), 0);

    const std::string log = ReadFile(tmp / "data-live-err.txt");
    EXPECT_NE(log.find("[ads] personalised ads off"), std::string::npos);
    EXPECT_EQ(log.find("[ads] personalised ads allowed"), std::string::npos);
    const std::string counts = Counts();
    EXPECT_NE(counts.find("poster\trewarded\t1\t0\t0\n"), std::string::npos) << counts;
    EXPECT_NE(counts.find("clip\trewarded\t1\t1\t0\n"), std::string::npos) << counts;
}

TEST_F(DriveAds, NothingToShowEndsInNotAvailableWithNothingPaid) {
    // The server publishes no ads: every load fails.
    const test_support::TempFolder tmp;
    auto game = Start(tmp / "data");
    game->Send(R"({"do":"tap","name":"btnGold"})");
    const int oil = Oil(*game);
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    ASSERT_TRUE(HasPopup(State(*game), "PrivacyPolicy")) << game->Out();
    game->Send(R"({"do":"tap","name":"btnAccept"})");
    const Json state = WaitFor(
        *game, [](const Json& s) { return !s["toast"].is_null(); }, 30);
    ASSERT_TRUE(state["toast"].is_string()) << game->Out();
    EXPECT_FALSE(state["toast"].get<std::string>().empty());
    EXPECT_EQ(state["profile"]["money"].get<int>(), oil);
    EXPECT_TRUE(OilRow(*game)["enabled"].get<bool>()); // no cool-down for nothing
    EXPECT_EQ(game->Finish(), 0);
    const std::string log = ReadFile(tmp / "data-live-err.txt");
    EXPECT_NE(log.find("[ads] personalised ads allowed"), std::string::npos);
}

TEST_F(DriveAds, TheWheelPaysItsFirstSectionAndAKillNeverPaysTwiceNorLosesAVideo) {
    ASSERT_NO_FATAL_FAILURE(PublishAds());
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    auto mainText = [](LiveDrive& game) {
        const Json w = FindWidget(Widgets(game), "btnMain");
        return w.is_null() ? std::string() : w["text"].get<std::string>();
    };
    auto game = Start(data);
    const int gold = Gold(*game);
    game->Send(R"({"do":"tap","name":"btnVideoReward"})");
    // The button's face per stage (the region's menus are in Persian).
    const std::string view = mainText(*game);
    ASSERT_FALSE(view.empty()) << game->Out();
    game->Send(R"({"do":"tap","name":"btnMain"})");
    game->Send(R"({"do":"tap","name":"btnAccept"})");
    game->Send(R"({"do":"wait","seconds":4})"); // the picture ad, watched
    const std::string spin = mainText(*game);
    ASSERT_NE(spin, view) << game->Out();
    // Killed with the video watched and not yet spent: the spin waits on the next start.
    game->Kill(SIGKILL);

    game = Start(data);
    game->Send(R"({"do":"tap","name":"btnVideoReward"})");
    ASSERT_EQ(mainText(*game), spin) << game->Out();
    EXPECT_EQ(Gold(*game), gold);
    // Killed right after the press: the spin is paid once and not owed again.
    game->Send(R"({"do":"tap","name":"btnMain","settle":false})");
    game->Kill(SIGKILL);

    game = Start(data);
    // A first spin always wins the first section: 10 gold at level 1.
    EXPECT_EQ(Gold(*game), gold + 10) << game->Out();
    game->Send(R"({"do":"tap","name":"btnVideoReward"})");
    const std::string ok = mainText(*game);
    EXPECT_NE(ok, spin);
    EXPECT_NE(ok, view);
    EXPECT_EQ(State(*game)["profile"]["tags"]["wheel_spinned"], 1);
    game->Send(R"({"do":"tap","name":"btnMain"})"); // OK closes it
    EXPECT_FALSE(HasPopup(State(*game), "VideoReward"));

    // Killed while an oil video plays: nothing paid, nothing owed; watched again, paid once.
    const int oil = Oil(*game);
    game->Send(R"({"do":"tap","name":"btnGold"})");
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    game->Send(R"({"do":"wait","seconds":0.5})");
    game->Kill(SIGKILL);
    game = Start(data);
    EXPECT_EQ(Oil(*game), oil);
    game->Send(R"({"do":"tap","name":"btnGold"})");
    ASSERT_TRUE(OilRow(*game)["enabled"].get<bool>()) << game->Out();
    game->Send(R"({"do":"tap","name":"btnBuy","uid":-4})");
    EXPECT_FALSE(HasPopup(State(*game), "PrivacyPolicy")); // the answer survived the kills
    game->Send(R"({"do":"wait","seconds":5})");
    EXPECT_EQ(Oil(*game), oil + 400) << game->Out();
    EXPECT_EQ(Gold(*game), gold + 10);
    EXPECT_EQ(game->Finish(), 0);

    // Shown: the picture ad three times (each start fills its first request with it), watched
    // to its end twice; the killed showing counts its impression only.
    const std::string counts = Counts();
    EXPECT_NE(counts.find("poster\trewarded\t3\t2\t0\n"), std::string::npos) << counts;
    EXPECT_NE(counts.find("clip\trewarded\t0\t0\t0\n"), std::string::npos) << counts;
}

// Campaign races with the autopilot: the ending's 2x pays this race's prize once more, and
// interstitials keep their pace: the first return to the garage shows one, later ones every
// IntADMissionCount (3) campaign races or on a level-up, never two for one return.
TEST_F(DriveAds, TwoTimesPaysThisRacesPrizeOnceAndInterstitialsKeepTheirPace) {
    ASSERT_NO_FATAL_FAILURE(PublishAds());
    const test_support::TempFolder tmp;
    auto game = Start(tmp / "data");
    game->Send(R"({"do":"autopilot","on":true})");
    auto interstitials = [this] {
        const std::string counts = Counts();
        const std::size_t at = counts.find("break\tinterstitial\t");
        return at == std::string::npos ? -1 : std::stoi(counts.substr(at + 19));
    };
    // Races the mission offered from Home (the first time with the controls tutorial); the
    // money the race paid.
    auto race = [&](bool first) {
        const int before = Oil(*game);
        game->Send(R"({"do":"tap","name":"btnRace"})");
        game->Send(R"({"do":"until","section":"SelectMission","timeout":5})");
        if (!first) { // later visits open on the class list
            game->Send(R"({"do":"tap","name":"btnAmature","uid":0})");
            game->Send(R"({"do":"wait","seconds":1})");
        }
        game->Send(R"({"do":"tap","name":"btnStart"})");
        game->Send(R"({"do":"until","section":"MissionAction","timeout":120})");
        if (first) {
            game->Send(R"({"do":"wait","seconds":3})");
            game->Send(R"({"do":"tap","name":"btnMain"})"); // the controls tutorial
        }
        const Json finished = game->Send(R"({"do":"until","race":"finished","timeout":900})");
        EXPECT_EQ(finished["ok"], true) << finished.dump().substr(0, 600);
        game->Send(R"({"do":"wait","seconds":15})"); // the ending's reveal
        return Oil(*game) - before;
    };
    // Watches the ending's 2x video: this race's prize once more, and the button is gone.
    auto doubled = [&](int prize) {
        const int before = Oil(*game);
        ASSERT_FALSE(FindWidget(Widgets(*game), "btn2xReward").is_null()) << game->Out();
        game->Send(R"({"do":"tap","name":"btn2xReward"})");
        if (HasPopup(State(*game), "PrivacyPolicy"))
            game->Send(R"({"do":"tap","name":"btnAccept"})"); // the first ad asks
        game->Send(R"({"do":"wait","seconds":5})");
        EXPECT_EQ(Oil(*game), before + prize) << game->Out();
        EXPECT_TRUE(FindWidget(Widgets(*game), "btn2xReward").is_null());
        game->Send(R"({"do":"wait","seconds":5})");
        EXPECT_EQ(Oil(*game), before + prize); // once
    };
    // Back to the garage; whether a level-up came with it.
    auto home = [&] {
        game->Send(R"({"do":"tap","name":"btnGoMainBase"})");
        game->Send(R"({"do":"until","section":"Home","timeout":120})");
        game->Send(R"({"do":"wait","seconds":4})"); // an interstitial plays out
        const bool levelUp = HasPopup(State(*game), "LevelUp");
        if (levelUp)
            game->Send(R"({"do":"tap","name":"btnGather"})");
        game->Send(R"({"do":"wait","seconds":4})");
        return levelUp;
    };

    int counter = 1000, expected = 0; // the pacing counter starts high in this region
    // Five races: the first return, a level-up on the way, then the third race since.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("race " + std::to_string(i + 1));
        const int prize = race(i == 0);
        // The first race pays (the autopilot's place); a later one that pays nothing (fifth)
        // offers no doubling.
        if (i == 0) {
            ASSERT_GT(prize, 0) << game->Out();
        }
        if (i == 0 || (i == 4 && prize > 0)) {
            ASSERT_NO_FATAL_FAILURE(doubled(prize));
        }
        ++counter;
        const bool levelUp = home();
        if (counter >= 3 || levelUp) {
            counter = 0;
            ++expected;
        }
        EXPECT_EQ(interstitials(), expected) << Counts();
    }
    EXPECT_GE(expected, 2);
    EXPECT_EQ(game->Finish(), 0);
}

} // namespace
