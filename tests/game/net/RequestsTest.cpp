// Every request's local effect and its completion with good and malformed
// answers, on a headless game started offline (requests wait in the queue and
// the test plays the server's part by completing them).
#include "tests/game/flow/FlowFixture.h"

#include "game/ads/ADReason.h"
#include "game/db/CommonDB.h"
#include "game/host/DesktopHost.h"
#include "game/mission/MissionManager.h"
#include "game/net/AccountInput.h"
#include "game/net/LeaderBoardData.h"
#include "game/net/NetUI.h"

#include <optional>
#include <vector>

namespace {

// Common ground for the request tests: a game at its home screen with a known account, an empty
// queue and recorded toasts. A test calls a PacketManager method, takes the queued packet with
// Only, checks it, and plays the server by handing a body to Answer.
class RequestsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Has to be set before Start, so that the game comes up offline and its first requests
        // stay in the queue.
        ServerManager::SettingsOverride = ServerSettings{}; // offline
        Start();
        ASSERT_TRUE(RunToHome());
        // The request at the head after a start is the one whose answer brings the account ids.
        // Completing it by hand makes the client "me1" with number 12.
        PacketManager::PacketQueue.front().Callback(
            std::string(R"({"client_id":"me1","client_un":"0000007-42","client_no":"12"})"));
        // The save code now stands for client 7 with password 42, while the client number stays
        // 12. The restore test relies on the first pair as one's own code, the invite test on 12
        // as one's own number.
        GameClient::SetMainUsername(GameClient::ClientNoToInvID(7) + "-42");
        // The start may have queued more than one request, and Only expects exactly one from here
        // on.
        PacketManager::PacketQueue.clear();
        NetUI::ShowToast = [this](const std::string& text) { toasts.push_back(text); };
        NetUI::GoBack = [this] { ++backs; };
    }
    // The hooks set in SetUp capture this fixture, so they are cleared before it goes away. The
    // settings override is static and would otherwise carry over into the next test.
    void TearDown() override {
        NetUI::Clear();
        ServerManager::SettingsOverride.reset();
        FlowTest::TearDown();
    }
    GameClient& Me() { return *GameManager::Client; }
    // The only queued request; fails the test when there is not exactly one.
    Packet Only() {
        EXPECT_EQ(PacketManager::PacketQueue.size(), 1u);
        // EXPECT_EQ does not end the test, and front() on an empty queue is undefined. The
        // placeholder has a null callback, which Answer skips, so the test goes on to report its
        // other checks.
        if (PacketManager::PacketQueue.empty())
            return Packet("", PacketType::Offline, "", std::nullopt, std::nullopt, nullptr, false);
        // Copied out and removed before the callback runs, so whatever the answer queues is the
        // sole content of the queue afterwards.
        Packet p = PacketManager::PacketQueue.front();
        PacketManager::PacketQueue.pop_front();
        return p;
    }
    // Plays the end of an exchange: a text is the server's body, nullopt a failed request. The
    // packet is not used up, so a test may answer the same one several times to compare outcomes.
    static void Answer(const Packet& p, const std::optional<std::string>& body) {
        if (p.Callback)
            p.Callback(body);
    }
    // Keys come in the dictionary's own order, so comparing the list checks the order sent as
    // well. A packet without a dictionary gives an empty list.
    std::vector<std::string> Keys(const Packet& p) {
        std::vector<std::string> keys;
        if (p.JsonDic)
            for (const auto& [k, v] : p.JsonDic->items())
                keys.push_back(k);
        return keys;
    }
    std::vector<std::string> toasts;
    int backs = 0;
};

// The dictionary text of a toast, with its "{0}" filled in.
std::string Text(Dic key, const std::string& argument = "") {
    std::string text = GameDic::tr(key);
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, argument);
    return text;
}

} // namespace

TEST_F(RequestsTest, ClientUpdateSendsTheChosenKeysInOrderAndForgetsTheIdOnNone) {
    // The callback is left out here, and the keys go out in the order given, not in the order of
    // the stored document.
    PacketManager::ClientUpdate(std::vector<std::string>{"money", "gold"});
    Packet update = Only();
    EXPECT_EQ(update.Kind, "PUT");
    EXPECT_EQ(update.Url, "client_id/me1");
    EXPECT_EQ(Keys(update), (std::vector<std::string>{"money", "gold"}));

    // A key the document lacks, or one named twice, abandons the update; the save stands.
    engine::ScopedLogCapture log;
    PacketManager::ClientUpdate(std::vector<std::string>{"gold", "no_such_key"});
    PacketManager::ClientUpdate(std::vector<std::string>{"gold", "gold"});
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    EXPECT_TRUE(log.Contains("Client Dont Have Key : no_such_key"));

    // No keys: the whole document; the callback hears the answer, null after a failure.
    std::vector<std::optional<std::string>> heard;
    PacketManager::ClientUpdate(std::string("x=1"),
                                [&](const std::optional<std::string>& a) { heard.push_back(a); });
    Packet full = Only();
    // Compared by size: the dictionary has as many members as the client's whole document.
    EXPECT_EQ(full.JsonDic->size(), Me().MongoClient.size());
    EXPECT_EQ(full.ExtraInfo, std::optional<std::string>("x=1"));
    Answer(full, std::string("ok"));
    Answer(full, std::nullopt);
    EXPECT_EQ(heard, (std::vector<std::optional<std::string>>{std::string("ok"), std::nullopt}));

    // "none" means that the server does not know this id. The stored ClientId is dropped, but the
    // save code and the number stay.
    Answer(full, std::string("none"));
    EXPECT_EQ(heard.size(), 2u) << "no callback after none";
    EXPECT_FALSE(engine::Prefs::HasKey("ClientId"));
    EXPECT_EQ(GameClient::MainUsername(), GameClient::ClientNoToInvID(7) + "-42");
    EXPECT_EQ(GameClient::MainNo(), 12);
    PacketManager::ClientUpdate();
    // With the id forgotten, "-" takes its place in the URL, so the update is still sent.
    EXPECT_EQ(Only().Url, "client_id/-");
}

