/*
 * Holds the shared HTTP client, builds the request addresses and runs the start of the game up to
 * a loaded database. Awake sets the pass phrase and server settings, then starts the
 * RefreshIPAdress coroutine; Update polls the client while the coroutine waits for answers. With a
 * server the order is address, remote settings, server time, dictionary, database, as later
 * requests use the address and file name found earlier. Without one the stored copies are used.
 * LoadCommonDB tries the download, the device copy and the built-in text in turn.
 */
#include "game/net/ServerManager.h"

#include "BuildConfig.h"
#include "common/Cipher.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/host/AndroidPlugin.h"
#include "game/lang/GameDic.h"
#include "game/net/NetLog.h"
#include "game/net/RemoteConfigManager.h"
#include "game/state/GameState.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// One client for the whole process, made by Http on first use and destroyed by ResetTransport. A
// static inside a function is ready whenever it is first asked for, whatever the order of
// initialisation.
std::unique_ptr<engine::HttpClient>& TransportSlot() {
    static std::unique_ptr<engine::HttpClient> client;
    return client;
}

const engine::HttpHeaders& NoCacheHeaders() {
    static const engine::HttpHeaders headers{{"Cache-Control", "max-age=0, no-cache, no-store"},
                                             {"Pragma", "no-cache"}};
    return headers;
}

const engine::HttpHeaders& PutHeaders() {
    static const engine::HttpHeaders headers{{"Content-Type", "application/json"},
                                             {"Cache-Control", "max-age=0, no-cache, no-store"},
                                             {"Pragma", "no-cache"}};
    return headers;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, which must not reach the std::string constructor.
    // Unset and empty are the same to the callers.
    return value ? std::string(value) : std::string();
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The failure text handed to a response callback: the transport's error and the address.
std::string FailureText(const engine::HttpResult& result, const std::string& url) {
    return result.error + "\nReqUrl: " + NetLog::RedactUrl(url) + "\n";
}

} // namespace

ServerSettings ServerSettings::FromEnvironment() {
    ServerSettings s;
    // Naming a server also switches it on and sets the website to the same host. The website's own
    // variable is read further down and must stay after this, or it would be overwritten.
    const std::string server = Env("MOTOCIRCUIT_SERVER");
    if (!server.empty()) {
        s.Enabled = true;
        s.IpAddress = server;
        s.Website = server;
    }
    if (const std::string v = Env("MOTOCIRCUIT_SERVER_PROJECT"); !v.empty())
        s.ProjectName = v;
    // PortNo is not a TCP port: the address builders send it as the query parameter "p". A TCP
    // port belongs in the server address, as in "host:8080".
    if (const std::string v = Env("MOTOCIRCUIT_SERVER_KEY"); !v.empty())
        s.PortNo = v;
    if (const std::string v = Env("MOTOCIRCUIT_SERVER_WEBSITE"); !v.empty())
        s.Website = v;
    // Assigned without a test, so an unset variable gives an empty path.
    s.CAFile = Env("MOTOCIRCUIT_SERVER_CA");
    return s;
}

void ServerManager::ApplySettings(const ServerSettings& settings) {
    ServerEnabled = settings.Enabled;
    IPAddress = settings.IpAddress;
    ProjectName = settings.ProjectName;
    PortNo = settings.PortNo;
    Website = settings.Website;
    CAFile = settings.CAFile;
    // The client may already exist with an earlier path, so it is told the new one; a client
    // created later takes CAFile from the member.
    Http().SetCAFile(CAFile);
}

ServerManager::ServerManager() : CipherPassword(BuildConfig::DefaultCipherPassword) {}

void ServerManager::Awake() {
    Me = this;
    // The pass phrase must be in place before the coroutine starts, because the stored address,
    // the dictionary and the device copy of the database all go through the cipher.
    common::Cipher::SetPassPhrase(CipherPassword);
    // The build's server settings, as the store record would give them.
    ApplySettings(SettingsOverride ? *SettingsOverride : ServerSettings::FromEnvironment());
    if (GM)
        GM->Init();
    StartCoroutine(RefreshIPAdress());
}

