// Malformed and hostile requests: each gets a clear refusal, changes
// nothing, and leaves the server answering.
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace servertest;
using Json = nlohmann::json;

namespace {

// Each test starts its own server process with small limits on its command line, drives it through
// a Client and compares statuses and bodies. The first test sends a table of bad requests around
// one account, then reads that account back to show that none of them changed it. The other two
// fill the limit on keys per account and use up the attempt counters for restores and invites. In
// those two the order of requests matters, because each expected answer depends on what the
// earlier requests have already used.
TEST(ServerHostile, RequestsAreRefusedClearly) {
    // Limits this low let small inputs cross them: 30 filler headers against 20, a 2000 character
    // header against 512 bytes, a 400 character file name against a 300 byte URL and a body of
    // about 100000 bytes against 4096. Raising one here can turn its case into an ordinary
    // request.
    ServerProcess server({"--max-body-bytes", "4096", "--max-headers", "20", "--max-header-bytes", "512",
                          "--max-url-bytes", "300"});
    Client c(server);
    // The account's known state, name and gold 10, is what the final comparison at the end of the
    // test relies on.
    const Json created = Json::parse(c.Put("client", R"({"name":"victim","gold":10})").body);
    const std::string id = created.at("client_id");
    // A file outside the files folder and a link to it inside must stay unreachable.
    std::ofstream(server.Dir() / "secret.txt") << "secret";
    // The link's target really exists, so a 404 for link.txt shows a refusal and not a dangling
    // link. The .hidden file is created for the same reason.
    std::filesystem::create_symlink(server.Dir() / "secret.txt", server.Dir() / "files" / "link.txt");
    std::ofstream(server.Dir() / "files" / ".hidden") << "hidden";

    const std::string api = std::string("/api/") + Project + "/";
    const std::string key = std::string("?p=") + Key;
    // `path` is the complete request target with the key already in its query, and `what` only
    // labels a failed expectation.
    struct Case {
        const char* what;
        std::string method, path, body;
        std::vector<std::string> headers;
        long status;
    };
    std::vector<std::string> manyHeaders;
    for (int i = 0; i < 30; ++i)
        manyHeaders.push_back("X-Filler-" + std::to_string(i) + ": 1");
    // Apart from the three rows about the key itself, every row carries the right key. Without it
    // a row could be answered 403 before the fault it is meant to show is ever looked at.
    const std::vector<Case> cases = {
        {"bad JSON", "PUT", api + "client_id/" + id + key, R"({"gold":)", {}, 400},
        {"not an object", "PUT", api + "client_id/" + id + key, R"([1,2])", {}, 400},
        {"nested object", "PUT", api + "client_id/" + id + key, R"({"gold":{"x":1}})", {}, 400},
        {"array value", "PUT", api + "client" + key, R"({"bikes":[1]})", {}, 400},
        {"repeated key", "PUT", api + "client_id/" + id + key, R"({"gold":1,"gold":2})", {}, 400},
        {"trailing text", "PUT", api + "client_id/" + id + key, R"({"gold":1} x)", {}, 400},
        {"empty body", "PUT", api + "client" + key, "", {}, 400},
        {"invalid UTF-8", "PUT", api + "client_id/" + id + key, "{\"name\":\"\xff\xfe\"}", {}, 400},
        {"reserved key _id", "PUT", api + "client_id/" + id + key, R"({"_id":"someone"})", {}, 400},
        {"reserved key client_un", "PUT", api + "client" + key, R"({"client_un":"x"})", {}, 400},
        {"huge body",
         "PUT",
         api + "client_id/" + id + key,
         "{\"a\":\"" + std::string(100000, 'x') + "\"}",
         {},
         413},
        {"game_over without members", "PUT", api + "game_over" + key, R"({"_id":")" + id + R"("})", {}, 400},
        {"game_over with a long name",
         "PUT",
         api + "game_over" + key,
         R"({"_id":")" + id + R"(","name":")" + std::string(65, 'n') + R"(","trophy":1,"xp":1})",
         {},
         400},
        {"game_over with text trophy",
         "PUT",
         api + "game_over" + key,
         R"({"_id":")" + id + R"(","name":"n","trophy":"many","xp":1})",
         {},
         400},
        {"wrong key", "GET", api + "ping?p=wrong", "", {}, 403},
        {"no key", "GET", api + "ping", "", {}, 403},
        {"key of other length", "GET", api + "ping?p=" + std::string(Key) + "x", "", {}, 403},
        {"wrong project", "GET", "/api/other/ping" + key, "", {}, 404},
        {"unknown endpoint", "GET", api + "admin" + key, "", {}, 404},
        {"extra segment", "GET", api + "ping/x" + key, "", {}, 404},
        {"wrong method", "DELETE", api + "ping" + key, "", {}, 405},
        {"POST for PUT", "POST", api + "client" + key, "{}", {}, 405},
        {"GET for PUT", "GET", api + "game_over" + key, "", {}, 405},
        {"dot-dot file", "GET", api + "files/../motocircuit.db" + key, "", {}, 404},
        {"encoded dot-dot", "GET", api + "files/..%2Fmotocircuit.db" + key, "", {}, 404},
        {"encoded slash", "GET", api + "files/tls%2Fserver.key" + key, "", {}, 404},
        {"absolute name", "GET", api + "files/%2Fetc%2Fpasswd" + key, "", {}, 404},
        {"hidden file", "GET", api + "files/.hidden" + key, "", {}, 404},
        {"link out of the folder", "GET", api + "files/link.txt" + key, "", {}, 404},
        {"NUL in name", "GET", api + "files/a%00b" + key, "", {}, 404},
        {"unknown board", "GET", api + "leader_board/7/10/" + id + key, "", {}, 404},
        {"bad row count", "GET", api + "leader_board/0/many/" + id + key, "", {}, 400},
        {"negative row count", "GET", api + "leader_board/0/-5/" + id + key, "", {}, 400},
        {"too many headers", "GET", api + "ping" + key, "", manyHeaders, 431},
        {"long header", "GET", api + "ping" + key, "", {"X-Long: " + std::string(2000, 'a')}, 431},
        {"long URL", "GET", api + "files/" + std::string(400, 'a') + key, "", {}, 414},
        {"restore number not a number", "PUT", api + "client_restore/abc/x-1" + key, "{}", {}, 200},
        {"invite number not a number", "PUT", api + "client_inv/1e3/100" + key, "{}", {}, 200},
    };
    for (const Case& k : cases) {
        // Raw sends the path as given, which the rows need because they vary the project, the
        // method and the query that Get and Put would fill in.
        const Reply r = c.Raw(k.method, k.path, k.body, k.headers);
        EXPECT_EQ(r.status, k.status) << k.what << ": " << r.body;
        // The two rows expecting 200 are refusals as well: a restore or invite number that is not
        // a plain number, such as abc or 1e3, is answered with the body "none" instead of an error
        // status.
        if (k.status == 200) {
            EXPECT_EQ(r.body, "none") << k.what;
        }
    }
    // A chunked body above the limit closes the connection without an answer.
    EXPECT_EQ(
        c.Raw("PUT", api + "client_id/" + id + key, std::string(10000, 'x'), {"Transfer-Encoding: chunked"})
            .status,
        0);
    // Nothing of the above reached the record, and the server still answers.
    const Json doc = Json::parse(c.Get("client_id/" + id).body);
    // The whole document is compared, so a stray key such as "bikes" or "a" would fail the test
    // just as a changed gold would. The _id is part of every read although the creating request
    // did not send it.
    EXPECT_EQ(doc, (Json{{"name", "victim"}, {"gold", 10}, {"_id", id}}));
    EXPECT_EQ(c.Get("ping").status, 200);
}

TEST(ServerHostile, AccountsHoldABoundedNumberOfKeys) {
    ServerProcess server({"--max-profile-keys", "5"});
    Client c(server);
    // Two of the five allowed keys are used at creation; client_id and the other values the server
    // hands out do not count here.
    const std::string id = Json::parse(c.Put("client", R"({"a":1,"b":2})").body).at("client_id");
    // Three more keys bring the account to exactly five, which must still be accepted: the limit
    // is inclusive.
    EXPECT_EQ(c.Put("client_id/" + id, R"({"c":3,"d":4,"e":5})").body, "ok");
    // The sixth key is refused as a bad request, and the read at the end checks that it was not
    // stored in spite of the 400.
    EXPECT_EQ(c.Put("client_id/" + id, R"({"f":6})").status, 400);
    EXPECT_EQ(c.Put("client_id/" + id, R"({"a":10})").body, "ok"); // existing keys still change
    EXPECT_FALSE(Json::parse(c.Get("client_id/" + id).body).contains("f"));
}

TEST(ServerHostile, RestoreAttemptsAreLimitedPerNumberAndPerAddress) {
    ServerProcess server({"--restore-attempts", "3", "--invite-attempts", "2", "--invite-min-races", "0"});
    Client c(server);
    const Json a = Json::parse(c.Put("client", R"({"name":"a"})").body);
    const std::string no = a.at("client_no");
    const std::string code = a.at("client_un");
    // The part before the dash is kept and only the rest replaced, so the attempt has the form of
    // a real save code and fails on its content.
    const std::string wrong = code.substr(0, code.find('-')) + "-12345";
    // Three wrong codes use up the limit of 3 exactly, and each still gets the ordinary answer
    // "none". The next request is the first one over.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.Put("client_restore/" + no + "/" + wrong, "{}").body, "none");
    // The limit holds for the right code too, and for other numbers from this address.
    const Reply limited = c.Put("client_restore/" + no + "/" + code, "{}");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "too many attempts, try again later");
    // Number 99 has not been tried before, so this 429 can only come from the count kept for the
    // address.
    EXPECT_EQ(c.Put("client_restore/99/x-1", "{}").status, 429);

    const Json inviter = Json::parse(c.Put("client", R"({"name":"i"})").body);
    const std::string ino = inviter.at("client_no");
    // Restores from this address are already exhausted, yet two invites pass and only the third is
    // refused: the two kinds of attempt are counted apart. No redeemer id is sent, so the repeat
    // is answered "ok" and not "used".
    EXPECT_EQ(c.Put("client_inv/" + ino + "/100", "{}").body, "ok");
    EXPECT_EQ(c.Put("client_inv/" + ino + "/100", "{}").body, "ok");
    EXPECT_EQ(c.Put("client_inv/" + ino + "/100", "{}").status, 429);
    // The restore limit is its own: other requests are unaffected.
    EXPECT_EQ(c.Get("client_id/" + a.at("client_id").get<std::string>()).status, 200);
}

} // namespace