// Covers changes that the server hands over for the client to apply. Each of later_set and
// later_add is a JSON text inside the JSON answer, hence the escaped quotes, and maps a field to
// "type$value". later_set replaces the field; later_add adds to numbers and replaces strings.
TEST_F(RequestsTest, LaterUpdateAnswers) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        int gold;          // expected gold after (starting at 50)
        float milage;      // expected milage after (starting at 2.5)
        std::string name2; // expected name after (starting "Ali")
        // True as soon as at least one entry was applied, even if others in the same answer were
        // skipped.
        bool updateSent;
    };
    // Adding int$100 to 50 gives 150, setting it gives 100. An answer that lacks one of the three
    // members is dropped whole, so its valid int$9 has no effect. In the overflow case 50 +
    // 2147483647 does not fit an int, so gold stays at 50 and nothing is sent.
    const Case cases[] = {
        {"failure", std::nullopt, 50, 2.5f, "Ali", false},
        {"none", std::string("none"), 50, 2.5f, "Ali", false},
        {"all empty", std::string(R"({"later_set":"","later_add":"","later_support":""})"), 50, 2.5f, "Ali",
         false},
        {"set", std::string(R"({"later_set":"{\"gold\":\"int$100\"}","later_add":"","later_support":""})"),
         100, 2.5f, "Ali", true},
        {"add", std::string(R"({"later_set":"","later_add":"{\"gold\":\"int$100\"}","later_support":""})"),
         150, 2.5f, "Ali", true},
        {"float and string relative",
         std::string(
             R"({"later_set":"","later_add":"{\"milage\":\"float$1.25\",\"name\":\"string$Sara\"}","later_support":""})"),
         50, 3.75f, "Sara", true},
        {"unknown key and type skipped, second $ cut",
         std::string(
             R"({"later_set":"{\"nokey\":\"int$1\",\"gold\":\"bool$1\",\"name\":\"string$Bo$x\"}","later_add":"","later_support":""})"),
         50, 2.5f, "Bo", true},
        {"a malformed entry is skipped, the others apply",
         std::string(
             R"({"later_set":"{\"name\":\"string$Zed\",\"gold\":\"int$abc\"}","later_add":"","later_support":""})"),
         50, 2.5f, "Zed", true},
        {"an entry of another kind than its field is skipped",
         std::string(
             R"({"later_set":"{\"name\":\"int$3\"}","later_add":"{\"gold\":\"float$0.5\",\"milage\":\"string$x\",\"xp\":\"int$1\"}","later_support":""})"),
         50, 2.5f, "Ali", true},
        {"no type applies nothing",
         std::string(R"({"later_set":"{\"gold\":\"100\"}","later_add":"","later_support":""})"), 50, 2.5f,
         "Ali", false},
        {"a member missing", std::string(R"({"later_set":"{\"gold\":\"int$9\"}","later_add":""})"), 50, 2.5f,
         "Ali", false},
        {"not JSON", std::string("<html>"), 50, 2.5f, "Ali", false},
        {"overflow",
         std::string(R"({"later_set":"","later_add":"{\"gold\":\"int$2147483647\"}","later_support":""})"),
         50, 2.5f, "Ali", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One client serves all the cases, so its fields are put back each time. UpdateMongoClient
        // then copies them into the document, which would otherwise still hold the previous case's
        // values.
        Me().gold = 50;
        Me().milage = 2.5f;
        Me().name = "Ali";
        Me().UpdateMongoClient();
        PacketManager::ClientLaterUpdate();
        Packet later = Only();
        EXPECT_EQ(later.Kind, "GET");
        EXPECT_EQ(later.Url, "later/me1");
        engine::ScopedLogCapture quiet;
        Answer(later, c.answer);
        EXPECT_EQ(Me().gold, c.gold);
        EXPECT_FLOAT_EQ(Me().milage.Get(), c.milage);
        EXPECT_EQ(Me().name, c.name2);
        EXPECT_EQ(PacketManager::PacketQueue.size(), c.updateSent ? 1u : 0u);
        if (c.updateSent) {
            // The queued update must carry the gold after the change; an update built from the old
            // document would send 50.
            EXPECT_EQ(Only().JsonDic->at("gold"), c.gold);
        }
        PacketManager::PacketQueue.clear();
    }
}

// A later_id makes the change repeatable for the server: the client remembers the ids it has
// applied, and a change that arrives twice is confirmed twice but counted once.
TEST_F(RequestsTest, LaterChangesWithAnIdApplyOnceAndAreConfirmedAfterTheSave) {
    Me().gold = 1000;
    Me().UpdateMongoClient();
    const std::string answer =
        R"({"later_set":"","later_add":"{\"gold\":\"int$5000\"}","later_support":"","later_id":"41"})";
    PacketManager::ClientLaterUpdate();
    {
        engine::ScopedLogCapture quiet;
        Answer(Only(), answer);
    }
    EXPECT_EQ(Me().gold, 6000);
    // Order matters: the profile goes out first and the confirmation second, so the server is not
    // told that a change is done before it has been sent the result.
    ASSERT_EQ(PacketManager::PacketQueue.size(), 2u);
    EXPECT_EQ(PacketManager::PacketQueue[0].Url, "client_id/me1");
    EXPECT_EQ(PacketManager::PacketQueue[1].Url, "later_done/me1/41");
    EXPECT_EQ(PacketManager::PacketQueue[1].Kind, "PUT");
    EXPECT_TRUE(GameClient::LaterApplied("41"));
    // Saved before the confirmation: a fresh read of the device's profile has the gold.
    GameClient stored(false);
    // A second profile object reads the device's storage, so the 6000 comes from what was saved
    // and not from the running game's memory.
    stored.LoadFromPrefs();
    EXPECT_EQ(stored.gold, 6000);
    PacketManager::PacketQueue.clear();

    // The confirmation was lost and the server sends the same change again: confirmed, not applied.
    PacketManager::ClientLaterUpdate();
    // The same answer once more. 6000 + 5000 would mean it was applied again; instead only the
    // confirmation is queued.
    Answer(Only(), answer);
    EXPECT_EQ(Me().gold, 6000);
    EXPECT_EQ(Only().Url, "later_done/me1/41");
}

