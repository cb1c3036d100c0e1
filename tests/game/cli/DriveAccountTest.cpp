// The player's account through the game binary against the real game server on loopback over
// TLS: a save code restores a profile on a fresh data folder only after its confirmation (and
// the start is not counted again), wrong codes and the attempt limit say so, an invite and a gift
// code credit once however often they are redeemed, a new name reaches the server and its
// leaderboard rows, and the settings screen's choices survive a restart and a crash.
#include "tests/game/cli/DriveRun.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TempFolder.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "common/InviteCode.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using drive_test::DriveOptions;
using drive_test::LiveDrive;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;

Json State(LiveDrive& game) {
    return game.Send(R"({"do":"state"})");
}

Json Tap(LiveDrive& game, const std::string& name) {
    return game.Send(Json{{"do", "tap"}, {"name", name}}.dump());
}

Json Type(LiveDrive& game, const std::string& name, const std::string& text) {
    return game.Send(Json{{"do", "type"}, {"name", name}, {"text", text}}.dump());
}

// The visible widget of that name, or null.
Json Widget(LiveDrive& game, const std::string& name) {
    const Json answer = game.Send(R"({"do":"widgets"})");
    for (const Json& w : answer["widgets"])
        if (w["name"] == name)
            return w;
    return nullptr;
}

bool Visible(LiveDrive& game, const std::string& name) {
    return !Widget(game, name).is_null();
}

// Runs the game a little at a time, the network answering in between, until `done` holds for
// its state (at most about ten seconds of the wall clock).
Json WaitFor(LiveDrive& game, const std::function<bool(const Json&)>& done) {
    Json state = State(game);
    for (int i = 0; i < 300 && !done(state); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        game.Send(R"({"do":"wait","seconds":0.1})");
        state = State(game);
    }
    return state;
}

Json Idle(LiveDrive& game) {
    return WaitFor(game, [](const Json& s) { return s["profile"]["pending_requests"] == 0; });
}

Json ToastIs(LiveDrive& game, const std::string& text) {
    return WaitFor(game, [&text](const Json& s) { return s["toast"] == text; });
}

// A stored preference of a data folder, deciphered when it is one of the account's.
std::string Pref(const std::filesystem::path& data, const std::string& key, bool ciphered = true) {
    engine::Prefs prefs(data / "prefs.json");
    if (!prefs.Load())
        return {};
    const auto value = prefs.Get(key);
    if (!value)
        return {};
    if (const auto* text = std::get_if<std::string>(&*value)) {
        if (!ciphered)
            return *text;
        common::Cipher::SetPassPhrase(BuildConfig::DefaultCipherPassword);
        return common::Cipher::Decrypt(*text);
    }
    if (const auto* number = std::get_if<int>(&*value))
        return std::to_string(*number);
    if (const auto* real = std::get_if<float>(&*value))
        return std::to_string(*real);
    return {};
}

class DriveAccount : public ::testing::Test {
protected:
    void SetUp() override {
        // Invites credit without races first; four restore attempts per account and window.
        server = std::make_unique<servertest::ServerProcess>(
            std::vector<std::string>{"--invite-min-races", "0", "--restore-attempts", "4"});
    }

    DriveOptions Options() const {
        DriveOptions o;
        o.env = {"MOTOCIRCUIT_SERVER=" + server->Address(),
                 std::string("MOTOCIRCUIT_SERVER_KEY=") + servertest::Key,
                 std::string("MOTOCIRCUIT_SERVER_PROJECT=") + servertest::Project,
                 "MOTOCIRCUIT_SERVER_CA=" + (server->Dir() / "tls" / "ca.pem").string()};
        return o;
    }

    // The game on `data` at Home with its first requests answered.
    std::unique_ptr<LiveDrive> Start(const std::filesystem::path& data) {
        auto game = std::make_unique<LiveDrive>(data, Options());
        EXPECT_EQ(game->Send(R"({"do":"until","section":"Home","timeout":600})")["ok"], true) << game->Out();
        EXPECT_EQ(Idle(*game)["profile"]["pending_requests"], 0) << game->Out();
        return game;
    }

    // The server's record of an account (a number, id or invite code).
    Json Account(const std::string& ref) const {
        const auto [code, out] = server->Admin({"show", ref});
        EXPECT_EQ(code, 0) << out;
        return code == 0 ? Json::parse(out) : Json::object();
    }

    std::unique_ptr<servertest::ServerProcess> server;
};

} // namespace

