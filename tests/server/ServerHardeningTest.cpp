// Faults a hostile client or an unlucky operator can cause, each against the
// real server process and its store: values the game cannot hold, pending
// changes lost with an answer, attempt tables turned against their owners,
// secrets in logs and files, failing writes.
#include "ServerProcess.h"

#include "server/api/Api.h"
#include "server/config/ServerConfig.h"
#include "server/domain/Accounts.h"
#include "server/domain/FileStore.h"
#include "server/domain/GameService.h"
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

using namespace servertest;
using Json = nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string, not an error. A check that some text is
// absent therefore needs another one showing that the file had content.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each value is sent three ways, in an update, in a new account and in a game report, because all
// three can bring it into the store and must apply the same bounds.
TEST(ServerBounds, CountersOutsideTheGamesIntegersAreRefused) {
    ServerProcess server;
    Client c(server);
    const std::string id =
        Json::parse(c.Put("client", R"({"name":"p","gold":10,"trophy":5})").body).at("client_id");
    struct Case {
        const char* body;
        bool allowed;
    };
    // Refused are 2^63 and both ends of the signed 64-bit range as trophies, 2^31 as xp, negative
    // and fractional counts, and text that is no number. Number text such as "12" is allowed, and
    // so is 2^31 - 1 itself.
    const Case cases[] = {
        {R"({"trophy":9223372036854775808})", false}, // 2^63, which a signed read wraps
        {R"({"trophy":-9223372036854775808})", false},
        {R"({"trophy":9223372036854775807})", false},
        {R"({"xp":2147483648})", false},
        {R"({"xp":-1})", false},
        {R"({"gold":"lots"})", false},
        {R"({"gold":-1000000})", false},
        {R"({"money":1.5})", false},
        {R"({"bike_id":-1})", false},
        {R"({"gold":2147483647})", true},
        {R"({"gold":"12"})", true},
        {R"({"trophy":0,"xp":0})", true},
    };
    for (const Case& k : cases) {
        const Reply update = c.Put("client_id/" + id, k.body);
        EXPECT_EQ(update.status, k.allowed ? 200 : 400) << k.body << " " << update.body;
        EXPECT_EQ(c.Put("client", k.body).status, k.allowed ? 200 : 400) << k.body;
        // The JSON library keeps 2^63 as an unsigned number, so the report carries the same digits
        // as the original body.
        Json report = Json::parse(k.body);
        report["_id"] = id;
        report["name"] = "p";
        // Fills in 1 where the case has no trophy or xp, so a refused report can only be due to
        // the value under test.
        report["trophy"] = report.value("trophy", Json(1));
        report["xp"] = report.value("xp", Json(1));
        EXPECT_EQ(c.Put("game_over", report.dump()).status, k.allowed ? 200 : 400) << report.dump();
    }
    // The document shows the last accepted values, gold as the text "12" and trophy 0 from the
    // final case, so the refused requests left nothing behind.
    const Json doc = Json::parse(c.Get("client_id/" + id).body);
    EXPECT_EQ(doc.at("gold"), "12");
    EXPECT_EQ(doc.at("trophy"), 0);
}

// The bikes of a database document as the game's own checker counts them.
std::int64_t CheckerBikes(const std::filesystem::path& document) {
    // The quotes keep a path with spaces in one piece, and dropping the error stream leaves just
    // the JSON to read.
    const std::string command =
        std::string(MC_GAME_BINARY) + " db check '" + document.string() + "' --build 2147483647 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Testing pipe first means a failed popen reads nothing. The output then stays empty and the
    // parse below throws, which fails the test.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // pclose must not be given a null pipe.
    if (pipe)
        ::pclose(pipe);
    return Json::parse(out).at("counts").at("Bikes").get<std::int64_t>();
}