TEST_F(RequestsTest, LaterUpdateSupportAnswerAndLockedAccount) {
    std::vector<bool> marker;
    NetUI::SupportMarker = [&](bool shown) { marker.push_back(shown); };
    PacketManager::ClientLaterUpdate();
    Answer(Only(), std::string(R"({"later_set":"","later_add":"","later_support":"We fixed it"})"));
    // The hook is called twice for this answer, first hiding the marker and then showing it for
    // the support text.
    EXPECT_EQ(marker, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine::Prefs::GetString("SupportAnswer"), "We fixed it");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("SupportSent", -1), 0);
    PacketManager::PacketQueue.clear();

    // Calls recorded so far are dropped so that the count and calls.back() below refer to the
    // dialog alone.
    host.calls.clear();
    PacketManager::ClientLaterUpdate();
    Answer(Only(), std::string("locked"));
    ASSERT_EQ(host.CountOf("showExitMessage"), 1u);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    // The dialog's button is the dictionary's caption, never the raw key.
    const HostArgs& exitArgs = host.calls.back().args;
    // Stops here on a wrong count, since the next lines index the arguments: 1 is the message, 2
    // the button's caption.
    ASSERT_EQ(exitArgs.size(), 3u);
    EXPECT_EQ(exitArgs[1], HostArg(Text(Dic::account_locked)));
    EXPECT_EQ(exitArgs[2], HostArg(Text(Dic::sys_ok)));
    EXPECT_NE(exitArgs[2], HostArg(std::string("sys_ok")));

    // On the desktop the dialog ends the game.
    struct Services : DesktopServices {
        void Toast(const std::string&) override {}
        int Ask(const std::string&, const std::string&, const std::vector<std::string>& b) override {
            buttons = b;
            return 0;
        }
        bool OpenURL(const std::string&) override { return true; }
        bool SetClipboard(const std::string&) override { return true; }
        void Quit() override { ++quits; }
        std::vector<std::string> buttons;
        int quits = 0;
    } services;
    DesktopHost desktop(services);
    AndroidPlugin::MainActivity = &desktop;
    PacketManager::ClientLaterUpdate();
    Answer(Only(), std::string("locked"));
    // Put back before the checks, because desktop lives only in this function while MainActivity
    // is shared by the whole game.
    AndroidPlugin::MainActivity = &host;
    EXPECT_EQ(services.quits, 1);
    EXPECT_EQ(services.buttons, std::vector<std::string>{Text(Dic::sys_ok)});
}

TEST_F(RequestsTest, RestoreWithASaveCode) {
    // One's own code: nothing is sent.
    PacketManager::ClientRestore(7, 42u);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], Text(Dic::inv_my_code));
    EXPECT_EQ(backs, 1);

    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool restored;
        std::optional<Dic> toast;
    };
    // The numbers arrive as JSON strings here, as in "gold":"4321", and still have to end up in
    // the integer fields. The "unknown" member has no field and must not make the restore fail.
    const std::string good =
        R"({"_id":"srv9","client_un":)"
        "\"" +
        GameClient::ClientNoToInvID(9) +
        R"(-18446744073709551615","client_no":"9","gold":"4321","name":"Neda","unknown":"x"})";
    // "good" has to stay last: it changes the main id to "srv9", and the failing cases before it
    // expect "me1". An answer without _id or with a client_no that is no number is refused as a
    // whole.
    const Case cases[] = {
        {"failure", std::nullopt, false, std::nullopt},
        {"none", std::string("none"), false, Dic::restore_incorrect_id},
        {"locked", std::string("locked"), false, Dic::account_locked},
        {"not JSON", std::string("{oops"), false, std::nullopt},
        {"no _id", std::string(R"({"client_un":"a-1","client_no":"9"})"), false, std::nullopt},
        {"bad number", std::string(R"({"_id":"x","client_un":"a-1","client_no":"nine"})"), false,
         std::nullopt},
        {"good", good, true, Dic::restart_to_take_effect},
    };
    const int sessions = ZorvanAnalytics::GetTag<int>("sessions", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        // A value that differs from the answer's 4321, so that a failed restore which still
        // touched the profile is noticed.
        Me().gold = 5;
        // 18446744073709551615 is the largest unsigned 64-bit number; a signed type anywhere on
        // the way would alter it in the URL.
        PacketManager::ClientRestore(9, 18446744073709551615ull);
        Packet restore = Only();
        EXPECT_EQ(restore.PType, PacketType::Online);
        EXPECT_EQ(restore.Url,
                  "client_restore/9/" + GameClient::ClientNoToInvID(9) + "-18446744073709551615");
        // An empty object, not a missing dictionary: the body sent is "{}".
        EXPECT_EQ(restore.JsonDic->dump(), "{}");
        engine::ScopedLogCapture quiet;
        Answer(restore, c.answer);
        EXPECT_EQ(Me().gold, c.restored ? 4321 : 5);
        EXPECT_EQ(GameClient::MainId(), c.restored ? "srv9" : "me1");
        EXPECT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast && !toasts.empty()) {
            EXPECT_EQ(toasts[0], Text(*c.toast));
        }
        // Checked for every case, the malformed answers too, since their error messages could
        // quote the URL or the body.
        for (const auto& line : quiet.Lines())
            EXPECT_EQ(line.text.find("18446744073709551615"), std::string::npos)
                << "save code in the log: " << line.text;
    }
    EXPECT_EQ(Me().name, "Neda");
    // The start's finishing step is not run again: this start is still counted once.
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("sessions", 0), sessions);
    EXPECT_EQ(GameClient::MainNo(), 9);
    EXPECT_EQ(GameClient::MainUsername(), GameClient::ClientNoToInvID(9) + "-18446744073709551615");
}