void ServerManager::Update() {
    Http().Poll();
}

void ServerManager::OnDestroy() {
    // Exchanges still in flight belong to this run (their callbacks point into it).
    ResetTransport();
    if (Me == this)
        Me = nullptr;
}

// ---- transport -------------------------------------------------------------------------

engine::HttpClient& ServerManager::Http() {
    auto& slot = TransportSlot();
    // Created on demand, so a call after ResetTransport gets a new client with the current CAFile.
    if (!slot) {
        engine::HttpClient::Settings settings;
        settings.caFile = CAFile;
        slot = std::make_unique<engine::HttpClient>(settings);
    }
    return *slot;
}

void ServerManager::ResetTransport() {
    TransportSlot().reset();
}

void ServerManager::WaitForNetwork(int milliseconds) {
    // Looks at the slot directly instead of calling Http, so that waiting never creates a client,
    // and returns at once when nothing is pending.
    const auto& slot = TransportSlot();
    if (slot && slot->pendingCount() > 0)
        slot->Wait(milliseconds);
}

std::string ServerManager::RequestUrl(const std::string& strRequest,
                                      const std::optional<std::string>& extraInfo) {
    // The query already begins with "p", so extraInfo is joined with "&": "id=5" ends up as
    // "...?p=...&id=5". Both strRequest and extraInfo go in as they are, so the caller has to pass
    // text that is already fit for an address.
    std::string url = "https://" + IPAddress + "/api/" + ProjectName + "/" + strRequest + "?p=" + PortNo;
    if (extraInfo)
        url += "&" + *extraInfo;
    return url;
}