TEST_F(DriveAccount, ASaveCodeRestoresTheProfileOnAFreshFolderOnlyAfterItsConfirmation) {
    const test_support::TempFolder tmp;
    const auto first = tmp / "first", second = tmp / "second";
    // The first device: an account, renamed so its profile is told apart.
    {
        auto game = Start(first);
        Tap(*game, "btnClient");
        Tap(*game, "btnChangeName");
        Tap(*game, "btnClear");
        Type(*game, "lblInput", "Kept Rider");
        ASSERT_EQ(Tap(*game, "btnOK")["ok"], true);
        EXPECT_EQ(Idle(*game)["profile"]["name"], "Kept Rider");
        EXPECT_EQ(game->Finish(), 0);
    }
    const std::string saveCode = Pref(first, "ClientUN");
    ASSERT_NE(saveCode.find('-'), std::string::npos) << saveCode;
    const std::string wrongPassword = saveCode.substr(0, saveCode.find('-') + 1) + "12345";

    auto game = Start(second);
    const Json fresh = State(*game);
    ASSERT_NE(fresh["profile"]["name"], "Kept Rider");
    const Json sessions = fresh["profile"]["tags"]["sessions"];
    const std::string ownCode = Pref(second, "ClientUN");
    Tap(*game, "btnClient");
    Tap(*game, "btnManualRecovery");

    // Malformed codes never leave the device: no dash, two dashes, a sign, a short code.
    for (const std::string& bad :
         {std::string("abcdefg"), saveCode + "-1", saveCode.substr(0, 8) + "+1", std::string("zzzzzz-1")}) {
        Type(*game, "lblUserIDRestore", bad);
        Tap(*game, "btnRestore");
        const Json s = State(*game);
        EXPECT_EQ(s["toast"], "This save code is not valid.") << bad;
        EXPECT_EQ(s["profile"]["pending_requests"], 0) << bad;
        EXPECT_FALSE(Visible(*game, "btnConfirmRestore")) << bad;
        game->Send(R"({"do":"wait","seconds":2.5})"); // the toast goes
        Tap(*game, "btnClose");
        Tap(*game, "btnManualRecovery"); // a fresh, empty field
    }

    // A well-formed code asks first; cancelling sends nothing and changes nothing.
    Type(*game, "lblUserIDRestore", " " + saveCode + "\n");
    Tap(*game, "btnRestore");
    ASSERT_TRUE(Visible(*game, "btnConfirmRestore"));
    EXPECT_FALSE(Visible(*game, "btnRestore"));
    Tap(*game, "btnCancelRestore");
    EXPECT_TRUE(Visible(*game, "btnRestore"));
    EXPECT_EQ(State(*game)["profile"]["pending_requests"], 0);

    // A wrong password: the server finds no such profile.
    Tap(*game, "btnClose");
    Tap(*game, "btnManualRecovery");
    Type(*game, "lblUserIDRestore", wrongPassword);
    Tap(*game, "btnRestore");
    Tap(*game, "btnConfirmRestore");
    EXPECT_EQ(ToastIs(*game, "This save code is not valid.")["toast"], "This save code is not valid.");
    EXPECT_NE(State(*game)["profile"]["name"], "Kept Rider");
    game->Send(R"({"do":"wait","seconds":2.5})");

    // The right one, in capitals, after its confirmation: the profile of the first device, this
    // device's account now that one, and the start not counted a second time.
    Tap(*game, "btnClose");
    Tap(*game, "btnManualRecovery");
    std::string upper = saveCode;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Type(*game, "lblUserIDRestore", upper);
    Tap(*game, "btnRestore");
    Tap(*game, "btnConfirmRestore");
    const Json restored = WaitFor(*game, [](const Json& s) { return s["profile"]["name"] == "Kept Rider"; });
    EXPECT_EQ(restored["profile"]["name"], "Kept Rider");
    EXPECT_EQ(restored["profile"]["tags"]["sessions"], sessions);
    EXPECT_EQ(restored["toast"], "Restart the game for this change to take effect.");
    EXPECT_EQ(restored["popups"], Json::array({"ClientProperties"})) << "back on the card";
    EXPECT_EQ(game->Finish(), 0);
    EXPECT_EQ(Pref(second, "ClientUN"), saveCode);
    EXPECT_NE(Pref(second, "ClientUN"), ownCode);

    // A restart keeps it.
    auto again = Start(second);
    EXPECT_EQ(State(*again)["profile"]["name"], "Kept Rider");
    EXPECT_EQ(again->Finish(), 0);
}