TEST_F(RequestsTest, TheRestoreAttemptLimitIsToldAsSuchNotAsALostConnection) {
    PacketManager::ClientRestore(9, 1u);
    Packet restore = Only();
    // Asserted because the next lines call the hook.
    ASSERT_TRUE(restore.OnRefused);
    // An ordinary server error is declined: the hook returns false and shows nothing, while 429
    // returns true with its own toast.
    EXPECT_FALSE(restore.OnRefused(500, "server error"));
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(restore.OnRefused(429, "too many attempts, try again later"));
    EXPECT_EQ(toasts, std::vector<std::string>{Text(Dic::too_many_attempts)});
}

TEST(AccountInput, RestoreCodesAreReadStrictly) {
    const std::string code = GameClient::ClientNoToInvID(9);
    std::string upper = code;
    // The cast keeps toupper defined, since a negative char value is not a valid argument for it.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string typed;
        bool valid;
        std::uint64_t password;
    };
    // A code is the invite part, one hyphen and an unsigned 64-bit number. Case and surrounding
    // blanks do not matter and line breaks are removed, but a blank or a sign before the number is
    // refused. 18446744073709551616 is one more than the type holds and must fail instead of
    // wrapping to 0.
    const Case cases[] = {
        {code + "-18446744073709551615", true, 18446744073709551615ull}, // the whole unsigned range
        {"  " + upper + "-42\n", true, 42},
        {code + "-4\r\n2", true, 42}, // a pasted line break inside
        {code + "-18446744073709551616", false, 0},
        {code + "--42", false, 0},
        {code + "-4-2", false, 0},
        {code + "42", false, 0},
        {code + "-", false, 0},
        {code + "- 42", false, 0},
        {code + "-+42", false, 0},
        {code + "--1", false, 0},
        {"zz-42", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto parsed = AccountInput::ParseRestoreCode(c.typed);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->ClientNo, 9);
            EXPECT_EQ(parsed->Password, c.password);
        }
    }
    // Upper case, outer blanks and a line break after the third character still decode to 9. An
    // undecodable text gives -1, which is therefore no client number.
    EXPECT_EQ(AccountInput::ParseInviteCode(" " + upper.substr(0, 3) + "\n" + upper.substr(3) + " "), 9);
    EXPECT_EQ(AccountInput::ParseInviteCode("nope"), -1);
}

TEST(AccountInput, NamesAreCheckedAsTheyWillBeStored) {
    const std::string fourBytes = "\xF0\x9F\x8F\x8D"; // one character of four bytes
    // Two names that separate the limits: 16 characters make 64 bytes and are accepted, while 20
    // characters would pass by count but make 80 bytes.
    std::string sixteen, twenty;
    for (int i = 0; i < 16; ++i)
        sixteen += fourBytes;
    for (int i = 0; i < 20; ++i)
        twenty += fourBytes;
    struct Case {
        std::string typed;
        bool valid;
    };
    // The length is taken after trimming, so 20 letters between blanks are still valid, and a text
    // of nothing but marks and blanks counts as empty.
    const Case cases[] = {
        {"Sara", true},
        {"   ", false},
        {"", false},
        {"\xE2\x80\x8F \xE2\x80\x8E", false}, // only marks and a blank
        {std::string(20, 'a'), true},
        {"  " + std::string(20, 'a') + "  ", true},
        {std::string(21, 'a'), false},
        {sixteen, true}, // 64 bytes
        {twenty, false}, // 20 characters, but 80 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountInput::IsValidName(c.typed), c.valid) << c.typed;
    EXPECT_EQ(AccountInput::NameInput("  \xE2\x80\x8FSara \xE2\x80\x8E "), "Sara");
}

TEST_F(RequestsTest, ANameThatFailsTheCheckIsNeitherKeptNorSent) {
    const std::string before = Me().name;
    engine::ScopedLogCapture quiet;
    // One name of blanks only, one of 21 characters and an empty one: each must leave the old name
    // in place and the queue empty.
    for (const std::string& bad : {std::string("   "), std::string(21, 'x'), std::string()}) {
        PacketManager::ClientChangeName(bad);
        EXPECT_EQ(Me().name, before);
        EXPECT_TRUE(PacketManager::PacketQueue.empty());
    }
    // Kept without the blanks around it, and sent as a single key, not as the whole profile.
    PacketManager::ClientChangeName("  Sara  ");
    EXPECT_EQ(Me().name, "Sara");
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"name"}));
}

