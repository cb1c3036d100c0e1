/*
 * Turns each request of the game into an Answer: the input is checked first, then a Store job
 * reads or changes the account and leaves its outcome in captured variables. Account states such
 * as "none" and "locked" are answered with status 200, while malformed input gets 400 and a
 * used-up limit 429. Jobs that change a ranking field pass Store::Write a second callback, which
 * brings the board up to date. Rewards travel through three methods: Invite queues them, Later
 * hands them to the game under an id, and LaterDone removes them once that id comes back.
 */
#include "server/domain/GameService.h"

#include "common/Cipher.h"
#include "common/JsonFlat.h"
#include "server/domain/Accounts.h"
#include "server/domain/Leaderboard.h"
#include "server/domain/RedisRanking.h"
#include "server/domain/Secrets.h"
#include "server/redis/RedisClient.h"
#include "server/store/Store.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace server {

namespace {

using OJson = nlohmann::ordered_json;

// 2147483647 has ten digits, so longer texts are refused before parsing. "0" is a number, "007"
// and "+7" are not, and 9999999999 parses but fails the range check.
std::optional<std::int64_t> AccountNumber(std::string_view text) {
    std::int64_t n = 0;
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return n;
}

// GetClient and Restore add "_id" to the stored document, and Restore adds "client_un" and
// "client_no" as well. A profile key of the same name would be overwritten in those answers.
bool ReservedKey(const std::string& key) {
    return key.empty() || key[0] == '_' || key == "client_un" || key == "client_no";
}

// The keys of a profile document sent by the game: a bounded flat object that names none
// of the keys the server keeps for itself. The error text when it is not.
std::optional<std::string> ReadProfileKeys(std::string_view body, std::size_t maxBytes, OJson& keys,
                                           std::optional<std::int64_t> bikes) {
    try {
        keys = common::ParseFlatObject(body, {maxBytes});
    } catch (const common::JsonError& e) {
        return std::string("bad document: ") + e.what();
    }
    for (const auto& [key, value] : keys.items())
        if (ReservedKey(key))
            return "reserved key: " + key;
    return Accounts::CheckNumericFields(keys, bikes);
}

} // namespace

// The two in-memory limiters are built in either setup, since Allow falls back on them when Redis
// fails. Without Redis the board is filled from the store before the constructor returns.
GameService::GameService(Store& store, FileStore& files, const ServerConfig& config)
    : store_(store), files_(files), config_(config), database_(config.CountsDir(), files),
      restoreLimiter_(config.restoreAttempts, std::chrono::seconds(config.attemptWindowS)),
      // Invites: the per-account count is the inviter's, and it stays at the plain limit.
      inviteLimiter_(config.inviteAttempts, std::chrono::seconds(config.attemptWindowS), 200000, 1) {
    if (config_.redis.empty()) {
        board_ = std::make_unique<Leaderboard>();
        store_.Read([this](SqlConnection& conn) { board_->Reload(conn); });
    } else {
        // Comes first because the ranking and both shared limiters are built on this client.
        redis_ = std::make_unique<RedisClient>(config_.redis);
        auto ranking = std::make_unique<RedisRanking>(*redis_, store_);
        try {
            ranking->EnsureBuilt();
        } catch (const RedisError& e) {
            // Serving starts anyway: the ranking answers once Redis does (see /ready).
            std::fprintf(stderr, "motocircuit-server: the ranking is not ready: %s\n", e.what());
        }
        board_ = std::move(ranking);
        const std::chrono::seconds window(config.attemptWindowS);
        restoreShared_ = std::make_unique<RedisLimiter>(*redis_, "restore", config.restoreAttempts, window);
        inviteShared_ = std::make_unique<RedisLimiter>(*redis_, "invite", config.inviteAttempts, window, 1);
    }
    if (!config_.publicAddress.empty())
        SetPublicAddress(config_.publicAddress);
}

// Defined here, where the includes make the types complete, as a unique_ptr needs in order to
// destroy what it owns.
GameService::~GameService() = default;

// An answer from Redis is final, refusals included; only a RedisError leads on to the local
// limiter. The local counts know nothing of the attempts Redis has counted, so during an outage
// each node limits by what it sees itself.
bool GameService::Allow(AttemptLimiter& local, RedisLimiter* shared, const std::string& account,
                        const std::string& address) {
    if (shared != nullptr) {
        try {
            return shared->Allow(account, address);
        } catch (const RedisError&) {
        }
    }
    return local.Allow(account, address);
}