TEST_F(DriveAccount, ALockedAccountAndTheAttemptLimitSaySoRatherThanNoConnection) {
    const test_support::TempFolder tmp;
    auto owner = Start(tmp / "owner");
    owner->Finish();
    auto locked = Start(tmp / "locked");
    locked->Finish();
    const std::string saveCode = Pref(tmp / "owner", "ClientUN");
    const std::string wrong = saveCode.substr(0, saveCode.find('-') + 1) + "1";
    const std::string lockedCode = Pref(tmp / "locked", "ClientUN");
    ASSERT_EQ(server->Admin({"lock", Pref(tmp / "locked", "ClientNo", false)}).first, 0);

    auto game = Start(tmp / "other");
    const Json ownName = State(*game)["profile"]["name"];
    Tap(*game, "btnClient");
    // Four attempts from one address in the window: the locked account's right code, then wrong
    // passwords; the fifth is refused.
    std::vector<Json> toasts;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Tap(*game, "btnManualRecovery");
        Type(*game, "lblUserIDRestore", attempt == 0 ? lockedCode : wrong);
        Tap(*game, "btnRestore");
        Tap(*game, "btnConfirmRestore");
        toasts.push_back(WaitFor(*game, [](const Json& s) { return !s["toast"].is_null(); })["toast"]);
        game->Send(R"({"do":"wait","seconds":2.5})");
        Tap(*game, "btnClose");
    }
    EXPECT_EQ(toasts[0], "This account has been locked. Please contact support.");
    for (std::size_t attempt = 1; attempt < 4; ++attempt)
        EXPECT_EQ(toasts[attempt], "This save code is not valid.") << attempt;
    EXPECT_EQ(toasts[4], "Too many attempts. Please wait a while and try again.");
    EXPECT_EQ(State(*game)["profile"]["name"], ownName);
    EXPECT_EQ(game->Finish(), 0);
    EXPECT_NE(Pref(tmp / "other", "ClientUN"), lockedCode) << "nothing restored";
}

TEST_F(DriveAccount, AnInviteAndAGiftCodeCreditOnceHoweverOftenTheyAreRedeemed) {
    const test_support::TempFolder tmp;
    auto inviter = Start(tmp / "inviter");
    inviter->Finish();
    const int inviterNo = std::stoi(Pref(tmp / "inviter", "ClientNo", false));
    std::string code = common::InviteCode::ClientNoToInvID(inviterNo);
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    auto game = Start(tmp / "friend");
    const int gold = State(*game)["profile"]["gold"].get<int>();
    Tap(*game, "btnClient");
    for (int time = 0; time < 2; ++time) {
        Tap(*game, "btnInviteFriend");
        Type(*game, "lblInput", code.substr(0, 3) + "\n" + code.substr(3)); // pasted with a break
        Tap(*game, "btnRedeem");
        const Json s = Idle(*game);
        EXPECT_EQ(s["toast"], time == 0 ? "Invite code accepted! You got 30 gold."
                                        : "You have already used an invite code.")
            << time;
        EXPECT_EQ(s["profile"]["gold"], gold + 30) << time;
        EXPECT_EQ(s["popups"], Json::array({"ClientProperties"})) << time;
        game->Send(R"({"do":"wait","seconds":2.5})");
    }
    // The gift code of the built-in database, typed in small letters, twice.
    for (int time = 0; time < 2; ++time) {
        Tap(*game, "btnGiftCode");
        Type(*game, "lblInput", " fullthrottle ");
        Tap(*game, "btnRedeem");
        const Json s = Idle(*game);
        EXPECT_EQ(s["toast"], time == 0 ? "Gift code accepted! You got 50 gold."
                                        : "You have already used this gift code.")
            << time;
        EXPECT_EQ(s["profile"]["gold"], gold + 80) << time;
        game->Send(R"({"do":"wait","seconds":2.5})");
        if (time == 1)
            Tap(*game, "btnClose");
    }
    EXPECT_EQ(game->Finish(), 0);

    // The server: the friend's record has both, and the inviter one credit waiting.
    const Json account = Account(Pref(tmp / "friend", "ClientNo", false));
    EXPECT_EQ(account["document"]["gold"], gold + 80);
    EXPECT_EQ(account["document"]["inv_redeem"], true);
    EXPECT_EQ(account["document"]["gift_code"], "fullthrottle");
    const Json inviterAccount = Account(std::to_string(inviterNo));
    EXPECT_NE(inviterAccount["pending"]["later_add"].get<std::string>().find("100"), std::string::npos)
        << inviterAccount["pending"];

    // The friend's next start keeps the gold; the inviter's collects the credit, once.
    auto back = Start(tmp / "friend");
    EXPECT_EQ(State(*back)["profile"]["gold"], gold + 80);
    back->Finish();
    auto credited = Start(tmp / "inviter");
    const Json inviterState = Idle(*credited);
    EXPECT_EQ(inviterState["profile"]["gold"], 20 + 100);
    credited->Finish();
    auto creditedAgain = Start(tmp / "inviter");
    EXPECT_EQ(Idle(*creditedAgain)["profile"]["gold"], 20 + 100) << "credited once";
    creditedAgain->Finish();
}