TEST_F(RequestsTest, TheGiftCodeNoneIsNeverRedeemable) {
    // No campaign running: the database's code is "none", and so is a fresh profile's.
    CommonDB::GiftCode = "none";
    CommonDB::GiftGold = 40;
    Me().gold = 0;
    // Variants in case and whitespace are included because typed codes are trimmed and compared
    // without regard to case, so each of them could otherwise match the "none" in the database.
    for (const char* typed : {"none", "NONE", " none\n", "", "  "}) {
        SCOPED_TRACE(typed);
        toasts.clear();
        PacketManager::ShopGiftRedeem(typed);
        EXPECT_EQ(toasts, std::vector<std::string>{Text(Dic::gift_incorrect)});
        EXPECT_EQ(Me().gold, 0);
        EXPECT_TRUE(PacketManager::PacketQueue.empty());
    }
    // A pasted code keeps working.
    CommonDB::GiftCode = "Spring26";
    // The line break and the trailing blank are removed before comparing, which leaves "Spring26".
    PacketManager::ShopGiftRedeem("Spr\ning26 ");
    EXPECT_EQ(Me().gold, 40);
}

TEST_F(RequestsTest, ClientLoadFillsAnotherProfile) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::string id;
        int gold;
    };
    // An answer without _id is rejected entirely, so its gold of 99 is not taken over either. The
    // unknown key "nothere" in the first case is passed over.
    const Case cases[] = {
        {"good", std::string(R"({"_id":"o1","gold":99,"nothere":1})"), "o1", 99},
        {"locked", std::string("locked: yes"), "", 0},
        {"not JSON", std::string("[1,2"), "", 0},
        {"no _id", std::string(R"({"gold":99})"), "", 0},
        {"failure", std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient other(false);
        other.gold = 0;
        // Carries the 0 into the profile's document as well, so fields and document agree before
        // the answer is applied.
        other.UpdateMongoClient();
        int calls = 0;
        // The profile is passed by address and filled when the answer comes, so it has to live
        // until then. The callback hears the answer as received, even when the profile could not
        // be filled from it.
        PacketManager::ClientLoad("o1", &other, [&](const std::optional<std::string>& a) {
            ++calls;
            EXPECT_EQ(a, c.answer);
        });
        Packet load = Only();
        EXPECT_EQ(load.Url, "client_id/o1");
        EXPECT_EQ(load.PType, PacketType::Online);
        engine::ScopedLogCapture quiet;
        Answer(load, c.answer);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(other.client_id, c.id);
        EXPECT_EQ(other.gold, c.gold);
    }
}

TEST_F(RequestsTest, EconomyOperationsChangeTheProfileCountAndSendTheirKeys) {
    // A gold-priced and a money-priced bike from the database.
    int goldBike = -1, moneyBike = -1;
    // Starts at 1 so that bike 0 is never the one bought; selecting bike 0 further down is then a
    // real change.
    for (std::size_t i = 1; i < CommonDB::Bikes.size(); ++i) {
        if (CommonDB::Bikes[i].BuyWithGold && goldBike < 0)
            goldBike = static_cast<int>(i);
        if (!CommonDB::Bikes[i].BuyWithGold && moneyBike < 0)
            moneyBike = static_cast<int>(i);
    }
    // Both indexes are used on arrays below, so the test ends here if the database lacks either
    // kind.
    ASSERT_GE(goldBike, 0);
    ASSERT_GE(moneyBike, 0);
    Me().gold = 100000;
    Me().money = 100000;

    PacketManager::BikeBuy(goldBike);
    EXPECT_EQ(Me().gold, 100000 - CommonDB::Bikes[goldBike].BuyPrice);
    EXPECT_EQ(Me().money, 100000);
    // A bought bike is marked 1 and becomes the selected one. BikeUnlock further down marks its
    // bike 2 instead.
    EXPECT_EQ(Me().bikes_data[goldBike].HasBike, 1);
    EXPECT_EQ(Me().bike_id, goldBike);
    // Both balances are sent although only gold has changed.
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"gold", "money", "bike_id", "bikes_data"}));
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("bikebuy_gold", 0), CommonDB::Bikes[goldBike].BuyPrice);

    Me().bikes_data[moneyBike].PrcTyre = 0.2f;
    // A fill sets the part to 1.0 whatever is left of it, 0.2 here, and costs the 30 that the
    // caller passes in.
    PacketManager::BikeFill(moneyBike, 30, PacketManager::KIND::Tyre);
    EXPECT_FLOAT_EQ(Me().bikes_data[moneyBike].PrcTyre.Get(), 1.0f);
    EXPECT_EQ(Me().money, 100000 - 30);
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"money", "bikes_data"}));

    PacketManager::BikeSelect(0);
    EXPECT_EQ(Me().bike_id, 0);
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"bike_id"}));

    // Two levels below the bike's unlock level costs two levels' gold.
    Me().trophy = CommonDB::LevelToScore(CommonDB::Bikes[moneyBike].UnlockLevel - 2);
    const int goldBefore = Me().gold;
    PacketManager::BikeUnlock(moneyBike);
    EXPECT_EQ(Me().gold, goldBefore - 2 * CommonDB::UnlockGoldPerLevel.Get());
    EXPECT_EQ(Me().bikes_data[moneyBike].HasBike, 2);
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"gold", "bikes_data"}));

    const int moneyBefore = Me().money;
    // Part 2 is the one kept in LvControl, and 70 is the price in money. The analytics tag counts
    // the same amount.
    PacketManager::BikeUpgrade(moneyBike, 2, 70);
    EXPECT_EQ(Me().bikes_data[moneyBike].LvControl, 1);
    EXPECT_EQ(Me().money, moneyBefore - 70);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("bikeupgrade_oil", 0), 70);
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"gold", "money", "bikes_data"}));

    ASSERT_FALSE(CommonDB::ExGold2MoneyItems.empty());
    const auto& row = CommonDB::ExGold2MoneyItems[0];
    // Snapshots are needed because the operations above have already changed both balances.
    const int g = Me().gold, m = Me().money;
    PacketManager::ShopExGold(0);
    EXPECT_EQ(Me().gold, g - row.GoldAmount.Get());
    EXPECT_EQ(Me().money, m + row.MoneyAmount.Get());
    EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"money", "gold"}));

    // Out-of-range ids change nothing and send nothing.
    engine::ScopedLogCapture quiet;
    // A negative bike, a part number that does not exist on a valid bike, and a row past the end
    // of the exchange table.
    PacketManager::BikeBuy(-1);
    PacketManager::BikeUpgrade(0, 9, 1);
    PacketManager::ShopExGold(1000);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
}