std::optional<std::int64_t> GameService::Bikes() {
    // When the counts are unknown the caller passes on nothing, and bike_id is then checked as a
    // plain integer without an upper bound from the database.
    if (auto counts = database_.Counts())
        return counts->bikes;
    return std::nullopt;
}

void GameService::SetPublicAddress(const std::string& address) {
    // The address does not change while the server runs: encipher it once.
    std::string answer = common::Cipher::Encrypt(address, config_.cipherPass);
    // The enciphering is done before the lock is taken, so AddressRefresh waits for no more than
    // the move.
    std::lock_guard lock(refreshMutex_);
    refreshAnswer_ = std::move(answer);
}

// Without a number any account may have changed, so the whole board is read again. With one, the
// current row decides rather than the notice itself, so a repeated or late notice leads to the
// same board.
void GameService::OnExternalChange(SqlConnection& conn, std::optional<std::int64_t> no) {
    if (!no) {
        board_->Reload(conn);
        return;
    }
    // Another node's write or an admin command: the account as it is now.
    auto account = Accounts::FindByNo(conn, *no);
    // A deleted account and a locked one both leave the board; after unlocking, the next notice
    // puts the account back.
    if (!account || account->locked)
        board_->Remove(*no);
    else
        board_->Upsert(account->id, account->rank);
}

Answer GameService::Text(int status, std::string body) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
}

Answer GameService::Json(std::string body) {
    Answer a;
    a.body = std::move(body);
    a.contentType = "application/json";
    return a;
}

Answer GameService::Ping() const {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the local utc instead of a buffer shared between threads. The text has 20
    // characters for a four-digit year, which fits with its terminator.
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return Text(200, buffer);
}

Answer GameService::Health() const {
    return Text(200, "ok");
}

Answer GameService::Ready() {
    try {
        store_.Read([](SqlConnection& conn) {
            auto stmt = conn.Prepare("SELECT 1");
            stmt.Step();
        });
    } catch (const std::exception&) {
        return Text(503, "store unavailable");
    }
    // Asking for no rows and no player shows whether the ranking answers, without fetching any
    // entries.
    try {
        (void)board_->Query("", 0);
    } catch (const RankingUnavailable&) {
        return Text(503, "ranking unavailable");
    }
    return Text(200, "ready");
}

Answer GameService::File(std::string_view name, bool markerOnly) {
    auto file = files_.Get(name);
    if (!file)
        return Text(404, "no such file");
    if (markerOnly)
        return Text(200, file->marker);
    Answer a;
    // Shares the store's string instead of copying it, which matters for files of many megabytes.
    a.shared = file->content;
    const auto dot = name.rfind('.');
    // The extension runs from the last dot, so "a.b.png" gives ".png". The comparison respects
    // case: "A.PNG" is sent as application/octet-stream.
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    if (ext == ".jpg" || ext == ".jpeg")
        a.contentType = "image/jpeg";
    else if (ext == ".png")
        a.contentType = "image/png";
    else if (ext == ".txt" || ext == ".info")
        a.contentType = "text/plain; charset=utf-8";
    else
        a.contentType = "application/octet-stream";
    return a;
}

Answer GameService::AddressRefresh() const {
    std::lock_guard lock(refreshMutex_);
    return Text(200, refreshAnswer_);
}

Answer GameService::NewClient(std::string_view body, const std::string& address) {
    // New accounts have a size limit of their own, tested before any parsing; maxBodyBytes still
    // applies in the parser.
    if (body.size() > static_cast<std::size_t>(config_.maxNewAccountBytes))
        return Text(413, "new account document too large");
    OJson doc;
    if (auto bad = ReadProfileKeys(body, static_cast<std::size_t>(config_.maxBodyBytes), doc, Bikes()))
        return Text(400, *bad);
    Accounts::Created created;
    RankEntry rank;
    bool limited = false;
    try {
        store_.Write(
            [&](SqlConnection& conn) {
                // The creation is recorded in the same job that makes the account, so the check of
                // the limit and the new row cannot be separated by another request from the same
                // group.
                if (!Accounts::RecordCreation(conn, address, config_.newAccountsPerAddress,
                                              config_.newAccountWindowS)) {
                    limited = true;
                    return;
                }
                created = Accounts::Create(conn, doc, config_.maxProfileKeys);
                // Create does not return the ranking entry, so it is read back from the row just
                // inserted, with its number and the cleaned name.
                rank = Accounts::FindByNo(conn, created.no)->rank;
            },
            [&] {
                // When the limit was hit, created and rank still hold their defaults and must not
                // reach the board.
                if (!limited)
                    board_->Upsert(created.id, rank);
            });
    } catch (const LimitError& e) {
        return Text(400, e.what());
    }
    if (limited)
        return Text(429, "too many new accounts, try again later");
    OJson answer = OJson::object();
    answer["client_id"] = created.id;
    answer["client_un"] = created.saveCode;
    answer["client_no"] = std::to_string(created.no);
    return Json(answer.dump());
}