TEST_F(DriveAccount, ANewNameIsCheckedAsItWillBeStoredAndReachesTheServerAndItsLeaderboard) {
    const test_support::TempFolder tmp;
    auto game = Start(tmp / "data");
    const std::string id = Pref(tmp / "data", "ClientId");
    Tap(*game, "btnClient");
    Tap(*game, "btnChangeName");
    auto okEnabled = [&] {
        const Json ok = Widget(*game, "btnOK");
        return !ok.is_null() && ok["enabled"].get<bool>();
    };
    EXPECT_TRUE(okEnabled()) << "the current name";
    struct Case {
        std::string typed;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"   ", false},                      // blanks only
        {std::string(21, 'a'), false},       // 21 characters
        {std::string(20, 'a'), true},        // 20
        {"\xE2\x80\x8F\xE2\x80\x8F", false}, // direction marks only
        {[] {
             std::string s;
             for (int i = 0; i < 17; ++i)
                 s += "\xF0\x9F\x8F\x8D";
             return s;
         }(),
         false},                                    // 68 bytes
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true}, // Persian
    };
    for (const Case& c : cases) {
        Tap(*game, "btnClear");
        Type(*game, "lblInput", c.typed);
        EXPECT_EQ(okEnabled(), c.accepted) << c.typed;
    }
    Tap(*game, "btnClear");
    Type(*game, "lblInput", "  Night Rider ");
    Tap(*game, "btnOK");
    EXPECT_EQ(Idle(*game)["profile"]["name"], "Night Rider");
    EXPECT_EQ(game->Finish(), 0);

    const Json account = Account(id);
    EXPECT_EQ(account["document"]["name"], "Night Rider");
    EXPECT_EQ(account["rank"]["name"], "Night Rider");
    servertest::Client client(*server);
    const servertest::Reply board = client.Get("leader_board/0/100/" + id);
    ASSERT_EQ(board.status, 200) << board.body;
    bool found = false;
    const Json rows = Json::parse(board.body);
    for (const Json& row : rows)
        found = found || (row.contains("name") && row["name"] == "Night Rider");
    EXPECT_TRUE(found) << board.body;
}

TEST(DriveSettings, ChoicesAreAppliedSavedAtOnceAndSurviveARestartAndACrash) {
    const test_support::TempFolder tmp;
    const auto data = tmp / "data";
    {
        LiveDrive game(data);
        ASSERT_EQ(game.Send(R"({"do":"until","section":"Home","timeout":30})")["ok"], true) << game.Out();
        Tap(game, "btn1");
        EXPECT_EQ(State(game)["section"], "Setting");
        Tap(game, "btnGraphics1"); // low
        Tap(game, "btnUnit2");     // miles
        Tap(game, "btnCameraPos3");
        Tap(game, "btn3"); // the controls page
        EXPECT_FALSE(Visible(game, "btnGraphics1"));
        Tap(game, "btnControl2");
        Tap(game, "btn4"); // the sound page
        EXPECT_TRUE(Visible(game, "sldMusicVol"));
        Tap(game, "sldMusicVol"); // its middle
        game.Send(R"({"do":"wait","seconds":1.5})");
        // A crash now loses nothing: every choice is on the device already.
        game.Kill(SIGKILL);
    }
    EXPECT_EQ(Pref(data, "Graphics", false), "0");
    EXPECT_EQ(Pref(data, "Unit", false), "1");
    EXPECT_EQ(Pref(data, "CameraPos", false), "2");
    EXPECT_EQ(Pref(data, "Control", false), "1");
    EXPECT_NEAR(std::stod(Pref(data, "MusicVol", false)), 0.5, 0.02);

    // The next start keeps them (the registry stores what is there, not its defaults), and the
    // screen shows them.
    const auto run =
        RunDrive(data, {R"({"do":"until","section":"Home","timeout":30})", R"({"do":"tap","name":"btn1"})",
                        R"({"do":"tap","name":"btnUnit1"})", R"({"do":"quit"})"});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(Pref(data, "Graphics", false), "0");
    EXPECT_EQ(Pref(data, "Unit", false), "0");
    EXPECT_EQ(Pref(data, "Control", false), "1");
    EXPECT_NEAR(std::stod(Pref(data, "MusicVol", false)), 0.5, 0.02);
}