TEST_F(RequestsTest, AdRewards) {
    // The same list is expected for every reason, even Interstitial, which changes neither
    // balance.
    const std::vector<std::string> keys{
        "gold", "money", "bikes_data", "nxt_vid_time", "nxt_vid_gold_time", "nxt_vid_money_time"};
    // Wheel prizes grow with the player's level. The expected amounts below are cut to whole
    // numbers, so with a multiplier of 1.5 a prize of 7 would pay 10.
    const float mult = CommonDB::LevelADPrizeMltplyr(CommonDB::ScoreToLevel(Me().trophy));
    // The wheel is replaced by three known sections: kind 1 pays gold, kind 2 money, and kind 3
    // refills the bikes.
    CommonDB::WOFSections = {CommonDB::WOFSection(), CommonDB::WOFSection(), CommonDB::WOFSection()};
    CommonDB::WOFSections[0].Kind = 1;
    CommonDB::WOFSections[0].Amount = 7;
    CommonDB::WOFSections[1].Kind = 2;
    CommonDB::WOFSections[1].Amount = 11;
    CommonDB::WOFSections[2].Kind = 3;
    int gathered = 0, doubled = 0;
    NetUI::PlayGathered = [&] { ++gathered; };
    NetUI::DoubledRewardMarker = [&] { ++doubled; };

    struct Case {
        ADReason reason;
        // Read by reason: for SpinWheel it is the index of the section, for X2Reward the amount to
        // pay again.
        int prize;
        int gold, money; // changes
        bool refill;
    };
    const Case cases[] = {
        {ADReason::Gold, 0, CommonDB::VidGoldAmount(), 0, false},
        {ADReason::Oil, 0, 0, CommonDB::VidOilAmount(), false},
        {ADReason::SpinWheel, 0, static_cast<int>(7 * mult), 0, false},
        {ADReason::SpinWheel, 1, 0, static_cast<int>(11 * mult), false},
        {ADReason::SpinWheel, 2, 0, 0, true},
        {ADReason::X2Reward, 250, 0, 250, false},
        {ADReason::Interstitial, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason) * 10 + c.prize);
        // Worn down before every case, so that a full engine afterwards can only come from this
        // reward.
        Me().bikes_data[5].PrcEngine = 0.1f;
        Me().bikes_data[5].PrcTyre = 0.3f;
        const int g = Me().gold, m = Me().money;
        PacketManager::ShopAdReward(c.reason, c.prize);
        EXPECT_EQ(Me().gold, g + c.gold);
        EXPECT_EQ(Me().money, m + c.money);
        EXPECT_EQ(Me().bikes_data[5].PrcEngine.Get() == 1.0f, c.refill) << "refill reaches unowned bikes too";
        EXPECT_EQ(Keys(Only()), keys);
    }
    EXPECT_EQ(gathered, 2);
    EXPECT_EQ(doubled, 1);
    // One unit of tolerance, because the clock may move on between the reward and this line.
    EXPECT_NEAR(Me().nxt_vid_gold_time.Get(), GameManager::CurrentTimeRough() + CommonDB::VidGoldTime.Get(),
                1);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("wheel_spinned", 0), 3);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("vid_2xreward", 0), CommonDB::VidOilAmount());
}

TEST_F(RequestsTest, GiftAndInviteCodes) {
    CommonDB::GiftCode = "Spring26";
    CommonDB::GiftGold = 40;
    CommonDB::InviteRedeemGold = 25;
    Me().gold = 0;
    struct GiftCase {
        const char* code;
        Dic toast;
        int gold;
    };
    // In order, on one profile: the first correct entry pays 40 and is remembered, so the same
    // code in another case is then "used" and pays nothing.
    const GiftCase gifts[] = {{"nope", Dic::gift_incorrect, 0},
                              {"SPRING26", Dic::gift_success, 40},
                              {"spring26", Dic::gift_used, 40}};
    for (const GiftCase& c : gifts) {
        SCOPED_TRACE(c.code);
        toasts.clear();
        PacketManager::ShopGiftRedeem(c.code);
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(Me().gold, c.gold);
        EXPECT_EQ(PacketManager::PacketQueue.size(), c.toast == Dic::gift_success ? 1u : 0u);
        PacketManager::PacketQueue.clear();
    }
    // Stored in lower case although it was typed in capitals, so a later comparison does not
    // depend on how it was written.
    EXPECT_EQ(Me().gift_code, "spring26");

    struct InvCase {
        const char* name;
        int invite;
        bool sent;
        std::optional<std::string> answer;
        std::optional<Dic> toast;
        int gold;
    };
    // Also in order. Gold starts at the 40 from the gift code, the one "ok" adds 25 to make 65,
    // and the last case is refused on the device because the profile is by then marked as
    // redeemed.
    const InvCase invites[] = {
        {"undecodable", -1, false, std::nullopt, Dic::inv_incorrect_id, 40},
        {"own number", 12, false, std::nullopt, Dic::inv_my_code, 40},
        {"failure", 3, true, std::nullopt, std::nullopt, 40},
        {"no such client", 3, true, std::string("none"), Dic::inv_incorrect_id, 40},
        {"redeemed elsewhere before", 3, true, std::string("used"), Dic::inv_used_before, 40},
        {"redeemed", 3, true, std::string("ok"), Dic::inv_success, 65},
        {"used before", 4, false, std::nullopt, Dic::inv_used_before, 65},
    };
    for (const InvCase& c : invites) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        PacketManager::ShopInvRedeem(c.invite);
        if (c.sent) {
            Packet inv = Only();
            // The URL names the inviting client and the amount of the reward, the 25 set above;
            // one's own id travels in the query.
            EXPECT_EQ(inv.Url, "client_inv/" + std::to_string(c.invite) + "/25");
            EXPECT_EQ(inv.PType, PacketType::Online);
            EXPECT_EQ(inv.ExtraInfo, std::optional<std::string>("id=me1"));
            Answer(inv, c.answer);
        }
        EXPECT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast && !toasts.empty()) {
            EXPECT_EQ(toasts[0], Text(*c.toast, "25"));
        }
        EXPECT_EQ(Me().gold, c.gold);
        if (c.answer == std::optional<std::string>("ok")) {
            EXPECT_TRUE(Me().inv_redeem);
            EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"gold", "inv_redeem"}));
        }
        // The server knows of an earlier redemption that this profile missed, so the profile is
        // marked and that one key is sent, without gold.
        if (c.answer == std::optional<std::string>("used")) {
            EXPECT_TRUE(Me().inv_redeem);
            EXPECT_EQ(Keys(Only()), (std::vector<std::string>{"inv_redeem"}));
            // Taken back by hand so that the "redeemed" case, which comes next, is not refused on
            // the device.
            Me().inv_redeem = false;
        }
        EXPECT_TRUE(PacketManager::PacketQueue.empty());
    }
}