Answer GameService::UpdateClient(const std::string& id, std::string_view body) {
    OJson keys;
    if (auto bad = ReadProfileKeys(body, static_cast<std::size_t>(config_.maxBodyBytes), keys, Bikes()))
        return Text(400, *bad);
    std::string result;
    // Set only when the job wrote ranking fields; while it is empty the second callback leaves the
    // board alone.
    std::optional<RankEntry> rank;
    try {
        store_.Write(
            [&](SqlConnection& conn) {
                // The lock on the row lasts to the commit, so the locked flag tested below cannot
                // change before the keys are stored.
                auto account = Accounts::FindByIdForWrite(conn, id);
                if (!account) {
                    result = "none";
                    return;
                }
                if (account->locked) {
                    result = "locked";
                    return;
                }
                Accounts::StoreKeys(conn, account->no, keys, config_.maxProfileKeys);
                // Starts from the stored entry, because the request may carry only some of the
                // fields: {"xp": 50} changes xp and keeps name and trophy, while {"gold": 10}
                // takes nothing and goes to Touch. The keys themselves are stored in the profile
                // either way.
                RankEntry r = account->rank;
                if (Accounts::TakeRankFields(keys, r)) {
                    Accounts::SetRank(conn, r); // also records the time
                    rank = r;
                } else {
                    Accounts::Touch(conn, account->no);
                }
                result = "ok";
            },
            [&] {
                if (rank)
                    board_->Upsert(id, *rank);
            });
    } catch (const LimitError& e) {
        return Text(400, e.what());
    }
    return Text(200, result);
}

Answer GameService::GetClient(const std::string& id) {
    std::optional<Answer> answer;
    store_.Read([&](SqlConnection& conn) {
        // The account row and its keys come from two queries; the snapshot makes both see the same
        // state, so a write in between cannot mix old and new.
        ReadTransaction snapshot(conn);
        auto account = Accounts::FindById(conn, id);
        if (!account) {
            answer = Text(200, "none");
            return;
        }
        if (account->locked) {
            answer = Text(200, "locked");
            return;
        }
        OJson doc = Accounts::ReadDocument(conn, account->no);
        doc["_id"] = account->id;
        answer = Json(doc.dump());
    });
    return *answer;
}

Answer GameService::Restore(std::string_view noText, std::string_view code, const std::string& address) {
    const auto no = AccountNumber(noText);
    // Counted before the code is looked at, so malformed attempts use up the limit too. All
    // unreadable numbers share the key "?".
    if (!Allow(restoreLimiter_, restoreShared_.get(), no ? std::to_string(*no) : std::string("?"), address))
        return Text(429, "too many attempts, try again later");
    const auto parts = SaveCode::Parse(code);
    std::optional<Answer> answer;
    store_.Read([&](SqlConnection& conn) {
        ReadTransaction snapshot(conn);
        std::optional<AccountRow> account;
        // The code carries an account number of its own, which must agree with the one in the
        // request before any row is read.
        if (no && parts && parts->accountNo == *no)
            account = Accounts::FindByNo(conn, *no);
        // Hash even when there is nothing to compare with, so that an unknown
        // number and a wrong password take the same time.
        static const std::vector<unsigned char> noSalt(16, 0);
        const auto fresh = SaveCode::Hash(account ? account->salt : noSalt, code);
        // An unknown number, a malformed code and a wrong code all give the same "none", so the
        // answer does not tell which accounts exist.
        if (!account || !SaveCode::Equal(account->hash, fresh)) {
            answer = Text(200, "none");
            return;
        }
        // Tested after the code has matched, so that only the holder of the code learns that the
        // account is locked.
        if (account->locked) {
            answer = Text(200, "locked");
            return;
        }
        OJson doc = Accounts::ReadDocument(conn, account->no);
        doc["_id"] = account->id;
        // The store has just the hash, so the code returned is the one the player sent, which has
        // been found to match.
        doc["client_un"] = std::string(code);
        doc["client_no"] = std::to_string(account->no);
        answer = Json(doc.dump());
    });
    return *answer;
}