std::string ServerManager::BodyText(const std::optional<nlohmann::ordered_json>& jsonDic) {
    if (!jsonDic)
        return {};
    // Text the player typed may hold broken UTF-8: it is replaced, never a failure.
    return jsonDic->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ServerManager::SendRequest(const std::string& kind, const std::string& strRequest,
                                const std::optional<std::string>& extraInfo,
                                const std::optional<nlohmann::ordered_json>& jsonDic,
                                ResponseCallback pmCallback) {
    const std::string url = RequestUrl(strRequest, extraInfo);
    // The kind must be exactly "GET" or "PUT"; for anything else no request is made and the
    // callback does not run. The JSON body is used by PUT alone.
    if (kind == "GET")
        GET(url, std::move(pmCallback));
    else if (kind == "PUT")
        PUT(url, BodyText(jsonDic), std::move(pmCallback));
}

namespace {

engine::HttpClient::Callback ResponseHandler(const char* what, std::string url,
                                             ServerManager::ResponseCallback pmCallback) {
    // The pointer in what is kept, not its text, so it must outlive the exchange; the two callers
    // pass string literals. On failure the callback gets the error and the shortened address in
    // place of a body, so it has to judge by the code. An exception thrown while it handles a good
    // answer is logged here.
    return [what, url = std::move(url),
            pmCallback = std::move(pmCallback)](const engine::HttpResult& result) {
        if (!pmCallback)
            return;
        const int code = static_cast<int>(result.status);
        if (!result.succeeded()) {
            pmCallback(code, FailureText(result, url));
            return;
        }
        try {
            pmCallback(code, result.body);
        } catch (const std::exception& e) {
            ZorvanDebug::LogError(std::string(what) + " Call Back Error : " + NetLog::RedactText(e.what()) +
                                      "\nReqUrl: " + NetLog::RedactUrl(url) + "\n",
                                  DebugMODE::DefaultDebug);
        }
    };
}

} // namespace

engine::HttpRequestId ServerManager::GET(const std::string& url, ResponseCallback pmCallback) {
    return Http().Get(url, NoCacheHeaders(), GetTimeOut, ResponseHandler("GET", url, std::move(pmCallback)));
}

engine::HttpRequestId ServerManager::PUT(const std::string& url, const std::string& body,
                                         ResponseCallback pmCallback) {
    return Http().Put(url, body, PutHeaders(), PutTimeOut,
                      ResponseHandler("PUT", url, std::move(pmCallback)));
}

engine::HttpRequestId ServerManager::SendGET(const std::string& url, DownloadCallback callback) {
    // The callback sees just two codes, 200 for success and 404 for any failure, whatever the real
    // status was. On failure the body is the error text and not empty, so callers must test the
    // code before they use it.
    return Http().Get(url, NoCacheHeaders(), SendGetTimeOut,
                      [callback = std::move(callback)](const engine::HttpResult& result) {
                          if (!callback)
                              return;
                          if (result.succeeded())
                              callback(result.body, 200);
                          else
                              callback(result.error, 404);
                      });
}

// ---- start-up --------------------------------------------------------------------------

std::string ServerManager::AddressRefreshUrl() {
    // Asks the website host rather than IPAddress, so a new server address can be learnt when the
    // known one no longer answers.
    return "https://" + Website + "/games/" + ProjectName + ".php";
}

std::string ServerManager::ServerTimeUrl() {
    return "https://" + IPAddress + "/api/" + ProjectName + "/ping?p=" + PortNo;
}

std::string ServerManager::FileUrl(const std::string& fileName) {
    return "https://" + IPAddress + "/api/" + ProjectName + "/files/" + fileName + "?p=" + PortNo;
}

// Accepts a host name or IPv4 address, or an IPv6 address in square brackets, each with an
// optional port. The check covers the form alone: no name is looked up, and the dots and colons
// need not make a valid address.
bool ServerManager::IsHostAddress(std::string_view text) {
    if (text.empty() || text.size() > 255)
        return false;
    std::string_view host = text;
    std::string_view port;
    if (text.front() == '[') {
        const auto close = text.find(']');
        // The closing bracket must be at index 2 or later, which refuses the empty pair "[]".
        if (close == std::string_view::npos || close < 2)
            return false;
        for (char c : text.substr(1, close - 1))
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'))
                return false;
        const std::string_view rest = text.substr(close + 1);
        if (rest.empty())
            return true;
        if (rest.front() != ':')
            return false;
        port = rest.substr(1);
        host = {};
    } else {
        // An IPv6 address without brackets fails here: its first colon is taken as the start of
        // the port, and the rest then contains something other than digits, or the host is empty.
        const auto colon = text.find(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty())
                return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-')
            return false;
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
                return false;
    }
    // The second test catches a colon with nothing behind it after the closing bracket, where port
    // is empty. The limit of five digits keeps value at 99999 at most, so it cannot overflow
    // before the range test.
    if (!port.empty() || text.find(':') != std::string_view::npos) {
        if (port.empty() || port.size() > 5)
            return false;
        int value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535)
            return false;
    }
    return true;
}