// The bound moves through four states: nothing published, published while the server runs, read
// again after a restart, and a file changed by hand. The same four requests are tried in each.
TEST(ServerBounds, BikeIdsBeyondThePublishedDatabaseAreRefused) {
    if (std::string(MC_GAME_BINARY).empty())
        GTEST_SKIP() << "the game binary is not part of this build";
    const auto document = std::filesystem::path(MC_SOURCE_DIR) / "content" / "db" / "CommonDB.info";
    // The count comes from the document itself, so the test keeps working when bikes are added.
    const std::int64_t bikes = CheckerBikes(document);
    // With at least two bikes the highest valid id differs from the 0 the account starts with.
    ASSERT_GT(bikes, 1);
    ServerProcess server;
    const std::string id = [&] {
        Client c(server);
        return Json::parse(c.Put("client", R"({"name":"p","bike_id":0})").body)
            .at("client_id")
            .get<std::string>();
    }();
    // Every request that stores or reports a bike id, with `bike` in it: its answer code.
    auto answers = [&](std::int64_t bike) {
        // A new client for each round, because the server is restarted between some of them.
        Client c(server);
        const Json doc = {{"bike_id", bike}};
        const Json report = {{"_id", id}, {"name", "p"}, {"trophy", 1}, {"xp", 1}, {"bike_id", bike}};
        // The id written as text must meet the same bound as the number.
        const Json text = {{"bike_id", std::to_string(bike)}};
        return std::vector<long>{
            c.Put("client", doc.dump()).status, c.Put("client_id/" + id, doc.dump()).status,
            c.Put("client_id/" + id, text.dump()).status, c.Put("game_over", report.dump()).status};
    };
    const std::vector<long> ok(4, 200), refused(4, 400);
    EXPECT_EQ(answers(bikes + 50), ok); // no database published: the plain integer bound
    // The command runs beside the live server, which must take up the new bound without a restart:
    // the next three rounds go to the same process.
    ASSERT_EQ(
        server.Admin({std::string("--game-binary=") + MC_GAME_BINARY, "publish", document.string()}).first,
        0);
    // Ids count from 0, so with N bikes the last valid id is N - 1, and N is the first one
    // refused.
    EXPECT_EQ(answers(bikes - 1), ok);
    EXPECT_EQ(answers(bikes), refused);
    EXPECT_EQ(answers(2147483647), refused);
    // The counts are read again at start.
    server.Kill(SIGTERM);
    // Start uses the same data folder again, so the published database is still in place.
    server.Start();
    EXPECT_EQ(answers(bikes), refused);
    EXPECT_EQ(answers(bikes - 1), ok);
    // The third request stored the id as text, and the report sent after it with a number leaves
    // that text as it is.
    EXPECT_EQ(Json::parse(Client(server).Get("client_id/" + id).body).at("bike_id"),
              std::to_string(bikes - 1));
    // A database put in place by hand, unchecked: its counts are not known, the plain bound holds.
    std::ofstream(server.Dir() / "files" / "CommonDB.info") << ReadAll(document) << "\n";
    EXPECT_EQ(answers(bikes + 50), ok);
}