// Works in two steps so that a request with nothing waiting, or with a message already sent, is
// answered from a read alone. The write job runs only when queued changes have to be handed over.
Answer GameService::Later(const std::string& id) {
    std::optional<Answer> answer;
    bool pending = false;
    store_.Read([&](SqlConnection& conn) {
        ReadTransaction snapshot(conn);
        auto account = Accounts::FindById(conn, id);
        if (!account)
            answer = Text(200, "none");
        else if (account->locked)
            answer = Text(200, "locked");
        else if (auto sent = Accounts::ReadSentLater(conn, account->no))
            answer = Json(sent->message.ToJson(sent->id)); // not confirmed yet: the same again
        else
            pending = !Accounts::ReadLater(conn, account->no).Empty();
    });
    if (answer)
        return *answer;
    if (!pending)
        return Json(LaterMessage{}.ToJson());
    // Hand the changes over under an id; they stay until the game confirms that id.
    std::string result;
    // The read above has ended, so its findings may be out of date. The job therefore checks
    // everything again: the account may have been locked since, or a parallel request may have
    // handed the changes over, in which case that same message and id are returned.
    store_.Write([&](SqlConnection& conn) {
        auto account = Accounts::FindByIdForWrite(conn, id);
        if (!account) {
            result = "none";
            return;
        }
        if (account->locked) {
            result = "locked";
            return;
        }
        auto sent = Accounts::ReadSentLater(conn, account->no);
        if (!sent)
            sent = Accounts::HandOverLater(conn, account->no);
        result = sent ? sent->message.ToJson(sent->id) : LaterMessage{}.ToJson();
    });
    // The string holds either one of these two words or a JSON text, and the words are sent as
    // plain text.
    if (result == "none" || result == "locked")
        return Text(200, result);
    return Json(result);
}

Answer GameService::LaterDone(const std::string& id, std::string_view laterId) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(laterId.data(), laterId.data() + laterId.size(), n);
    // The id must be a whole positive number: "0", "-3" and "7x" are all refused.
    if (ec != std::errc() || end != laterId.data() + laterId.size() || n <= 0)
        return Text(400, "bad change id");
    std::string result;
    store_.Write([&](SqlConnection& conn) {
        auto account = Accounts::FindByIdForWrite(conn, id);
        if (!account)
            result = "none";
        else if (account->locked)
            result = "locked";
        else {
            // A repeated confirmation (its answer was lost) is answered the same.
            Accounts::ConfirmLater(conn, account->no, n);
            result = "ok";
        }
    });
    return Text(200, result);
}

Answer GameService::Invite(std::string_view noText, std::optional<std::string> redeemerId,
                           const std::string& address) {
    const auto no = AccountNumber(noText);
    // The limit counts against the inviter named in the request, not against the redeemer.
    if (!Allow(inviteLimiter_, inviteShared_.get(), no ? std::to_string(*no) : std::string("?"), address))
        return Text(429, "too many attempts, try again later");
    if (!no)
        return Text(200, "none");
    std::string result;
    store_.Write([&](SqlConnection& conn) {
        // The inviter's row is locked because the waiting changes are read, merged and written
        // back below; two redemptions at once could otherwise lose one reward.
        auto inviter = Accounts::FindByNoForWrite(conn, *no);
        if (!inviter || inviter->locked) {
            result = "none";
            return;
        }
        std::optional<std::int64_t> redeemerNo;
        if (redeemerId) {
            // Read without a row lock, since nothing of the redeemer is changed. That a redeemer
            // counts only once is ensured by the insert in RecordInvite.
            auto redeemer = Accounts::FindById(conn, *redeemerId);
            // The last condition keeps players from redeeming their own invite.
            if (!redeemer || redeemer->locked || redeemer->no == inviter->no) {
                result = "none";
                return;
            }
            // Credit comes only from players, not from accounts made to farm it.
            if (Accounts::Races(conn, redeemer->no) < config_.inviteMinRaces) {
                result = "none";
                return;
            }
            redeemerNo = redeemer->no;
        } else if (config_.inviteMinRaces > 0) {
            result = "none"; // without the redeemer's id there is nobody to check
            return;
        }
        // The amount is the server's own: the one in the path is not trusted.
        if (!Accounts::RecordInvite(conn, inviter->no, redeemerNo, config_.inviteGold)) {
            result = "used";
            return;
        }
        // Merged into the changes still waiting instead of replacing them. A message already
        // handed over is not touched, so its id keeps standing for the same content.
        LaterMessage message = Accounts::ReadLater(conn, inviter->no);
        message.add = LaterMessage::MergeAdd(message.add, "gold", "int", std::to_string(config_.inviteGold));
        message.add = LaterMessage::MergeAdd(message.add, "inv_cnt", "int", "1");
        Accounts::WriteLater(conn, inviter->no, message);
        result = "ok";
    });
    return Text(200, result);
}

