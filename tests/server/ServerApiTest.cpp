// Every endpoint of the game's API against the real server process and its
// real store, SQLite and PostgreSQL each, in the formats the game reads.
#include "Engines.h"
#include "ServerProcess.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "common/InviteCode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <thread>

using namespace servertest;
using Json = nlohmann::json;

namespace {

// Runs each test once per store engine, against one server per engine that lives for the whole
// suite. Accounts left by earlier tests stay in its store, so a test creates the accounts it needs
// and must not expect an empty server.
class ServerApi : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The parameter is compared first, so SQLite runs do not start PostgreSQL. A skip here
        // also skips the test body, which would otherwise use a null server_.
        if (GetParam() == "postgresql" && !SharedPostgres().Ok())
            GTEST_SKIP() << "PostgreSQL cannot run here: " << SharedPostgres().Why();
        // The lookup inserts a null pointer the first time an engine is seen, and the server is
        // then started once. InviteCreditsTheServersAmountOncePerRedeemer depends on the 250 given
        // here.
        auto& server = servers_[GetParam()];
        if (!server)
            server = std::make_unique<ServerProcess>(StoreArgs({"--invite-gold", "250"}));
        server_ = server.get();
        client_ = std::make_unique<Client>(*server_);
    }
    // Drops the servers while the shared PostgreSQL still runs, since that one lasts until the
    // process exits.
    static void TearDownTestSuite() { servers_.clear(); }

    // `extra` plus the store of this run's engine.
    std::vector<std::string> StoreArgs(std::vector<std::string> extra = {}) const {
        // For PostgreSQL each call creates a new database, so two servers started with these
        // arguments share no data. For SQLite nothing is added and the server uses its default
        // store.
        if (const std::string store = StoreFor(GetParam()); !store.empty())
            extra.insert(extra.end(), {"--store", store});
        return extra;
    }

    // The three handles of one account: id goes into most paths, no into restore and invite paths,
    // and code is the save code that proves ownership on a restore.
    struct Account {
        std::string id, code;
        int no = -1;
    };
    Account NewAccount(const Json& doc) {
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // After a failed request the parse or the lookups below would normally throw and end the
        // test.
        const Reply r = client_->Put("client", doc.dump());
        EXPECT_EQ(r.status, 200) << r.body;
        const Json j = Json::parse(r.body);
        // The server sends client_no as a JSON string, so it is converted here.
        return Account{j.at("client_id"), j.at("client_un"), std::stoi(j.at("client_no").get<std::string>())};
    }

    static std::map<std::string, std::unique_ptr<ServerProcess>> servers_;
    ServerProcess* server_ = nullptr;
    std::unique_ptr<Client> client_;
};

std::map<std::string, std::unique_ptr<ServerProcess>> ServerApi::servers_;