// Values like these cannot come in through the requests, so they are put straight into the ranking
// columns before the server first opens the store.
TEST(ServerBounds, AStoreHoldingExtremeValuesStillStartsAndRanksSoundly) {
    const auto dir = MakeTempDir();
    {
        // The block closes this store before the server process opens the same database.
        server::SqliteStore store((dir / "motocircuit.db").string());
        store.Write([](server::SqlConnection& conn) {
            // The new accounts get numbers 1, 2 and 3, matching the rows of extreme below: low
            // gets the smallest trophy count, high the largest.
            for (const char* name : {"low", "high", "mid"})
                server::Accounts::Create(conn, nlohmann::ordered_json{{"name", name}}, 16);
            // The smallest 64-bit integer has no positive counterpart, so an order made by
            // negating trophies would overflow on it.
            const std::int64_t extreme[][2] = {
                {std::numeric_limits<std::int64_t>::min(), 0},
                {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()},
                {7, 7}};
            for (int i = 0; i < 3; ++i) {
                auto stmt = conn.Prepare("UPDATE accounts SET lb_trophy = ?2, lb_xp = ?3 WHERE no = ?1");
                stmt.Bind(1, static_cast<std::int64_t>(i + 1)).Bind(2, extreme[i][0]).Bind(3, extreme[i][1]);
                stmt.Run();
            }
        });
    }
    ServerProcess server({}, dir);
    Client c(server);
    const Json board = Json::parse(c.Get("leader_board/0/10/x").body);
    // Element 0 is not one of the ranked players; the three of them follow from element 1.
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(board[1].at("name"), "high");
    EXPECT_EQ(board[2].at("name"), "mid");
    EXPECT_EQ(board[3].at("name"), "low"); // never first: its trophies are not negated into the top
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// An answer can be lost on its way to the game, so a change is handed out again until its id is
// confirmed. The steps below play a lost answer, a change arriving in between, a confirmation and
// its repeat.
TEST(ServerLater, ChangesStayUntilTheGameConfirmsTheirId) {
    ServerProcess server;
    Client c(server);
    const std::string id =
        Json::parse(c.Put("client", R"({"gold":1000,"milage":0.5,"name":"n"})").body).at("client_id");
    ASSERT_EQ(server.Admin({"later_add", id, "gold", "int", "5000"}).first, 0);
    const Json first = Json::parse(c.Get("later/" + id).body);
    ASSERT_TRUE(first.contains("later_id")) << first.dump();
    // The value of later_add is itself JSON text, hence the second parse.
    EXPECT_EQ(Json::parse(first.at("later_add").get<std::string>()), (Json{{"gold", "int$5000"}}));
    // The answer was lost: the same change comes again, under the same id.
    EXPECT_EQ(Json::parse(c.Get("later/" + id).body), first);
    // A change queued meanwhile is not folded into the one already sent.
    ASSERT_EQ(server.Admin({"later_add", id, "gold", "int", "7"}).first, 0);
    // Folding the 7 into a change already sent would make it 5007, and a game that had applied the
    // 5000 before would then credit that part twice.
    EXPECT_EQ(Json::parse(c.Get("later/" + id).body), first);
    const std::string laterId = first.at("later_id");
    EXPECT_EQ(c.Put("later_done/" + id + "/" + laterId, "{}").body, "ok");
    EXPECT_EQ(c.Put("later_done/" + id + "/" + laterId, "{}").body, "ok"); // a repeat is harmless
    const Json second = Json::parse(c.Get("later/" + id).body);
    EXPECT_EQ(Json::parse(second.at("later_add").get<std::string>()), (Json{{"gold", "int$7"}}));
    // The second change needs its own id, or a late repeat of the first confirmation would remove
    // it before the game has seen it.
    EXPECT_NE(second.at("later_id"), first.at("later_id"));
    EXPECT_EQ(c.Put("later_done/" + id + "/" + second.at("later_id").get<std::string>(), "{}").body, "ok");
    // With nothing pending the answer has no id, so there is nothing to confirm.
    EXPECT_FALSE(Json::parse(c.Get("later/" + id).body).contains("later_id"));
    // Malformed confirmations.
    EXPECT_EQ(c.Put("later_done/" + id + "/x", "{}").status, 400);
    EXPECT_EQ(c.Put("later_done/" + id + "/-1", "{}").status, 400);
    // A well-formed id that belongs to no account is answered with none, unlike the malformed
    // numbers above, which are a bad request.
    EXPECT_EQ(c.Put("later_done/" + std::string(32, '0') + "/1", "{}").body, "none");
    // Confirming changes the store, so a GET is refused as the wrong method.
    EXPECT_EQ(c.Get("later_done/" + id + "/1").status, 405);
}

// The type the field has in the stored document decides, not whether the value could be converted.
// A wrong type ends the command with exit code 2.
TEST(ServerLater, AdminRefusesAChangeOfTheWrongTypeForTheField) {
    ServerProcess server;
    Client c(server);
    const std::string id =
        Json::parse(c.Put("client", R"({"gold":1000,"milage":0.5,"name":"n","flag":true})").body)
            .at("client_id");
    struct Case {
        const char* command;
        const char* key;
        const char* type;
        const char* value;
        int exit;
    };
    // gold is stored as an integer and milage as a float, so even a whole 1 is refused for milage
    // when sent as int. A boolean field takes no add, and a field not yet in the document has no
    // type to contradict.
    const Case cases[] = {
        {"later_add", "gold", "float", "0.5", 2},    {"later_set", "gold", "string", "x", 2},
        {"later_set", "name", "int", "3", 2},        {"later_add", "milage", "string", "x", 2},
        {"later_add", "flag", "int", "1", 2},        {"later_add", "gold", "int", "10", 0},
        {"later_add", "milage", "float", "0.25", 0}, {"later_add", "milage", "int", "1", 2},
        {"later_set", "name", "string", "Bo", 0},    {"later_set", "absent", "int", "1", 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(server.Admin({k.command, id, k.key, k.type, k.value}).first, k.exit)
            << k.command << " " << k.key << " " << k.type;
    const Json later = Json::parse(c.Get("later/" + id).body);
    // The adds hold just the two accepted ones, so a refused command leaves no trace. The accepted
    // sets are kept apart from them.
    EXPECT_EQ(Json::parse(later.at("later_add").get<std::string>()),
              (Json{{"gold", "int$10"}, {"milage", "float$0.25"}}));
}

} // namespace

namespace {

TEST(ServerPrivacy, LogsCarryNoWholeIdAndFilesAreTheServersOwn) {
    ServerProcess server;
    Client c(server);
    const std::string id = Json::parse(c.Put("client", R"({"name":"p"})").body).at("client_id");
    // These requests carry the id in different places: at the end of an update, a read and a
    // pending-change path, and as the last part of the board path.
    c.Put("client_id/" + id, R"({"gold":1})");
    c.Get("client_id/" + id);
    c.Get("later/" + id);
    c.Get("leader_board/0/5/" + id);
    const std::string log = ReadAll(server.Dir() / "access.log");
    // Finding the shortened id first proves that the requests were logged; with an empty log the
    // next check would pass for nothing.
    EXPECT_NE(log.find("client_id/" + id.substr(0, 4) + "***"), std::string::npos) << log;
    EXPECT_EQ(log.find(id), std::string::npos) << log;
    struct stat st {};
    ASSERT_EQ(::stat(server.Dir().c_str(), &st), 0);
    // The mask 077 picks out the rights of group and others, all of which must be off.
    EXPECT_EQ(st.st_mode & 077, 0u) << "data folder";
    // SQLite keeps the -wal and -shm files while the database is open, so the modes are read with
    // the server still running.
    for (const char* name : {"motocircuit.db", "motocircuit.db-wal", "motocircuit.db-shm", "listen.txt",
                             "access.log", "tls/server.key", "tls/server.pem"}) {
        ASSERT_EQ(::stat((server.Dir() / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 077, 0u) << name << " mode " << std::oct << (st.st_mode & 0777);
    }
}

TEST(ServerFiles, AnEmptyKeyFileIsReplacedAndListenTxtHoldsTheAddress) {
    const auto dir = MakeTempDir();
    // Closing the stream at once leaves a file of zero bytes.
    std::ofstream(dir / "api.key").close(); // an interrupted first start
    server::ServerConfig config = server::ServerConfig::FromArgs({"--data", dir.string()});
    config.Resolve("/nonexistent/motocircuit-server");
    EXPECT_EQ(config.key.size(), 32u);
    // The newline belongs to the file, not to the key, so reading the key back must drop it.
    EXPECT_EQ(ReadAll(dir / "api.key"), config.key + "\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "api.key").c_str(), &st), 0);
    // The empty file was created with the default mode, so filling it is not enough: the mode must
    // end up as read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        // A restart writes the address whole.
        ServerProcess server({}, dir);
        server.Kill(SIGTERM);
        server.Start();
        // The address is compared with the whole file, so text left over from the first start
        // would show.
        EXPECT_EQ(ReadAll(dir / "listen.txt"), server.Address() + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "listen.txt.tmp"));
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// The server's parts run inside the test process here, because the test needs the store's own
// connection to limit its size and must capture the error output.
TEST(ServerStorage, AWriteTheStoreCannotMakeIsAnswered503WithItsReason) {
    const auto dir = MakeTempDir();
    server::ServerConfig config = server::ServerConfig::FromArgs({"--data", dir.string(), "--key", "k"});
    config.Resolve("/nonexistent/motocircuit-server");
    server::SqliteStore store((dir / "motocircuit.db").string());
    server::FileStore files(dir / "files");
    server::GameService service(store, files, config);
    server::Api api(service, config);
    // Fills in a request as the network side would and hands it straight to the Api. The argument
    // p carries the key k that the configuration was given.
    auto put = [&](const std::string& path, const std::string& body) {
        server::HttpRequest request;
        request.method = "PUT";
        request.path = "/api/motocircuit/" + path;
        request.remote = "127.0.0.1";
        request.body = body;
        request.arguments = {{"p", "k"}};
        return api.Handle(request);
    };
    const std::string id = Json::parse(put("client", R"({"name":"a"})").body).at("client_id");
    // The store may grow no further: as on a full disk.
    store.Write([](server::SqlConnection& conn) {
        // Setting the page limit to the present page count makes SQLite report a full database as
        // soon as it needs a new page. The limit belongs to a connection, so it is set through
        // Write, as the updates are.
        auto count = conn.Prepare("PRAGMA page_count");
        count.Step();
        conn.Exec(("PRAGMA max_page_count = " + std::to_string(count.Int(0))).c_str());
    });
    // Four fields of 15,000 characters make about 60 KB, some 15 pages at SQLite's default page
    // size of 4,096 bytes.
    std::string big = "{";
    for (int i = 0; i < 4; ++i)
        big += "\"blob" + std::to_string(i) + "\":\"" + std::string(15000, 'x') + "\",";
    // The brace overwrites the comma after the last field, which JSON does not allow.
    big.back() = '}';
    // The capture covers this one request, so the checks on the log see nothing from the setup.
    testing::internal::CaptureStderr();
    const server::HttpResponse full = put("client_id/" + id, big);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(full.body, "storage full");
    EXPECT_NE(log.find("full"), std::string::npos) << log;
    // The log may name the cause but not the player's id, although the id is part of the failed
    // path.
    EXPECT_EQ(log.find(id), std::string::npos) << log;
    // Small writes that fit still go through.
    EXPECT_EQ(put("client_id/" + id, R"({"gold":1})").body, "ok");
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST(ServerAccounts, NewAccountsAreLimitedPerAddressAcrossRestartsAndBounded) {
    ServerProcess server({"--new-accounts-per-address", "3", "--max-new-account-bytes", "2048"});
    Client c(server);
    // About 4,000 bytes against a limit of 2,048. The refusal must not count as an account, since
    // three more are allowed right after it.
    EXPECT_EQ(c.Put("client", "{\"blob\":\"" + std::string(4000, 'x') + "\"}").status, 413);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.Put("client", R"({"name":"n"})").status, 200) << i;
    const Reply limited = c.Put("client", R"({"name":"n"})");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "too many new accounts, try again later");
    // The restart shows that the count is not held in memory alone; otherwise the address would
    // get three more accounts.
    server.Kill(SIGTERM);
    server.Start();
    Client again(server);
    EXPECT_EQ(again.Put("client", R"({"name":"n"})").status, 429);
    // The limit applies to creating accounts, so other requests from the same address still work.
    EXPECT_EQ(again.Get("ping").status, 200);
}

TEST(ServerAccounts, InvitesCreditOnlyForRedeemersWhoHavePlayed) {
    ServerProcess server({"--invite-min-races", "2"});
    Client c(server);
    const Json inviter = Json::parse(c.Put("client", R"({"name":"host"})").body);
    const std::string path = "client_inv/" + inviter.at("client_no").get<std::string>() + "/100";
    const std::string redeemer = Json::parse(c.Put("client", R"({"name":"r"})").body).at("client_id");
    // One report stands for one race. With a minimum of two, the redemption is answered none after
    // no reports and after one, and ok after the second.
    const std::string report = Json{{"_id", redeemer}, {"name", "r"}, {"trophy", 1}, {"xp", 1}}.dump();
    EXPECT_EQ(c.Put(path, "{}").body, "none"); // nobody to check
    EXPECT_EQ(c.Put(path, "{}", "id=" + redeemer).body, "none");
    EXPECT_EQ(c.Put("game_over", report).body, "ok");
    EXPECT_EQ(c.Put(path, "{}", "id=" + redeemer).body, "none");
    EXPECT_EQ(c.Put("game_over", report).body, "ok");
    // The earlier refusals did not use up the invite, so the same redeemer can still succeed.
    EXPECT_EQ(c.Put(path, "{}", "id=" + redeemer).body, "ok");
}

} // namespace

namespace {

TEST(ServerSmaller, NamesLoseControlAndDirectionCharactersOnTheBoard) {
    ServerProcess server;
    Client c(server);
    const std::string id = Json::parse(c.Put("client", R"({"name":"x"})").body).at("client_id");
    // The name mixes a right-to-left override, a directional isolate, a right-to-left mark and
    // control characters from both ranges. They are removed without a substitute, while the
    // ordinary space stays.
    const Json report = {
        {"_id", id}, {"name", "Ev\u202Eil\u0001\u0085\u2066 one\u200F"}, {"trophy", 3}, {"xp", 1}};
    EXPECT_EQ(c.Put("game_over", report.dump()).body, "ok");
    const Json board = Json::parse(c.Get("leader_board/0/5/" + id).body);
    EXPECT_EQ(board.at(1).at("name"), "Evil one");
}

TEST(ServerSmaller, ConflictingContentLengthsAreRefused) {
    ServerProcess server;
    Client c(server);
    const std::string path = c.ApiPath("client");
    // The body is 12 bytes long. A reader going by 40 would take the next 28 bytes on the
    // connection as part of it, so two different lengths cannot be settled by choosing one.
    const Reply two = c.Raw("PUT", path, R"({"name":"a"})", {"Content-Length: 12", "Content-Length: 40"});
    EXPECT_EQ(two.status, 400) << two.body;
    // Repeating the same length leaves no doubt about where the body ends, so it is accepted.
    const Reply same = c.Raw("PUT", path, R"({"name":"a"})", {"Content-Length: 12", "Content-Length: 12"});
    EXPECT_EQ(same.status, 200) << same.body;
}

TEST(ServerSmaller, TlsFailuresAreLoggedWithTimeAndAddressAndRateLimited) {
    ServerProcess server;
    const auto colon = server.Address().rfind(':');
    const int port = std::stoi(server.Address().substr(colon + 1));
    // Plain HTTP arrives where a TLS handshake is expected, so every one of these connections that
    // opens fails its handshake.
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
            ::send(fd, "GET / HTTP/1.0\r\n\r\n", 18, MSG_NOSIGNAL);
        // Waiting for an answer or the end of the stream lets the server deal with one connection
        // before the next is opened.
        char buffer[64];
        ::recv(fd, buffer, sizeof buffer, 0);
        ::close(fd);
    }
    // Gives the server a moment to write its last lines before the file is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Client c(server);
    EXPECT_EQ(c.Get("ping").status, 200);
    std::istringstream err(ReadAll(server.Dir() / "server.err"));
    int lines = 0, withAddress = 0;
    for (std::string line; std::getline(err, line);) {
        // The start message is not a handshake failure, so it is left out of the count and the
        // format check.
        if (line.find("listening on") != std::string::npos)
            continue;
        ++lines;
        // A stamp such as 2000-01-31T12:00:00Z has a dash at index 4, T at 10 and Z at 19. The
        // length is tested first, which keeps the indexing in range and demands some text after
        // the stamp.
        EXPECT_TRUE(line.size() > 20 && line[4] == '-' && line[10] == 'T' && line[19] == 'Z') << line;
        withAddress += line.find("127.0.0.1") != std::string::npos ? 1 : 0;
    }
    // At least one line must name the address, so a server that logs nothing would not pass on the
    // upper limit alone.
    EXPECT_GE(withAddress, 1);
    EXPECT_LE(lines, 60) << "200 broken handshakes must not give a line each";
}

} // namespace