Answer GameService::GameOver(std::string_view body) {
    OJson report;
    try {
        // ReservedKey is not applied here: a report names its account by "_id" in the body.
        report = common::ParseFlatObject(body, {static_cast<std::size_t>(config_.maxBodyBytes)});
    } catch (const common::JsonError& e) {
        return Text(400, std::string("bad report: ") + e.what());
    }
    const auto idIt = report.find("_id");
    if (idIt == report.end() || !idIt->is_string())
        return Text(400, "bad report: no \"_id\"");
    const std::string id = idIt->get<std::string>();
    if (auto bad = Accounts::CheckNumericFields(report, Bikes()))
        return Text(400, "bad report: " + *bad);
    RankEntry probe;
    // Accepted values start at 0, so the smallest integer can serve as a mark for "not given": if
    // it is still there after TakeRankFields, the key was missing. A value that is present but
    // unreadable has already been refused above, with a message that names the key.
    probe.trophy = std::numeric_limits<std::int64_t>::min();
    probe.xp = std::numeric_limits<std::int64_t>::min();
    Accounts::TakeRankFields(report, probe);
    if (probe.trophy == std::numeric_limits<std::int64_t>::min() ||
        probe.xp == std::numeric_limits<std::int64_t>::min() || !report.contains("name") ||
        !report["name"].is_string())
        return Text(400, "bad report: needs name, trophy and xp");
    // TakeRankFields passes over a longer name without a word, and the entry written below would
    // then lack the reported name.
    if (report["name"].get<std::string>().size() > 64)
        return Text(400, "bad report: name longer than 64 bytes");
    std::string result;
    std::optional<RankEntry> rank;
    store_.Write(
        [&](SqlConnection& conn) {
            auto account = Accounts::FindByIdForWrite(conn, id);
            if (!account) {
                result = "none";
                return;
            }
            if (account->locked) {
                result = "locked";
                return;
            }
            // The report supplies all three fields, so nothing is carried over from the stored
            // entry; just the account number has to be filled in.
            RankEntry r = probe;
            r.no = account->no;
            // Changes the ranking columns but not the profile, whose own trophy and xp keys are
            // written by UpdateClient.
            Accounts::SetRank(conn, r);
            // This count is what Invite compares with inviteMinRaces when the player redeems an
            // invite.
            Accounts::CountRace(conn, account->no);
            rank = r;
            result = "ok";
        },
        [&] {
            if (rank)
                board_->Upsert(id, *rank);
        });
    return Text(200, result);
}

Answer GameService::LeaderBoard(std::string_view board, std::string_view count, const std::string& id) {
    if (board != "0")
        return Text(404, "no such leaderboard");
    int n = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (ec != std::errc() || end != count.data() + count.size() || n < 0)
        return Text(400, "bad row count");
    // A larger request is cut without an error: with a maximum of 100, asking for 5000 gives 100
    // rows.
    n = std::min(n, config_.leaderboardMax);
    const auto result = board_->Query(id, static_cast<std::size_t>(n));
    OJson answer = OJson::array();
    // The player's own rank is the first element of the array, ahead of the rows, so the array is
    // one longer than the list of players. In each row "score" is the trophy count.
    answer.push_back(OJson{{"myRank", result.myRank}});
    for (const auto& row : result.top)
        answer.push_back(OJson{{"name", row.name}, {"score", row.trophy}, {"xp", row.xp}});
    // By default dump throws on text that is not valid UTF-8; with replace such bytes become
    // U+FFFD, so one bad name cannot make the whole board fail.
    return Json(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace server