bool ServerManager::IsPlainFileName(std::string_view text) {
    // The set of characters leaves out "/", "?", "&" and "%", and a leading dot is refused, so the
    // name can neither leave its directory nor add to the query. "Dicen.txt" passes, "../x" does
    // not.
    if (text.empty() || text.size() > 128 || text.front() == '.')
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// Reads year-month-day, then "T" or a space, then hours and minutes; seconds, a fraction and a
// zone are optional. The index i moves forward through the helpers, so the order of the calls is
// the grammar. Anything left over at the end makes the text unreadable. Without a zone the time is
// taken as UTC.
std::optional<std::chrono::system_clock::time_point> ServerManager::ParseServerTime(std::string_view raw) {
    const std::string text = Trim(raw);
    std::size_t i = 0;
    auto digits = [&](int count, int& out) {
        out = 0;
        for (int k = 0; k < count; ++k, ++i) {
            if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int year, month, day, hour, minute, second = 0;
    if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day))
        return std::nullopt;
    if (!(expect('T') || expect(' ')))
        return std::nullopt;
    if (!digits(2, hour) || !expect(':') || !digits(2, minute))
        return std::nullopt;
    double fraction = 0;
    if (expect(':')) {
        if (!digits(2, second))
            return std::nullopt;
        // A comma is accepted as the decimal sign too, and at least one digit must follow. For
        // ".25" the sum is 2 * 0.1 + 5 * 0.01 = 0.25.
        if (expect('.') || expect(',')) {
            double scale = 0.1;
            const std::size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                fraction += (text[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start)
                return std::nullopt;
        }
    }
    int offsetMinutes = 0;
    // Nothing to do for Z: the offset stays 0 and the letter has been consumed by the test itself.
    if (expect('Z') || expect('z')) {
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        const int sign = text[i] == '-' ? -1 : 1;
        ++i;
        int oh, om = 0;
        if (!digits(2, oh))
            return std::nullopt;
        // The zone may be written "+02:30", "+0230" or "+02"; the last leaves the minutes at 0.
        if (expect(':')) {
            if (!digits(2, om))
                return std::nullopt;
        } else if (i < text.size()) {
            if (!digits(2, om))
                return std::nullopt;
        }
        if (oh > 23 || om > 59)
            return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    }
    if (i != text.size())
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses dates the calendar does not have, such as day 31 of a month with 30. Second 60
    // is let through for leap seconds and runs into the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // The offset is taken away to reach UTC: 12:00 with "+02:00" is 10:00. The fraction is added
    // last, converted to the clock's own resolution.
    const auto point = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) -
                       minutes(offsetMinutes) +
                       duration_cast<system_clock::duration>(duration<double>(fraction));
    return time_point_cast<system_clock::duration>(point);
}

int ServerManager::ClockDifference(std::chrono::system_clock::time_point now,
                                   std::chrono::system_clock::time_point serverTime, double stopwatchMs) {
    using Seconds = std::chrono::duration<double>;
    // The first term takes off half the round trip, the second the whole of it, and each is cut
    // towards zero before the subtraction. With now 1000 s after BeginingOfTime, a server 10 s
    // behind and 400 ms of travel, a is trunc(9.8) = 9, b is trunc(999.6) = 999 and the result is
    // -990.
    const double sinceServer = Seconds(now - serverTime).count();
    const double sinceBegining =
        Seconds(now - std::chrono::system_clock::time_point(CommonDB::BeginingOfTime)).count();
    const auto a = static_cast<long long>(std::trunc(sinceServer + stopwatchMs * -0.0005));
    const auto b = static_cast<long long>(std::trunc(sinceBegining + stopwatchMs * -0.001));
    return static_cast<int>(a - b);
}

std::string ServerManager::ChooseDatabaseName() const {
    // Debug mode takes its fixed name before the remote settings are looked at.
    if (GM && GM->InDebugMode())
        return DebugDBName;
    std::string name;
    try {
        // The RemoteDbName hook, when set, replaces the remote settings. An exception from either
        // source ends in the default name.
        name = RemoteDbName ? RemoteDbName() : RemoteConfigManager::GetString("db_name");
        ZorvanDebug::Log("CommonDB Remote file: " + name);
    } catch (const std::exception& e) {
        ZorvanDebug::Log(std::string("Unable to Fetch CommonDB ") + e.what());
        return DefaultDBName;
    }
    // The name becomes part of a request path: a plain file name or nothing.
    if (!IsPlainFileName(name)) {
        ZorvanDebug::LogError("CommonDB Remote file name rejected, " + std::string(DefaultDBName) +
                              " is used");
        return DefaultDBName;
    }
    return name;
}

void ServerManager::OnAddressRefresh(const std::optional<std::string>& body, int code) {
    // SendGET passes the error text as the body on failure, so without the code test that text
    // would be taken for an address.
    if (code != 200 || !body)
        return;
    try {
        const std::string answer = Trim(*body);
        const std::string address = common::Cipher::Decrypt(answer);
        // An answer that does not decipher to an address would leave the game without one:
        // the previous value stays.
        if (!IsHostAddress(address))
            throw std::runtime_error("the answer is not a server address");
        // The answer is stored as it came, still enciphered, because UseStoredAddress deciphers
        // what it reads. IPAddress itself does not change here; that happens when UseStoredAddress
        // runs next.
        engine::Prefs::SetString(IPAdressKey, answer);
        engine::Prefs::Flush();
        ZorvanDebug::Log("IP Adress Changed: " + address);
    } catch (const std::exception& e) {
        ZorvanDebug::LogError(std::string("IP Adress refresh ignored: ") + e.what());
    }
}

void ServerManager::UseStoredAddress() {
    // The first start has nothing stored, so the address from the settings is stored in enciphered
    // form and then read back like any other.
    if (!engine::Prefs::HasKey(IPAdressKey)) {
        engine::Prefs::SetString(IPAdressKey, common::Cipher::Encrypt(IPAddress));
        engine::Prefs::Flush();
    }
    try {
        const std::string address = common::Cipher::Decrypt(engine::Prefs::GetString(IPAdressKey));
        if (!IsHostAddress(address))
            throw std::runtime_error("not a server address");
        // Assigned after the check has passed, so in the handler below IPAddress still holds the
        // address from the settings and can be written back.
        IPAddress = address;
    } catch (const std::exception& e) {
        // Mend the stored value with the build's address rather than stop the start.
        ZorvanDebug::LogError(std::string("Stored IPAdress unreadable, the built-in address is used: ") +
                              e.what());
        engine::Prefs::SetString(IPAdressKey, common::Cipher::Encrypt(IPAddress));
        engine::Prefs::Flush();
    }
}

engine::Routine ServerManager::RefreshIPAdress() {
    if (ServerEnabled) {
        ZorvanDebug::Log("Checking new IP Address...");
        {
            // The callback refers to a local of this coroutine, which stays alive while it is
            // suspended here. The block must not be left before done is set. OnDestroy drops the
            // client, and with it the exchanges still in flight.
            bool done = false;
            SendGET(AddressRefreshUrl(), [&done](const std::optional<std::string>& body, int code) {
                OnAddressRefresh(body, code);
                done = true;
            });
            engine::WaitUntil wait1{[&done] { return done; }};
            co_await std::move(wait1);
        }
        // Runs whether or not the refresh brought anything, and has to come before the first
        // FileUrl or ServerTimeUrl, which are built from IPAddress.
        UseStoredAddress();

        // The remote settings come before the database they name; a slow server costs the start
        // at most the fetch's short time-out.
        RemoteConfigManager::LoadCached();
        {
            bool done = false;
            // Success, throttling and failure all set done, and the outcome is not looked at:
            // GetString answers from whatever values are active. When throttled the callback has
            // already run by the time Fetch returns.
            RemoteConfigManager::Fetch([&done](RemoteConfigManager::FetchStatus) { done = true; });
            engine::WaitUntil wait{[&done] { return done; }};
            co_await std::move(wait);
        }

        ZorvanDebug::Log("Getting Server Time...");
        co_await GetServerTime();
        co_await engine::NextFrame{};

        ZorvanDebug::Log("Loading new Dic File...");
        {
            // Without a chosen language the English file is fetched. The name follows the
            // language, so "en" gives "Dicen.txt".
            const std::string lang = GameDic::Lang ? EnumLangName(GameDic::Lang->EnumLang) : "en";
            const std::string fileName = "Dic" + lang + ".txt";
            const std::string localPath = engine::Paths::PersistentDataPath().string() + "/" + fileName;
            co_await DownloadTextFile(fileName, localPath, nullptr);
        }
    } else {
        RemoteConfigManager::LoadCached();
        co_await engine::NextFrame{};
    }
    ZorvanDebug::Log("Init Dic File...");
    // Runs after the download attempt, so a dictionary file stored a moment ago is already on
    // disk, and runs without a server too.
    if (InitDictionary)
        InitDictionary();
    co_await engine::NextFrame{};

    FindCountryCode();
    co_await engine::NextFrame{};

    // After this a device copy exists unless the write failed, so LoadCommonDB has something to
    // fall back on when no download comes. A failed write is just logged, as the built-in text can
    // still be loaded directly.
    if (!std::filesystem::exists(CommonDB::LocalPath())) {
        ZorvanDebug::Log("Writing CommonDB for the first time");
        try {
            WriteDeviceCopy(CommonDBInfo);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unable to write the device copy of the database: ") + e.what());
        }
    }

    if (ServerEnabled) {
        const std::string dbName = ChooseDatabaseName();
        ZorvanDebug::Log("Loading new CommonDB File...");
        // Loaded once, whatever the download reports (a failed store calls back a second time).
        bool loadStarted = false;
        co_await DownloadTextFile(dbName, std::nullopt,
                                  [this, &loadStarted](const std::optional<std::string>& body, int code) {
                                      if (loadStarted)
                                          return;
                                      loadStarted = true;
                                      // Code 400 comes without a body, but 404 and 0 bring an
                                      // error text, which must not be parsed as a database. No
                                      // text makes LoadCommonDB start from the device copy.
                                      LoadCommonDB(code == 200 ? body : std::nullopt);
                                  });
        if (!loadStarted)
            LoadCommonDB(std::nullopt);
    } else {
        // No newer file can be fetched: the stored copy is used.
        LoadCommonDB(std::nullopt);
    }
    co_await engine::NextFrame{};
    StartupFinished = true;
}

engine::Routine ServerManager::GetServerTime() {
    // A steady clock measures the round trip, since the system clock may be set while the request
    // is under way.
    const auto started = std::chrono::steady_clock::now();
    bool done = false;
    std::optional<std::string> answer;
    SendGET(ServerTimeUrl(), [&](const std::optional<std::string>& body, int) {
        // The code is ignored: on failure this holds the error text, which ParseServerTime is
        // expected to refuse like any other unreadable answer.
        answer = body;
        done = true;
    });
    engine::WaitUntil wait2{[&done] { return done; }};
    co_await std::move(wait2);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const auto now = std::chrono::system_clock::now();
    // Starts as the device's own time, so a failed request or an unreadable answer counts as no
    // deviation between the two clocks.
    auto serverTime = now;
    if (answer) {
        if (auto parsed = ParseServerTime(*answer))
            serverTime = *parsed;
        const std::time_t t = std::chrono::system_clock::to_time_t(serverTime);
        std::tm local{};
        localtime_r(&t, &local);
        char date[32], time[16];
        std::strftime(date, sizeof date, "%m/%d/%Y", &local);
        std::strftime(time, sizeof time, "%H:%M", &local);
        ZorvanDebug::Log(std::string("Server Time : ") + date + "," + time);
    }
    GameState::ServerClientTimeDifference() = ClockDifference(now, serverTime, ms);
}

// Asks for the file's marker first and fetches the file just when the marker differs from the one
// in the preferences. The callback gets 400 when there is nothing newer, 404 with the error when
// the download failed, 200 with the plain text, or 0 with a message when storing failed. With
// destPath the text is also written there, enciphered.
engine::Routine ServerManager::DownloadTextFile(std::string fileName, std::optional<std::string> destPath,
                                                DownloadCallback callback) {
    const std::string fileUrl = FileUrl(fileName);
    const std::string markerUrl = fileUrl + "&time=1";
    bool done = false;
    bool newer = false;
    SendGET(markerUrl, [&](const std::optional<std::string>& body, int code) {
        // The preferences key is the file name itself, and "0" stands in when no marker is kept. A
        // failed marker request counts as nothing newer.
        if (code == 200 && body && *body != engine::Prefs::GetString(fileName, "0")) {
            newer = true;
            // Stored before the file is fetched: a failed download is not retried until the
            // marker changes again.
            engine::Prefs::SetString(fileName, *body);
            engine::Prefs::Flush();
        }
        done = true;
    });
    engine::WaitUntil wait3{[&done] { return done; }};
    co_await std::move(wait3);

    if (!newer) {
        ZorvanDebug::Log("No newer file for : " + fileName + " is on the server!");
        if (callback)
            callback(std::nullopt, 400);
        co_return;
    }
    ZorvanDebug::Log("Newer file for : " + fileName + " is on the server!");
    std::optional<engine::HttpResult> result;
    Http().Get(fileUrl, NoCacheHeaders(), SendGetTimeOut,
               [&result](const engine::HttpResult& r) { result = r; });
    engine::WaitUntil wait4{[&result] { return result.has_value(); }};
    co_await std::move(wait4);

    if (!result->succeeded()) {
        ZorvanDebug::LogError(result->error + "\nReqUrl: " + NetLog::RedactUrl(fileUrl));
        if (callback)
            callback(result->error, 404);
        co_return;
    }
    try {
        // Storing comes before the callback, so a caller told 200 can rely on the file being
        // there.
        if (destPath)
            engine::WriteFileAtomically(*destPath, common::Cipher::Encrypt(result->body));
        if (callback)
            callback(result->body, 200);
    } catch (const std::exception& e) {
        ZorvanDebug::LogError(std::string("Unable to store ") + fileName + ": " + e.what());
        // The handler also covers an exception thrown by the callback itself, so a callback can be
        // called with 200 and then again with 0. It has to bear a second call.
        if (callback)
            callback(std::string(e.what()), 0);
    }
}

void ServerManager::FindCountryCode() {
    CommonDB::CountryCode = "";
}

// Turns the exception of a failed load into false and a text, so LoadCommonDB can go from one
// source to the next. The error is left alone on success.
bool ServerManager::TryLoad(const std::string& text, std::string& error) {
    try {
        CommonDB::LoadInfo(text);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string ServerManager::ReadDeviceCopy() {
    const std::optional<std::string> text = engine::ReadWholeFile(CommonDB::LocalPath());
    if (!text)
        throw std::runtime_error("cannot read " + CommonDB::LocalPath());
    // The counterpart of WriteDeviceCopy, so both need the same pass phrase. A missing file and
    // undecipherable text are both meant to reach LoadCommonDB as exceptions.
    return common::Cipher::Decrypt(*text);
}

void ServerManager::WriteDeviceCopy(const std::string& text) {
    engine::WriteFileAtomically(CommonDB::LocalPath(), common::Cipher::Encrypt(text));
}

void ServerManager::LoadCommonDB(const std::optional<std::string>& strDatabase) {
    std::string error;
    bool loaded = false;
    if (strDatabase) {
        // The download is tried before it is stored, so a text that does not load never replaces
        // the working device copy.
        loaded = TryLoad(*strDatabase, error);
        if (loaded) {
            try {
                WriteDeviceCopy(*strDatabase);
            } catch (const std::exception& e) {
                // A database that loaded but could not be stored is given up as well, and the
                // device copy is loaded over it. The session then runs on the same data the next
                // start will find.
                loaded = false;
                error = e.what();
            }
        }
        if (!loaded)
            engine::Log::Error("Unable To load New Database:" + error +
                               " \nOld database will be used instead");
    }
    if (!loaded) {
        try {
            // ReadDeviceCopy can throw before TryLoad is entered, hence the handler of its own;
            // either way the reason ends up in error.
            loaded = TryLoad(ReadDeviceCopy(), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!loaded)
            engine::Log::Error("Unable To load Failsafe Database:" + error +
                               " \nDefault database will be used instead");
    }
    if (!loaded) {
        loaded = TryLoad(CommonDBInfo, error);
        if (!loaded) {
            // With no usable database the game cannot go on: the loading screen is hidden so that
            // the message can be seen, and Finish is skipped, so the main objects are never
            // enabled.
            LoadingUIHidden = true;
            FatalDatabaseError = true;
            engine::Log::Error(error);
            AndroidPlugin::ShowExitMessage("Error", GameDic::tr(Dic::unexpected_error_sys));
            return;
        }
    }
    ZorvanDebug::Log("DB Load Info Done");
    Finish();
}

void ServerManager::Finish() {
    if (GM)
        GM->EnableMainObjects();
    // The camera is switched off a moment later through Invoke, after the main objects have been
    // enabled, while the loading screen is marked hidden at once.
    Invoke([this] { DisableCamera(); }, 0.1f);
    LoadingUIHidden = true;
}
