// The social screens played through the drive protocol against the real game server on
// loopback over TLS: the leaderboard among players seeded into the server's store (one name
// with a comma, one score past what the game reads), and the start popup showing a published
// event with its picture on the second start, read back from a screenshot of the window.
#include "tests/game/cli/DriveRun.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/ShippedDatabase.h"
#include "tests/support/TempFolder.h"

#include "game/core/NumberFormat.h"
#include "game/db/CommonDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb_image.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

namespace {

using drive_test::DriveOptions;
using drive_test::DriveRun;
using drive_test::RunDrive;
using Json = nlohmann::ordered_json;

std::string Why(const DriveRun& run) {
    return "answers:\n" + run.out + "\nstandard error (end):\n" +
           run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
}

DriveOptions WithServer(const servertest::ServerProcess& server, bool window = false) {
    DriveOptions options;
    options.env = {"MOTOCIRCUIT_SERVER=" + server.Address(),
                   std::string("MOTOCIRCUIT_SERVER_KEY=") + servertest::Key,
                   "MOTOCIRCUIT_SERVER_CA=" + (server.Dir() / "tls" / "ca.pem").string()};
    if (window) {
        options.headless = false;
        // Mesa's threads and LeakSanitizer do not mix (tests/support/MesaSanitizerOptions.cpp).
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.env.insert(options.env.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                               std::string("ASAN_OPTIONS=") +
                                                   (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"});
    }
    return options;
}

// Runs statements on the server's own store, as an operator's repair would.
void Store(const servertest::ServerProcess& server, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((server.Dir() / "motocircuit.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The board's first rows as `admin top` prints them: rank, trophies, xp, number, name.
struct TopRow {
    long long trophy = 0;
    int no = 0;
};
std::vector<TopRow> Top(const servertest::ServerProcess& server, int n) {
    const auto [code, out] = server.Admin({"top", std::to_string(n)});
    EXPECT_EQ(code, 0) << out;
    std::vector<TopRow> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        int rank = 0, xp = 0;
        TopRow row;
        if (f >> rank >> row.trophy >> xp >> row.no)
            rows.push_back(row);
    }
    return rows;
}

// The label named `name` in the row of `uid`, or nullptr.
const Json* Label(const Json& texts, const std::string& name, std::optional<int> uid = std::nullopt) {
    for (const Json& t : texts)
        if (t["name"] == name && (!uid || (!t["uid"].is_null() && t["uid"].get<int>() == *uid)))
            return &t;
    return nullptr;
}
std::string TextOf(const Json& texts, const std::string& name, std::optional<int> uid = std::nullopt) {
    const Json* t = Label(texts, name, uid);
    return t ? (*t)["text"].get<std::string>() : std::string("<not shown>");
}

TEST(DriveSocial, TheLeaderBoardShowsThePlayerAmongSeededPlayers) {
    test_support::LoadShippedDatabaseOnce();
    const test_support::TempFolder tmp;
    servertest::ServerProcess server;
    // The store is seeded while the server is stopped (it ranks from its own copy once started):
    // the best player gets a comma in the name, the second a score the game cannot hold (the
    // server refuses one in a report, so it goes into the store directly).
    server.Kill(SIGTERM);
    ASSERT_EQ(server.Admin({"seed", "5"}).first, 0);
    const std::vector<TopRow> top = Top(server, 5);
    ASSERT_EQ(top.size(), 5u);
    Store(server,
          "UPDATE accounts SET lb_name = 'Comma, Rider' WHERE no = " + std::to_string(top[0].no) +
              "; UPDATE accounts SET lb_trophy = 1099511627776 WHERE no = " + std::to_string(top[1].no));
    server.Start();

    // A new player, last with no trophies, opens the board.
    const DriveRun board =
        RunDrive(tmp / "data",
                 {R"({"do":"until","section":"Home","timeout":120})", R"({"do":"wait","seconds":2})",
                  R"({"do":"tap","name":"btn4"})", R"({"do":"until","popup":"LeaderBoard","timeout":10})",
                  R"({"do":"wait","seconds":3})", R"({"do":"texts","under":"LeaderBoard"})",
                  R"({"do":"widgets"})", R"({"do":"state"})"},
                 WithServer(server));
    ASSERT_EQ(board.status, 0) << Why(board);
    ASSERT_EQ(board.answers.size(), 8u) << Why(board);
    ASSERT_TRUE(board.answers[0]["ok"].get<bool>()) << Why(board);
    const Json& texts = board.answers[5]["texts"];
    const std::string me = board.answers[7]["profile"]["name"].get<std::string>();
    // The row past 2^31-1 is left out alone; the comma's row and every row below it are filled.
    auto level = [](long long score) {
        return "Lv " + NumberFormat::N0(CommonDB::ScoreToLevel(static_cast<int>(score)));
    };
    EXPECT_EQ(TextOf(texts, "lblClientName", 1), "Comma, Rider") << texts;
    EXPECT_EQ(TextOf(texts, "lblClientScore", 1), NumberFormat::N0(static_cast<double>(top[0].trophy)));
    EXPECT_EQ(TextOf(texts, "lblClientLevel", 1), level(top[0].trophy)) << "the level follows the score";
    for (int rank = 2; rank <= 4; ++rank) {
        EXPECT_NE(TextOf(texts, "lblClientName", rank), "<not shown>") << rank << texts;
        EXPECT_EQ(TextOf(texts, "lblClientScore", rank),
                  NumberFormat::N0(static_cast<double>(top[static_cast<std::size_t>(rank)].trophy)));
    }
    EXPECT_EQ(TextOf(texts, "lblClientName", 5), me);
    EXPECT_EQ(TextOf(texts, "lblClientLevel", 5), "Lv 1");
    // Past the list no row shows, not even its number.
    for (int rank = 6; rank <= 8; ++rank)
        EXPECT_EQ(Label(texts, "lblNo", rank), nullptr) << rank;
    // The player's own row: the server's rank counts every account.
    EXPECT_EQ(TextOf(texts, "lblMyName"), me);
    EXPECT_EQ(TextOf(texts, "lblMyRank"), "6");
    EXPECT_EQ(TextOf(texts, "lblMyScore"), "0");
    for (const Json& w : board.answers[6]["widgets"])
        EXPECT_NE(w["name"], "btnRetry") << "the board was answered";
}

TEST(DriveSocial, TheStartPopupShowsAPublishedEventWithItsPictureOnTheSecondStart) {
    const test_support::TempFolder tmp;
    servertest::ServerProcess server;
    for (const char* file : {"Events.info", "event_welcome.jpg", "event_rate.jpg"}) {
        const auto [code, out] =
            server.Admin({"publish", std::string(MC_SOURCE_DIR) + "/content/events/" + file, "--no-check"});
        ASSERT_EQ(code, 0) << out;
    }
    const std::filesystem::path data = tmp / "data";
    const DriveRun first = RunDrive(data,
                                    {R"({"do":"until","section":"Home","timeout":120})",
                                     R"({"do":"wait","seconds":3})", R"({"do":"state"})"},
                                    WithServer(server));
    ASSERT_EQ(first.status, 0) << Why(first);
    ASSERT_EQ(first.answers.size(), 3u) << Why(first);
    EXPECT_EQ(first.answers[2]["popups"], Json::array()) << "no events on the first start";

    const std::filesystem::path shot =
        std::getenv("MC_KEEP_SHOT") ? std::filesystem::path(std::getenv("MC_KEEP_SHOT")) : tmp / "start.png";
    const DriveRun second =
        RunDrive(data,
                 {R"({"do":"until","section":"Home","timeout":120})",
                  R"({"do":"until","popup":"StartPopup","timeout":60})", R"({"do":"wait","seconds":1})",
                  R"({"do":"texts","under":"StartPopup"})",
                  R"({"do":"screenshot","file":")" + shot.string() + R"("})"},
                 WithServer(server, true));
    ASSERT_EQ(second.status, 0) << Why(second);
    ASSERT_EQ(second.answers.size(), 5u) << Why(second);
    ASSERT_TRUE(second.answers[1]["ok"].get<bool>()) << Why(second);
    const Json& texts = second.answers[3]["texts"];
    EXPECT_EQ(TextOf(texts, "lblText"), "Welcome to the local server") << texts;
    EXPECT_EQ(TextOf(texts, "lblOneButton"), "Read more");
    EXPECT_TRUE(std::filesystem::exists(data / "event_welcome.dat"))
        << "the picture is kept for the next start";
    ASSERT_TRUE(second.answers[4]["ok"].get<bool>()) << second.answers[4];

    // The picture fills its frame (x 406..1134, y 86..634 from the top of the 1280x720 screen):
    // points of it on screen have the picture's colours there.
    int pw = 0, ph = 0, pn = 0, sw = 0, sh = 0, sn = 0;
    const std::string jpeg =
        test_support::ReadFile(std::string(MC_SOURCE_DIR) + "/content/events/event_welcome.jpg");
    const std::string png = test_support::ReadFile(shot);
    unsigned char* picture = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(jpeg.data()),
                                                   static_cast<int>(jpeg.size()), &pw, &ph, &pn, 3);
    unsigned char* screen = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                  static_cast<int>(png.size()), &sw, &sh, &sn, 3);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(sw, 1280);
    ASSERT_EQ(sh, 720);
    for (const auto& [u, v] : {std::pair{0.1f, 0.1f}, std::pair{0.5f, 0.3f}, std::pair{0.85f, 0.55f}}) {
        const int px = static_cast<int>(u * static_cast<float>(pw)),
                  py = static_cast<int>(v * static_cast<float>(ph));
        const int sx = 406 + static_cast<int>(u * 728.0f), sy = 86 + static_cast<int>(v * 548.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(screen[(sy * sw + sx) * 3 + c], picture[(py * pw + px) * 3 + c], 24)
                << "channel " << c << " at " << u << "," << v;
    }
    stbi_image_free(picture);
    stbi_image_free(screen);
}

} // namespace
