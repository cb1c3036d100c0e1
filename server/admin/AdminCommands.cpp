/*
 * Runs one support or operations command against the store and turns its outcome into an exit
 * code. RunAdmin splits the words into settings and command, resolves the configuration, opens the
 * connection kept in Session, then handles the command itself or passes it to Publish, Seed,
 * ShowHouseAds or MigrateStore. Changes to an account use a WriteTransaction that is opened before
 * the account is looked up and committed after the write. Publishing a database document first
 * runs the game binary on it in a child process, through CheckDatabaseDocument.
 */
#include "server/admin/AdminCommands.h"

#include "common/InviteCode.h"
#include "server/admin/AdminHouseAds.h"
#include "server/admin/AdminMigrate.h"
#include "server/config/ServerConfig.h"
#include "server/domain/Accounts.h"
#include "server/domain/DatabaseCounts.h"
#include "server/domain/FileStore.h"
#include "server/domain/LaterMessage.h"
#include "server/domain/Secrets.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

namespace server {

namespace {

using OJson = nlohmann::ordered_json;

constexpr int Ok = 0, Negative = 1, Error = 2;

// ok tells whether the file could be opened, so an empty file (ok true, empty text) differs from a
// missing one. Binary mode keeps the bytes as they are, which matters because Publish stores them
// and computes the marker from them.
std::string ReadAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream out;
    if (ok)
        out << in.rdbuf();
    return out.str();
}

// nlohmann's dump() throws on a string that is not valid UTF-8, so serialising the text and
// dropping the result is the whole test.
bool ValidUtf8(const std::string& text) {
    try {
        (void)OJson(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// What a command needs once the settings are resolved. The session owns the connection; RunAdmin
// lends it to the commands by reference.
struct Session {
    ServerConfig config;
    std::unique_ptr<SqlConnection> conn;
};

// Builds the report of `show`. The ordered JSON type keeps the members in the order they are
// assigned here. pending is present even when nothing is queued, while sent_unconfirmed appears
// only if ReadSentLater finds a message.
OJson Describe(SqlConnection& conn, const AccountRow& account) {
    OJson j = OJson::object();
    j["no"] = account.no;
    j["invite_code"] = common::InviteCode::ClientNoToInvID(static_cast<int>(account.no));
    j["id"] = account.id;
    j["locked"] = account.locked;
    j["rank"] = OJson{{"name", account.rank.name}, {"trophy", account.rank.trophy}, {"xp", account.rank.xp}};
    const LaterMessage later = Accounts::ReadLater(conn, account.no);
    j["pending"] =
        OJson{{"later_set", later.set}, {"later_add", later.add}, {"later_support", later.support}};
    if (auto sent = Accounts::ReadSentLater(conn, account.no))
        j["sent_unconfirmed"] = OJson{{"later_id", sent->id},
                                      {"later_set", sent->message.set},
                                      {"later_add", sent->message.add},
                                      {"later_support", sent->message.support}};
    j["document"] = Accounts::ReadDocument(conn, account.no);
    return j;
}

// Throws std::invalid_argument when a queued change of `key` has a type the
// stored value cannot take: the game would turn an integer field into a
// float (which it then reads as unreadable) or a text into a number.
void CheckLaterType(const OJson& document, const std::string& key, const std::string& type) {
    const auto it = document.find(key);
    if (it == document.end())
        return; // the game skips keys its profile does not hold
    // IsNumericKey is asked first, so such a key wants int whatever its stored value looks like.
    // Another key that holds 12.5 wants float, and queueing it as int throws. A boolean, null,
    // array or object leaves want empty, so int, float and string are all refused.
    std::string want;
    if (Accounts::IsNumericKey(key) || it->is_number_integer())
        want = "int";
    else if (it->is_number_float())
        want = "float";
    else if (it->is_string())
        want = "string";
    if (want != type)
        throw std::invalid_argument(
            key + " holds " +
            (want.empty() ? std::string("a value of no queueable type") : "a " + want + " value") + ", not " +
            type);
}

// A generated player with the whole document the game sends when it makes
// its account (every key of a played profile, in the game's formats), so
// that load tests update keys that exist, as the game's updates do.
OJson SeedDocument(int i, std::mt19937_64& generator) {
    // Gives 0 to below - 1, so random(6) is 0 to 5. below must be positive, since it is the
    // divisor.
    auto random = [&](int below) { return static_cast<int>(generator() % static_cast<unsigned>(below)); };
    std::string bikes;
    // The string has 50 slots, each closed by a semicolon. The first 6 are filled and the other 44
    // stay empty.
    for (int b = 0; b < 50; ++b) {
        if (b < 6)
            bikes += "HB1,LS" + std::to_string(random(6)) + ",LT" + std::to_string(random(6)) + ",LC" +
                     std::to_string(random(6)) + ",LB" + std::to_string(random(6)) + ",MI" +
                     std::to_string(random(5000)) + ".5,PO0.95,PT0.9,CO" + std::to_string(random(8));
        bikes += ';';
    }
    std::string missions;
    // The same slot format with 100 entries, 30 of them filled: T runs from 60.25 to 119.25, P
    // from 1 to 6 and S from 0 to 3.
    for (int m = 0; m < 100; ++m) {
        if (m < 30)
            missions += "T" + std::to_string(60 + random(60)) + ".25,P" + std::to_string(1 + random(6)) +
                        ",S" + std::to_string(random(4));
        missions += ';';
    }
    const int now = 1700000000 + random(10000000);
    OJson doc = OJson::object();
    doc["notif_id"] = "";
    doc["name"] = "rider " + std::to_string(i);
    doc["xp"] = random(5000);
    doc["trophy"] = random(20000);
    doc["money"] = 1000 + random(100000);
    doc["gold"] = 100 + random(1000);
    // Dividing by 10.0 keeps this a JSON float even for whole results: 1230 becomes 123.0, not the
    // integer 123.
    doc["milage"] = random(100000) / 10.0;
    doc["bike_id"] = random(6);
    doc["inv_cnt"] = 0;
    doc["inv_redeem"] = false;
    doc["gift_code"] = "none";
    doc["install_brn"] = 0;
    doc["install_skv"] = 0;
    doc["install_trw"] = 0;
    doc["join_telegram"] = 0;
    doc["rate_us"] = 0;
    doc["nxt_vid_time"] = now;
    doc["nxt_vid_money_time"] = now;
    doc["nxt_vid_gold_time"] = now;
    doc["bikes_data"] = bikes;
    doc["missions_data"] = missions;
    return doc;
}

// Creates the players one by one inside a single transaction, so an exception on the way leaves
// before the commit.
int Seed(SqlConnection& conn, const std::vector<std::string>& args, AdminIO& io) {
    // seed N [--ids FILE]: N players with distinct scores, for load tests.
    int count = 0;
    // from_chars reports an empty, non-numeric or out-of-range word through ec instead of
    // throwing; the range test then rejects zero, negative and too large counts.
    if (args.empty() ||
        std::from_chars(args[0].data(), args[0].data() + args[0].size(), count).ec != std::errc() ||
        count < 1 || count > 10000000) {
        io.err << "admin seed: expected a count from 1 to 10000000\n";
        return Error;
    }
    std::string idsFile;
    if (args.size() == 3 && args[1] == "--ids")
        idsFile = args[2];
    std::ofstream ids;
    // Opened before the transaction, so an unwritable path is reported before a player is made. An
    // existing file is emptied.
    if (!idsFile.empty()) {
        ids.open(idsFile, std::ios::trunc);
        if (!ids) {
            io.err << "admin seed: cannot write " << idsFile << "\n";
            return Error;
        }
    }
    std::mt19937_64 generator(RandomU64()); // made-up values need no cryptographic randomness
    WriteTransaction tx(conn);
    // Bulk mode is begun inside the transaction and ended before the commit, the same order
    // MigrateStore uses.
    conn.BeginBulk();
    for (int i = 0; i < count; ++i) {
        const auto created = Accounts::Create(conn, SeedDocument(i, generator), 256);
        if (ids)
            ids << created.id << "\n";
    }
    conn.EndBulk();
    tx.Commit();
    io.out << "seeded " << count << " players\n";
    return Ok;
}

// Publishes one file, or hands `MANIFEST --ads` over to PublishHouseAds. Arguments, name,
// readability and the database check all come before files.Publish, so a refusal leaves the served
// file as it was.
int Publish(Session& s, const std::vector<std::string>& args, AdminIO& io) {
    if (args.size() == 2 && args[1] == "--ads")
        return PublishHouseAds(*s.conn, s.config.FilesDir(), args[0], io);
    std::string file, name;
    int check = -1; // -1 by name, 0 never, 1 always
    // The first word that is no option is the file, and a second one is an error. If both --db and
    // --no-check are given, the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--name" && i + 1 < args.size())
            name = args[++i];
        else if (args[i] == "--db")
            check = 1;
        else if (args[i] == "--no-check")
            check = 0;
        else if (file.empty())
            file = args[i];
        else {
            io.err << "admin publish: unexpected argument " << args[i] << "\n";
            return Error;
        }
    }
    if (file.empty()) {
        io.err << "admin publish: expected FILE\n";
        return Error;
    }
    // The default is the last path component: new/CommonDB.info is served as CommonDB.info.
    if (name.empty())
        name = std::filesystem::path(file).filename().string();
    // Tested for a given and a derived name alike, since either becomes a name under files/.
    if (!FileStore::IsPlainName(name)) {
        io.err << "admin publish: \"" << name << "\" is not a plain file name (letters, digits, . _ -)\n";
        return Error;
    }
    bool readable = false;
    const std::string content = ReadAll(file, readable);
    if (!readable) {
        io.err << "admin publish: cannot read " << file << "\n";
        return Error;
    }
    // Without --db or --no-check the served name decides, not the source path: draft.txt with
    // --name CommonDB_2.info is checked, CommonDB.json is not. rfind at position 0 is a prefix
    // test, and the length test keeps size() - 5 from wrapping below zero.
    const bool isDatabase = check == 1 || (check == -1 && name.rfind("CommonDB", 0) == 0 && name.size() > 5 &&
                                           name.substr(name.size() - 5) == ".info");
    if (isDatabase) {
        const CheckResult result = CheckDatabaseDocument(s.config.gameBinary, file);
        // This also refuses when the checker could not run (-1, or 127 when exec failed), so a
        // wrong gameBinary setting blocks the publish instead of skipping the check.
        if (result.exitCode != 0) {
            // The checker prints a JSON report; its "error" member says why.
            std::string reason = result.output.substr(0, 2000);
            // The raw output, cut to 2000 bytes, remains the reason when it is not JSON or has no
            // text under "error".
            try {
                const auto report = nlohmann::json::parse(result.output);
                if (report.contains("error") && report["error"].is_string())
                    reason = report["error"].get<std::string>();
            } catch (const nlohmann::json::exception&) {
            }
            io.err << "admin publish: refused: " << file << " does not load as a game database (checker "
                   << s.config.gameBinary << " exit " << result.exitCode << "): " << reason << "\n";
            return Negative;
        }
        // The server bounds the bike ids it stores by the published database's bikes.
        if (name == PublishedDatabase::Name) {
            // The counts are filed under the marker of this content, and before the file is
            // published, so they are in place when the new database appears. Output that is not
            // JSON leaves kept false, which only warns; a failure to create the folder is not
            // caught here and stops the publish.
            bool kept = false;
            try {
                std::filesystem::create_directories(s.config.CountsDir());
                kept = PublishedDatabase::SaveCounts(s.config.CountsDir(), FileStore::Marker(content),
                                                     nlohmann::json::parse(result.output));
            } catch (const nlohmann::json::exception&) {
            }
            if (!kept)
                io.err << "admin publish: the checker reported no counts; bike ids are bounded to 0..2^31-1 "
                          "only\n";
        }
    }
    FileStore files(s.config.FilesDir());
    files.Publish(name, content);
    io.out << "published " << name << " (" << content.size() << " bytes, marker "
           << FileStore::Marker(content) << ")\n";
    return Ok;
}

} // namespace

// RunAdmin also prints this after an unknown command, so a new command needs a line here as well
// as a branch there.
std::string AdminUsage() {
    return "usage: motocircuit-server admin --data DIR [--config FILE] COMMAND ...\n"
           "commands (REF is an account id, number or invite code):\n"
           "  show REF                        the account, its document and pending changes\n"
           "  later_set REF KEY TYPE VALUE    queue: set KEY (TYPE string, int or float)\n"
           "  later_add REF KEY TYPE VALUE    queue: add VALUE to KEY\n"
           "  later_support REF TEXT          queue: a support answer for the player\n"
           "  lock REF | unlock REF           lock or unlock an account\n"
           "  publish FILE [--name NAME] [--db|--no-check]\n"
           "                                  serve FILE under files/NAME; database documents\n"
           "                                  (CommonDB*.info, or --db) must load in the game's checker\n"
           "  publish MANIFEST --ads          serve a house-ads manifest and its creatives\n"
           "  ads                             impressions, completions and clicks per house ad\n"
           "  top [N]                         the first N rows of the leaderboard (default 10)\n"
           "  seed N [--ids FILE]             add N generated players (load tests)\n"
           "  migrate --to STORE [--files-to DIR]\n"
           "                                  copy the whole store into an empty one (sqlite:PATH or\n"
           "                                  postgresql://...), counts checked; DIR: the files too\n"
           "the store is --store STORE (default sqlite:DIR/motocircuit.db)\n";
}

// Forks, runs the binary with both output streams on a pipe, reads the pipe to its end and then
// reaps the child. Waiting before reading could hang, because a child with more output than the
// pipe holds blocks until someone reads. A failed pipe or fork returns the default result: -1 and
// no output.
CheckResult CheckDatabaseDocument(const std::string& binary, const std::string& file) {
    CheckResult result;
    int pipeFds[2];
    // O_CLOEXEC closes both original ends when the child execs. The copies that dup2 puts on
    // stdout and stderr do not carry the flag and stay open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        // The whole document is checked: no version gate of an older build stops the load.
        const char* argv[] = {binary.c_str(), "db", "check", file.c_str(), "--build", "2147483647", nullptr};
        ::execv(binary.c_str(), const_cast<char* const*>(argv));
        // Reached only if execv failed. _exit skips the flushing of streams, which could write
        // output buffered by the parent a second time.
        _exit(127);
    }
    ::close(pipeFds[1]);
    // The parent's write end had to be closed first: while it is open, read does not report the
    // end of the output.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Output beyond about 1 MiB is read and dropped rather than left in the pipe, so a
        // talkative child can still finish. The size is tested before appending, so the text may
        // pass the limit by up to 4095 bytes.
        if (result.output.size() < (1u << 20))
            result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status, so exitCode keeps its -1.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

int RunAdmin(const std::vector<std::string>& args, const std::string& selfExe, AdminIO io) {
    std::vector<std::string> settings, words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only options ahead of the command word are settings; everything after it belongs to the
        // command. An option without = takes the next word as its value: `--data d publish f
        // --name n` gives the settings --data d and the words publish f --name n.
        if (words.empty() && args[i].rfind("--", 0) == 0 && args[i] != "--help") {
            settings.push_back(args[i]);
            if (args[i].find('=') == std::string::npos && i + 1 < args.size())
                settings.push_back(args[++i]);
        } else {
            words.push_back(args[i]);
        }
    }
    // Answered before the configuration and the store are touched, so help works without either.
    // Requested help goes to out with code 0; a missing command puts the same text on err with
    // code 2.
    if (words.empty() || words[0] == "--help" || words[0] == "help") {
        (words.empty() ? io.err : io.out) << AdminUsage();
        return words.empty() ? Error : Ok;
    }
    Session s;
    try {
        s.config = ServerConfig::FromArgs(settings);
        s.config.Resolve(selfExe);
        s.conn = Store::Connect(s.config.store, s.config.dataDir);
    } catch (const std::exception& e) {
        io.err << "admin: " << e.what() << "\n";
        return Error;
    }
    const std::string command = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    SqlConnection& conn = *s.conn;
    // Prints the not-found message itself, so the callers only have to return Negative.
    auto account = [&](const std::string& ref) {
        auto found = Accounts::FindByRef(conn, ref);
        if (!found)
            io.err << "admin " << command << ": no account " << ref << "\n";
        return found;
    };
    try {
        // A known command with the wrong number of words matches no branch and reaches the usage
        // text at the end. publish, seed and migrate are entered with whatever words follow and
        // check them themselves.
        if (command == "show" && rest.size() == 1) {
            auto a = account(rest[0]);
            if (!a)
                return Negative;
            io.out << Describe(conn, *a).dump(2) << "\n";
            return Ok;
        }
        if ((command == "later_set" || command == "later_add") && rest.size() == 4) {
            // The queue is read, merged and written back under one write transaction; otherwise a
            // change by the running server in between could be overwritten.
            WriteTransaction tx(conn);
            auto a = account(rest[0]);
            if (!a)
                return Negative;
            // A mismatch throws std::invalid_argument, which skips the write and the commit and
            // ends below as exit code 2.
            CheckLaterType(Accounts::ReadDocument(conn, a->no), rest[1], rest[2]);
            LaterMessage m = Accounts::ReadLater(conn, a->no);
            if (command == "later_set")
                m.set = LaterMessage::MergeSet(m.set, rest[1], rest[2], rest[3]);
            else
                m.add = LaterMessage::MergeAdd(m.add, rest[1], rest[2], rest[3]);
            Accounts::WriteLater(conn, a->no, m);
            tx.Commit();
            io.out << "queued for account " << a->no << ": " << m.ToJson() << "\n";
            return Ok;
        }
        if (command == "later_support" && rest.size() == 2) {
            // The limit counts bytes, so text with multi-byte characters reaches it sooner. The
            // UTF-8 test is needed because the message is written out as JSON.
            if (!ValidUtf8(rest[1]) || rest[1].size() > 4096) {
                io.err << "admin later_support: the text must be UTF-8 of at most 4096 bytes\n";
                return Error;
            }
            WriteTransaction tx(conn);
            auto a = account(rest[0]);
            if (!a)
                return Negative;
            LaterMessage m = Accounts::ReadLater(conn, a->no);
            // Replaces a support answer that is still queued; the queued set and add parts are
            // written back unchanged.
            m.support = rest[1];
            Accounts::WriteLater(conn, a->no, m);
            tx.Commit();
            io.out << "queued for account " << a->no << ": " << m.ToJson() << "\n";
            return Ok;
        }
        if ((command == "lock" || command == "unlock") && rest.size() == 1) {
            WriteTransaction tx(conn);
            auto a = account(rest[0]);
            if (!a)
                return Negative;
            // The comparison is the new state: true for lock, false for unlock.
            Accounts::SetLocked(conn, a->no, command == "lock");
            tx.Commit();
            io.out << "account " << a->no << (command == "lock" ? " locked\n" : " unlocked\n");
            return Ok;
        }
        if (command == "publish")
            return Publish(s, rest, io);
        if (command == "top" && rest.size() <= 1) {
            int n = 10;
            if (!rest.empty() &&
                (std::from_chars(rest[0].data(), rest[0].data() + rest[0].size(), n).ec != std::errc() ||
                 n < 1)) {
                io.err << "admin top: expected a positive count\n";
                return Error;
            }
            // Places are counted in the order the rows arrive, so players with equal scores still
            // get different places.
            int place = 0;
            for (const auto& row : Accounts::TopFromIndex(conn, n))
                io.out << ++place << "\t" << row.trophy << "\t" << row.xp << "\t" << row.no << "\t"
                       << row.name << "\n";
            return Ok;
        }
        if (command == "seed")
            return Seed(conn, rest, io);
        if (command == "ads" && rest.empty())
            return ShowHouseAds(conn, io);
        if (command == "migrate")
            return MigrateStore(conn, s.config.FilesDir(), rest, s.config.dataDir, io);
    } catch (const std::invalid_argument& e) {
        io.err << "admin " << command << ": " << e.what() << "\n";
        return Error;
    } catch (const std::exception& e) {
        io.err << "admin " << command << ": " << e.what() << "\n";
        return Error;
    }
    io.err << "admin: unknown command or wrong arguments: " << command << "\n" << AdminUsage();
    return Error;
}

} // namespace server