TEST_F(RequestsTest, RaceResults) {
    const int uid = 0;
    CommonDB::Missions[uid].Prize = 100;
    CommonDB::Missions[uid].PrizeAgain = 10;
    CommonDB::Missions[uid].Score = 40;
    struct Case {
        int place;
        int prize, score, stars;
    };
    // In order, on one mission record.
    const Case cases[] = {
        {2, 67, 20, 2}, // two new stars of a first-time prize
        {1, 33, 40, 3}, // one more star
        {1, 10, 40, 3}, // a repeat: three stars of the replay prize
        {3, 3, 13, 3},  // one star at the replay prize (3.33)
        {4, 0, 10, 3},  // no prize
    };
    Me().bike_id = 0;
    Me().milage = 0.0f;
    CommonDB::Bikes[0].EnginePerKM = 0.1f;
    // Five races of 3 km at 0.1 wear per km would take far more than the 0.01 left, which puts the
    // lower limit to the test.
    Me().bikes_data[0].PrcEngine = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const int money = Me().money;
        // Output arguments; -1 is no expected result, so a value that was not written is noticed.
        int prize = -1, score = -1;
        PacketManager::MissionFinished(RaceResult{uid, c.place, 95.5f, 3.0f}, prize, score);
        EXPECT_EQ(prize, c.prize);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(Me().money, money + c.prize);
        EXPECT_EQ(Me().missions_data[uid].Stars, c.stars);
        Packet update = Only();
        EXPECT_EQ(Keys(update),
                  (std::vector<std::string>{"bikes_data", "missions_data", "trophy", "money", "milage"}));
        // The report follows the update's completion, not a "none".
        Answer(update, std::string("none"));
        EXPECT_TRUE(PacketManager::PacketQueue.empty());
        // A failed update still leads to the report, so a bad connection on the first request does
        // not hold back the second.
        Answer(update, std::nullopt);
        Packet report = Only();
        EXPECT_EQ(report.Url, "game_over");
        EXPECT_EQ(report.JsonDic->at("trophy"), Me().trophy.Get());
        EXPECT_EQ(report.JsonDic->at("name"), Me().name);
        EXPECT_EQ(report.JsonDic->count("_id"), 1u);
    }
    EXPECT_EQ(Me().missions_data[uid].BestPlace, 1);
    // 5 races of 3.0 each: the distance counts even for the race without a prize.
    EXPECT_FLOAT_EQ(Me().milage.Get(), 15.0f);
    EXPECT_FLOAT_EQ(Me().bikes_data[0].PrcEngine.Get(), 0.0f) << "wear never goes below 0";
    // A race counts as won when it pays a prize, so third place is a win and only fourth is lost.
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("mission_won", 0), 4);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("mission_lost", 0), 1);
    EXPECT_EQ(ZorvanAnalytics::GetTag<int>("mission_finished", 0), 5);

    // Crossing two levels pays the first new level's gold only.
    Me().trophy = 0;
    // First place earns the full score, so this one race lifts the trophy from 0 straight to level
    // 3.
    CommonDB::Missions[uid].Score = CommonDB::LevelToScore(3);
    int prize = 0, score = 0;
    PacketManager::MissionFinished(RaceResult{uid, 1, 90.0f, 1.0f}, prize, score);
    EXPECT_EQ(MissionManager::Me->LevelUpGold, CommonDB::LevelGoldPrize(2));
}