TEST_P(ServerApi, PingAnswersServerTimeInUtc) {
    const Reply r = client_->Get("ping");
    ASSERT_EQ(r.status, 200);
    // regex_match has to cover the whole body, so quotes, a line break or a zone offset in place
    // of Z would fail.
    EXPECT_TRUE(std::regex_match(r.body, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << r.body;
}

TEST_P(ServerApi, AddressRefreshIsTheBoundAddressInStorageCipher) {
    const Reply r = client_->Raw("GET", std::string("/games/") + Project + ".php");
    ASSERT_EQ(r.status, 200);
    // The body is encrypted text; decrypting it with the build's default password must give
    // exactly the address that the client was started with.
    EXPECT_EQ(common::Cipher::Decrypt(r.body, BuildConfig::DefaultCipherPassword), server_->Address());
    // Only the project's own name is answered under this path.
    EXPECT_EQ(client_->Raw("GET", "/games/other.php").status, 404);
}

TEST_P(ServerApi, NewAccountUpdateLoadAndRestore) {
    // A string, an integer, a fraction and a boolean, to show below that each type survives the
    // store.
    const Account a = NewAccount({{"name", "ann"}, {"gold", 10}, {"milage", 1.5}, {"inv_redeem", false}});
    EXPECT_TRUE(std::regex_match(a.id, std::regex("[0-9a-f]{32}")));
    // Save code: the invite code of the number, "-", a 64-bit decimal password.
    const auto dash = a.code.find('-');
    // Fatal, because the substr calls below take dash + 1, which would wrap round to 0 if there
    // were no dash.
    ASSERT_NE(dash, std::string::npos);
    EXPECT_EQ(a.code.substr(0, dash), common::InviteCode::ClientNoToInvID(a.no));
    // Allows up to 20 digits, the length of the largest 64-bit number, without leading zeros.
    // Twenty nines would still match, so the stoull below, which throws beyond 64 bits, checks the
    // range.
    EXPECT_TRUE(std::regex_match(a.code.substr(dash + 1), std::regex("[1-9][0-9]{0,19}|0")));
    EXPECT_NO_THROW((void)std::stoull(a.code.substr(dash + 1)));

    // The update names only two fields and must merge: gold goes from 10 to 20, trophy is added,
    // and name, milage and inv_redeem stay as created.
    EXPECT_EQ(client_->Put("client_id/" + a.id, R"({"gold":20,"trophy":7})").body, "ok");
    const Reply load = client_->Get("client_id/" + a.id);
    ASSERT_EQ(load.status, 200);
    const Json doc = Json::parse(load.body);
    EXPECT_EQ(doc.at("_id"), a.id);
    EXPECT_EQ(doc.at("name"), "ann");
    EXPECT_EQ(doc.at("gold"), 20);
    EXPECT_EQ(doc.at("trophy"), 7);
    EXPECT_EQ(doc.at("milage"), 1.5);
    EXPECT_EQ(doc.at("inv_redeem"), false);

    // A restore needs the number and the code together and returns the whole profile. The same
    // save code comes back, so restoring does not replace it.
    const Reply restored = client_->Put("client_restore/" + std::to_string(a.no) + "/" + a.code, "{}");
    ASSERT_EQ(restored.status, 200);
    const Json r = Json::parse(restored.body);
    EXPECT_EQ(r.at("_id"), a.id);
    EXPECT_EQ(r.at("client_un"), a.code);
    EXPECT_EQ(r.at("client_no"), std::to_string(a.no));
    EXPECT_EQ(r.at("gold"), 20);

    // The save code never reaches the access log.
    std::ifstream log(server_->Dir() / "access.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Looks for the password part only, since the account number may stay in the log.
    EXPECT_EQ(text.find(a.code.substr(dash + 1)), std::string::npos);
    // Shows that the restore request was logged with its code masked; without this an empty log
    // would pass the check above.
    EXPECT_NE(text.find("client_restore/" + std::to_string(a.no) + "/***"), std::string::npos);
}

TEST_P(ServerApi, RestoreRefusesWrongAndForeignCodes) {
    const Account a = NewAccount({{"name", "a"}});
    const Account b = NewAccount({{"name", "b"}});
    const std::string no = std::to_string(a.no);
    const std::string password = a.code.substr(a.code.find('-') + 1);
    // Flipping the lowest bit gives a neighbouring number, such as 7 for 6, so the code is well
    // formed and differs only in value.
    const std::string wrong = std::to_string(std::stoull(password) ^ 1);
    // In order: a wrong password, another account's complete code, the right password with a
    // leading zero, the invite code alone, and the password alone. The leading zero matters
    // because comparing the passwords as numbers would accept it.
    for (const std::string& code : {common::InviteCode::ClientNoToInvID(a.no) + "-" + wrong, b.code,
                                    common::InviteCode::ClientNoToInvID(a.no) + "-0" + password,
                                    common::InviteCode::ClientNoToInvID(a.no), std::string("-") + password}) {
        const Reply r = client_->Put("client_restore/" + no + "/" + code, "{}");
        // A refusal is an ordinary 200 whose body is the word none, not an HTTP error.
        EXPECT_EQ(r.status, 200) << code;
        EXPECT_EQ(r.body, "none") << code;
    }
}

TEST_P(ServerApi, UnknownIdsAnswerNone) {
    // Has the form of a real id, 32 hex digits, so it is refused for being unknown and not for its
    // shape.
    const std::string unknown = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(client_->Put("client_id/" + unknown, R"({"gold":1})").body, "none");
    EXPECT_EQ(client_->Get("client_id/" + unknown).body, "none");
    // A malformed id gets the same answer as an unknown one.
    EXPECT_EQ(client_->Get("client_id/-").body, "none");
    EXPECT_EQ(client_->Get("later/" + unknown).body, "none");
    EXPECT_EQ(
        client_->Put("game_over", Json{{"_id", unknown}, {"name", "x"}, {"trophy", 1}, {"xp", 1}}.dump())
            .body,
        "none");
    // 2000000000 still fits a signed 32-bit integer, so this asks for an absent account and not
    // for a number out of range.
    EXPECT_EQ(client_->Put("client_inv/2000000000/100", "{}").body, "none");
    EXPECT_EQ(
        client_
            ->Put("client_restore/2000000000/" + common::InviteCode::ClientNoToInvID(2000000000) + "-5", "{}")
            .body,
        "none");
}

TEST_P(ServerApi, LaterChangesAreHandedOverOnce) {
    const Account a = NewAccount({{"gold", 5}});
    // With nothing queued the three fields are empty strings. The whole object is compared, so an
    // extra field such as later_id would fail here.
    EXPECT_EQ(Json::parse(client_->Get("later/" + a.id).body),
              (Json{{"later_set", ""}, {"later_add", ""}, {"later_support", ""}}));
    const std::string no = std::to_string(a.no);
    // The admin commands accept an account by id, by number or by invite code, and all three forms
    // are used here. A second later_set of the same field replaces the first, so Rob wins over
    // Bob.
    EXPECT_EQ(server_->Admin({"later_set", a.id, "name", "string", "Bob"}).first, 0);
    EXPECT_EQ(server_->Admin({"later_set", no, "name", "string", "Rob"}).first, 0);
    EXPECT_EQ(
        server_->Admin({"later_add", common::InviteCode::ClientNoToInvID(a.no), "gold", "int", "100"}).first,
        0);
    // Additions to one field are summed while they wait: 100 - 30 = 70, handed over as a single
    // entry.
    EXPECT_EQ(server_->Admin({"later_add", no, "gold", "int", "-30"}).first, 0);
    EXPECT_EQ(server_->Admin({"later_add", no, "milage", "float", "0.5"}).first, 0);
    EXPECT_EQ(server_->Admin({"later_support", no, "Thanks for writing"}).first, 0);
    // Refused entries change nothing.
    EXPECT_EQ(server_->Admin({"later_add", no, "gold", "bool", "1"}).first, 2);
    // Exit status 2 marks an entry that is not valid: a bool cannot be added, 1.5 is no int, and $
    // is the separator between type and value.
    EXPECT_EQ(server_->Admin({"later_add", no, "gold", "int", "1.5"}).first, 2);
    EXPECT_EQ(server_->Admin({"later_set", no, "name", "string", "a$b"}).first, 2);
    // A valid entry for an account that does not exist gives status 1 instead.
    EXPECT_EQ(server_->Admin({"later_set", "nobody", "name", "string", "x"}).first, 1);

    const Json later = Json::parse(client_->Get("later/" + a.id).body);
    // later_set is JSON text inside a JSON string, so it needs a second parse. Each value holds
    // its type, a $ and the value, as in string$Rob.
    EXPECT_EQ(Json::parse(later.at("later_set").get<std::string>()), (Json{{"name", "string$Rob"}}));
    EXPECT_EQ(Json::parse(later.at("later_add").get<std::string>()),
              (Json{{"gold", "int$70"}, {"milage", "float$0.5"}}));
    EXPECT_EQ(later.at("later_support"), "Thanks for writing");
    // Handed over until the game confirms them, then gone.
    EXPECT_EQ(client_->Put("later_done/" + a.id + "/" + later.at("later_id").get<std::string>(), "{}").body,
              "ok");
    // The confirmation named the later_id of the batch just read; after it the 70 gold must not be
    // offered a second time.
    EXPECT_EQ(Json::parse(client_->Get("later/" + a.id).body).at("later_add"), "");
}

TEST_P(ServerApi, LockedAccountsAnswerLockedAndLeaveTheBoard) {
    // The huge trophy count puts this player above those of the other tests, so the top row can be
    // checked by name.
    const Account a = NewAccount({{"name", "cheat"}, {"trophy", 999999}, {"xp", 0}});
    // Element 0 describes the player who asks and holds myRank; the ranking itself starts at
    // element 1.
    EXPECT_EQ(Json::parse(client_->Get("leader_board/0/1/" + a.id).body)[1].at("name"), "cheat");
    ASSERT_EQ(server_->Admin({"lock", a.id}).first, 0);
    EXPECT_EQ(client_->Get("client_id/" + a.id).body, "locked");
    EXPECT_EQ(client_->Put("client_id/" + a.id, R"({"gold":1})").body, "locked");
    EXPECT_EQ(client_->Get("later/" + a.id).body, "locked");
    // Even the right save code does not get round a lock.
    EXPECT_EQ(client_->Put("client_restore/" + std::to_string(a.no) + "/" + a.code, "{}").body, "locked");
    // The running server notices the admin's change within about a second.
    Json board;
    // Asks up to 50 times, 100 ms apart, so about five seconds plus the requests. A rank of 0
    // means not on the board.
    for (int i = 0; i < 50; ++i) {
        board = Json::parse(client_->Get("leader_board/0/1/" + a.id).body);
        if (board[0].at("myRank") == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Repeated after the loop so that running out of tries fails the test.
    EXPECT_EQ(board[0].at("myRank"), 0);
    ASSERT_EQ(server_->Admin({"unlock", a.id}).first, 0);
    // No polling here: the account's own state has to follow the admin command at once, while only
    // the board may lag.
    EXPECT_NE(client_->Get("client_id/" + a.id).body, "locked");
}

TEST_P(ServerApi, InviteCreditsTheServersAmountOncePerRedeemer) {
    const Account inviter = NewAccount({{"name", "host"}});
    const Account friend1 = NewAccount({{"name", "f1"}});
    // The path holds the inviter's number and the amount the client claims; the redeemer is named
    // in the query.
    const std::string path = "client_inv/" + std::to_string(inviter.no) + "/999999";
    // Only a redeemer who has played a race is credited.
    EXPECT_EQ(client_->Put(path, "{}", "id=" + friend1.id).body, "none");
    // Finishing one race is what turns the answer for the same request from none into ok.
    EXPECT_EQ(
        client_->Put("game_over", Json{{"_id", friend1.id}, {"name", "f1"}, {"trophy", 1}, {"xp", 1}}.dump())
            .body,
        "ok");
    EXPECT_EQ(client_->Put(path, "{}", "id=" + friend1.id).body, "ok");
    // The repeat is told apart from a refusal: used means that this redeemer was credited before.
    EXPECT_EQ(client_->Put(path, "{}", "id=" + friend1.id).body, "used");
    EXPECT_EQ(client_->Put(path, "{}", "id=" + inviter.id).body, "none"); // own code
    EXPECT_EQ(client_->Put(path, "{}", "id=ffffffffffffffffffffffffffffffff").body, "none");
    // Five invite requests were sent and one was accepted, so a single credit must be waiting: 250
    // gold and an invite count of 1.
    const Json later = Json::parse(client_->Get("later/" + inviter.id).body);
    // The path said 999999; the server's setting (250) is what counts.
    EXPECT_EQ(Json::parse(later.at("later_add").get<std::string>()),
              (Json{{"gold", "int$250"}, {"inv_cnt", "int$1"}}));
}

TEST_P(ServerApi, LeaderboardOrdersByTrophyXpThenNumberAndRanksTies) {
    // A separate server keeps the other tests' players out of the ranking.
    ServerProcess own(StoreArgs());
    Client c(own);
    // Creates a player with a name only and then reports a race, which sets trophy and xp. The id
    // is returned for asking that player's rank.
    auto add = [&](const std::string& name, int trophy, int xp) {
        const Json j = Json::parse(c.Put("client", Json{{"name", name}}.dump()).body);
        std::string id = j.at("client_id");
        EXPECT_EQ(
            c.Put("game_over", Json{{"_id", id}, {"name", name}, {"trophy", trophy}, {"xp", xp}}.dump()).body,
            "ok");
        return id;
    };
    // The order of creation matters. tie1 and tie2 have equal trophy and xp, so the lower account
    // number, tie1, comes first, while morexp is created last and still passes both with 6 xp
    // against 5.
    const std::string tieFirst = add("tie1", 50, 5);
    const std::string low = add("low", 10, 900);
    const std::string tieSecond = add("tie2", 50, 5);
    const std::string best = add("best", 80, 0);
    const std::string moreXp = add("morexp", 50, 6);
    const Json board = Json::parse(c.Get("leader_board/0/100/" + tieSecond).body);
    // Five players plus the leading element for the one who asks.
    ASSERT_EQ(board.size(), 6u);
    std::vector<std::string> names;
    for (std::size_t i = 1; i < board.size(); ++i)
        names.push_back(board[i].at("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"best", "morexp", "tie1", "tie2", "low"}));
    EXPECT_EQ(board[1].at("score"), 80);
    EXPECT_EQ(board[5].at("xp"), 900);
    // Tied players get ranks of their own, 3 and 4, not a shared one. An id without an account
    // gets 0.
    const std::vector<std::pair<std::string, int>> ranks = {{best, 1},      {moreXp, 2}, {tieFirst, 3},
                                                            {tieSecond, 4}, {low, 5},    {"unknown", 0}};
    for (const auto& [id, rank] : ranks)
        EXPECT_EQ(Json::parse(c.Get("leader_board/0/100/" + id).body)[0].at("myRank"), rank) << id;
    // The limit counts players only: 2 gives three elements and 0 leaves just the first. The
    // asker, low, is fifth and so outside both lists.
    EXPECT_EQ(Json::parse(c.Get("leader_board/0/2/" + low).body).size(), 3u);
    EXPECT_EQ(Json::parse(c.Get("leader_board/0/0/" + low).body).size(), 1u);
    // A profile update of trophy moves the player too.
    EXPECT_EQ(c.Put("client_id/" + low, R"({"trophy":100})").body, "ok");
    EXPECT_EQ(Json::parse(c.Get("leader_board/0/100/" + low).body)[0].at("myRank"), 1);
    // The admin view reads the same order from the store's index.
    const auto [code, top] = own.Admin({"top", "3"});
    EXPECT_EQ(code, 0);
    // Rank, trophy and xp, separated by tabs. low now leads with 100 trophies and its old 900 xp,
    // and best has moved down to second with 80.
    EXPECT_NE(top.find("1\t100\t900"), std::string::npos) << top;
    EXPECT_NE(top.find("2\t80\t0"), std::string::npos) << top;
}

TEST_P(ServerApi, FilesAreServedWithAContentMarker) {
    const auto source = server_->Dir() / "events-source.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the publish command reads it.
    std::ofstream(source) << "h1\nh2\nrow\n";
    ASSERT_EQ(server_->Admin({"publish", source.string(), "--name", "Events.info"}).first, 0);
    EXPECT_EQ(client_->Get("files/Events.info").body, "h1\nh2\nrow\n");
    // With time in the query the server answers a 32-character marker instead of the content. It
    // must stay the same while the file does and change with it, so a client can tell whether to
    // download again.
    const std::string marker = client_->Get("files/Events.info", "time=1").body;
    EXPECT_EQ(marker.size(), 32u);
    EXPECT_EQ(client_->Get("files/Events.info", "time=1").body, marker);
    std::ofstream(source) << "h1\nh2\nrow2\n";
    ASSERT_EQ(server_->Admin({"publish", source.string(), "--name", "Events.info"}).first, 0);
    EXPECT_NE(client_->Get("files/Events.info", "time=1").body, marker);
    EXPECT_EQ(client_->Get("files/Events.info").body, "h1\nh2\nrow2\n");
    // Binary files (event pictures) pass unchanged.
    const std::string jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);
    std::ofstream(server_->Dir() / "pic.jpg", std::ios::binary) << jpeg;
    // Without --name the file is served under its own name.
    ASSERT_EQ(server_->Admin({"publish", (server_->Dir() / "pic.jpg").string()}).first, 0);
    EXPECT_EQ(client_->Get("files/pic.jpg").body, jpeg);
    EXPECT_EQ(client_->Get("files/missing.txt").status, 404);
    // A name that climbs out of the folder is refused as a usage error.
    EXPECT_EQ(server_->Admin({"publish", source.string(), "--name", "../x"}).first, 2);
}

TEST_P(ServerApi, PublishChecksDatabaseDocumentsWithTheGamesLoader) {
    if (std::string(MC_GAME_BINARY).empty())
        GTEST_SKIP() << "the game binary is not part of this build";
    // Goes before the publish command and names the program that checks the document.
    const std::string game = std::string("--game-binary=") + MC_GAME_BINARY;
    const auto good = std::filesystem::path(MC_SOURCE_DIR) / "content" / "db" / "CommonDB.info";
    ASSERT_TRUE(std::filesystem::exists(good)) << good;
    EXPECT_EQ(server_->Admin({game, "publish", good.string()}).first, 0);
    const std::string served = client_->Get("files/CommonDB.info").body;
    std::ifstream in(good, std::ios::binary);
    // The check must not rewrite the document: what is served equals the source byte for byte.
    EXPECT_EQ(served, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

    const auto bad = server_->Dir() / "broken.info";
    std::ofstream(bad) << "this is not a game database\n[[[";
    // Tries to replace the good database under the name already being served; failing the check
    // gives status 1.
    const auto [code, output] = server_->Admin({game, "publish", bad.string(), "--name", "CommonDB.info"});
    EXPECT_EQ(code, 1) << output;
    EXPECT_EQ(client_->Get("files/CommonDB.info").body, served); // the served copy is untouched
    // With --db the check also applies to a name other than CommonDB.info, and a refused new file
    // is never served.
    EXPECT_EQ(server_->Admin({game, "publish", bad.string(), "--name", "Other.info", "--db"}).first, 1);
    EXPECT_EQ(client_->Get("files/Other.info").status, 404);
}

TEST_P(ServerApi, ShowAndUsageOfAdmin) {
    const Account a = NewAccount({{"name", "shown"}, {"gold", 3}});
    const auto [code, out] = server_->Admin({"show", a.id});
    ASSERT_EQ(code, 0) << out;
    const Json j = Json::parse(out);
    // Here the number is a JSON integer, unlike the string client_no that the game receives.
    EXPECT_EQ(j.at("no"), a.no);
    EXPECT_EQ(j.at("document").at("gold"), 3);
    EXPECT_EQ(out.find(a.code), std::string::npos); // the save code is not kept, so not shown
    // Status 1 is for an unknown account, 2 for an unknown command.
    EXPECT_EQ(server_->Admin({"show", "nobody"}).first, 1);
    EXPECT_EQ(server_->Admin({"frobnicate"}).first, 2);
}

// The parameter itself becomes the last part of the test name, as in
// Engines/ServerApi.UnknownIdsAnswerNone/sqlite. GoogleTest accepts only letters, digits and
// underscores there, so a new engine name must keep to them.
INSTANTIATE_TEST_SUITE_P(Engines, ServerApi, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