TEST_F(RequestsTest, LeaderboardRequestAndAnswers) {
    std::optional<std::string> heard;
    PacketManager::LeaderBoard(0, [&](const std::optional<std::string>& a) { heard = a; });
    Packet board = Only();
    // The parts are the board, the number of players wanted and one's own id, from which the
    // server can tell the rank.
    EXPECT_EQ(board.Url, "leader_board/0/100/me1");
    EXPECT_EQ(board.PType, PacketType::Online);
    Answer(board, std::string("[]"));
    EXPECT_EQ(heard, std::optional<std::string>("[]"));

    // One rank entry followed by 150 players with scores from 1000 down to 851, more than the 100
    // that are kept.
    std::string many = R"([{"myRank":3})";
    for (int i = 0; i < 150; ++i)
        many +=
            R"(,{"name":"p)" + std::to_string(i) + R"(","score":)" + std::to_string(1000 - i) + R"(,"xp":5})";
    many += "]";
    struct Case {
        const char* name;
        std::string text;
        // False where Parse has to throw because the answer is unusable as a whole; a bad player
        // row alone is no reason to.
        bool parses;
        long long rank;
        std::size_t rows;
    };
    // The first element must hold myRank, and a rank of 0 is valid. 1099511627776 is 2 to the
    // power of 40 and does not fit a 32-bit int, so that row is dropped.
    const Case cases[] = {
        {"only the rank", R"([{"myRank":7}])", true, 7, 0},
        {"rank 0", R"([{"myRank":0},{"name":"a","score":1,"xp":2}])", true, 0, 1},
        {"150 players", many, true, 3, 100},
        {"not an array", R"({"myRank":1})", false, 0, 0},
        {"empty", "[]", false, 0, 0},
        {"no rank", R"([{"rank":1}])", false, 0, 0},
        // A bad player is dropped alone; the others keep their places.
        {"score as text", R"([{"myRank":1},{"name":"a","score":"1","xp":2},{"name":"b","score":1,"xp":2}])",
         true, 1, 1},
        {"score out of range",
         R"([{"myRank":1},{"name":"a","score":1099511627776,"xp":2},{"name":"b","score":1,"xp":2}])", true, 1,
         1},
        {"negative xp", R"([{"myRank":1},{"name":"a","score":5,"xp":-1},{"name":"b","score":1,"xp":2}])",
         true, 1, 1},
        {"not an object", R"([{"myRank":1},7,{"name":"b","score":1,"xp":2}])", true, 1, 1},
        {"garbage", "<html>", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways out are checked against parses. An exception that is not a std::runtime_error
        // is not caught and fails the test.
        try {
            const LeaderBoardAnswer a = LeaderBoardData::Parse(c.text, PacketManager::MaxLeaderBoardUsers);
            EXPECT_TRUE(c.parses);
            EXPECT_EQ(a.MyRank, c.rank);
            EXPECT_EQ(a.Rows.size(), c.rows);
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(c.parses);
        }
    }
    // The cut to 100 is made at the end of the list, so the best player is still first.
    EXPECT_EQ(LeaderBoardData::Parse(many, 100).Rows[0].Name, "p0");
    // A comma in a name is part of the name; the rows below it are read as well.
    const LeaderBoardAnswer comma = LeaderBoardData::Parse(
        R"([{"myRank":2},{"name":"Sa,ra","score":5000,"xp":3},{"name":"Ali","score":9,"xp":1}])", 100);
    ASSERT_EQ(comma.Rows.size(), 2u);
    EXPECT_EQ(comma.Rows[0].Name, "Sa,ra");
    EXPECT_EQ(comma.Rows[1].Name, "Ali");
    EXPECT_EQ(comma.Dropped, 0u);
    // The level comes from the score, not from the xp the game never changes.
    EXPECT_EQ(comma.Rows[0].Level, CommonDB::ScoreToLevel(5000));
    // Makes sure that 5000 lies above the first level; otherwise the comparison before it could
    // pass with a level that was never computed.
    EXPECT_GT(comma.Rows[0].Level, 1);
}

TEST_F(RequestsTest, ChangeNameDropsDirectionMarksAndSendsTheName) {
    // The marks around the name are removed before it is stored, so profile, request and analytics
    // tag all hold the plain text.
    PacketManager::ClientChangeName("\xE2\x80\x8FSara\xE2\x80\x8E");
    EXPECT_EQ(Me().name, "Sara");
    Packet update = Only();
    EXPECT_EQ(Keys(update), (std::vector<std::string>{"name"}));
    EXPECT_EQ(ZorvanAnalytics::GetTag<std::string>("player_name", ""), "Sara");
}

// Built on FlowTest directly, so neither the account nor the toast hooks of RequestsTest are in
// place, and the settings override is set and reset by hand.
TEST_F(FlowTest, AnUnreadableProfileIsReplacedByTheServersCopyBeforeTheFullUpdate) {
    ServerManager::SettingsOverride = ServerSettings{};
    Start();
    ASSERT_TRUE(RunToHome());
    PacketManager::PacketQueue.front().Callback(
        std::string(R"({"client_id":"srv42","client_un":"x-1","client_no":"5"})"));
    Stop();
    // Replaced while the game is stopped, so that the next start finds a profile it cannot read,
    // together with the id "srv42" saved before.
    engine::Prefs::SetString("ClientData", "this is not a cipher text");
    engine::Prefs::Flush();

    engine::ScopedLogCapture quiet;
    Start();
    ASSERT_TRUE(RunToHome());
    ASSERT_EQ(CountPackets("GET", "client_id/srv42"), 1);
    // Copied before the queue is cleared, because the same request is completed twice below, first
    // without an answer and then with one.
    const Packet load = PacketManager::PacketQueue.front();
    PacketManager::PacketQueue.clear();

    // No answer: the hold stays and nothing is pushed or saved.
    load.Callback(std::nullopt);
    EXPECT_TRUE(GameManager::Client->StoredProfileUnreadable);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    EXPECT_FALSE(engine::Prefs::HasKey("ClientData"));

    // The server's copy: saved on the device, then the full update carries it.
    load.Callback(std::string(R"({"_id":"srv42","gold":1234})"));
    EXPECT_FALSE(GameManager::Client->StoredProfileUnreadable);
    EXPECT_TRUE(engine::Prefs::HasKey("ClientData"));
    ASSERT_EQ(CountPackets("PUT", "client_id/srv42"), 1);
    // The update carries the 1234 just loaded. Sent before the load, it would have put a fresh
    // profile over the server's good copy.
    EXPECT_EQ(PacketManager::PacketQueue.front().JsonDic->at("gold"), 1234);
    ServerManager::SettingsOverride.reset();
}
