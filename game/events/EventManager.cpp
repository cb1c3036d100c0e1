/*
 * Turns the server's event rows into the list behind the start popup and fetches a picture for
 * each event. Load finds or creates the manager, and ResetFromDB parses the rows, keeps those that
 * are shown and whose condition holds, and starts one LoadPicture coroutine per kept event. Each
 * coroutine takes its picture from the disk cache or the server and reports to TexrureLoaded. The
 * popup opens when the number of reports equals the number of events counted, so counting has to
 * finish before the first load starts.
 */
#include "game/events/EventManager.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/events/EventPicture.h"
#include "game/menus/GUIManager.h"
#include "game/net/PacketManager.h"
#include "game/net/ServerManager.h"
#include "game/profile/GameClient.h"
#include "game/state/GameState.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Empty columns are kept, so positions stay fixed: "a,,b" gives three columns, and a trailing
// comma adds an empty last one.
std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    for (std::size_t start = 0;;) {
        const auto comma = row.find(',', start);
        columns.push_back(
            Trim(std::string_view(row).substr(start, comma == std::string::npos ? comma : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return columns;
}

bool ParseBool(const std::string& text, int row) {
    const std::string lower = Lower(text);
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    throw std::runtime_error("event row " + std::to_string(row) + ": \"" + text + "\" is not a boolean");
}

int ParseInt(const std::string& text, int row) {
    int value = 0;
    const char* begin = text.data();
    // from_chars does not accept a leading plus sign, so it is skipped here: "+5" reads as 5.
    if (!text.empty() && text[0] == '+')
        ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Comparing `end` with the end of the text rejects trailing characters such as "5x"; a number
    // beyond the int range is reported through `ec`.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("event row " + std::to_string(row) + ": \"" + text + "\" is not an integer");
    return value;
}

} // namespace

void EventManager::Awake() {
    Me = this;
}

void EventManager::OnDestroy() {
    // Another instance may have taken over Me since; destroying the older one must not clear it.
    if (Me == this)
        Me = nullptr;
}

void EventManager::Load(const std::vector<std::string>& events) {
    EventManager* manager = Me;
    // With no manager yet, one is added to the packet manager's object. If that is missing too,
    // the events are dropped without an error.
    if (!manager && PacketManager::Me)
        manager = &PacketManager::Me->gameObject().AddComponent<EventManager>();
    if (manager)
        manager->ResetFromDB(events);
}

// Unknown or empty conditions hold, so a row without a condition is shown. With RecomandedVersion
// 12, build 11 satisfies "!hasLastVer" and build 12 satisfies "hasLastVer".
bool EventManager::ConditionHolds(const std::string& condition) {
    const int version = CommonDB::BuildNumber(); // the game manager's Version while one runs
    if (condition == "hasLastVer")
        return version >= CommonDB::RecomandedVersion;
    if (condition == "!hasLastVer")
        return version < CommonDB::RecomandedVersion;
    if (condition == "giftCode") {
        const std::string code = Lower(CommonDB::GiftCode);
        // Without a client the used code counts as empty, so any code other than "none" or an
        // empty one is offered.
        const std::string used = GameState::Client ? Lower(GameState::Client->gift_code) : std::string();
        return code != "none" && code != used;
    }
    if (condition == "rateUs")
        return ZorvanAnalytics::GetTag<int>("sessions", 0) >= 3 &&
               ZorvanAnalytics::GetTag<int>("rate_us", 0) == 0;
    return true;
}

std::filesystem::path EventManager::CachePath(const std::string& pictureName) {
    std::string name = pictureName;
    // The replacement has the same length, so the search resumes right behind it. "a.jpg" becomes
    // "a.dat"; a name without ".jpg" is left as it is.
    for (auto at = name.find(".jpg"); at != std::string::npos; at = name.find(".jpg", at + 4))
        name.replace(at, 4, ".dat");
    return engine::Paths::PersistentDataPath().string() + "/" + name;
}

void EventManager::ResetFromDB(const std::vector<std::string>& events) {
    gameObject().SetActive(true);
    ActiveGameEvents.clear();
    // Comes after the clear, so an early return leaves an empty list and not the events of a
    // previous call.
    if (ZorvanAnalytics::GetTag<int>("sessions", 0) < 2)
        return; // no events on the first start
    LoadTextures = 0;
    AllTextures = 0;
    // Picture loads start once every row is counted: a cached picture reports at once, and
    // the popup must wait for the last one.
    std::vector<std::pair<std::size_t, std::string>> pictures;
    // Holds the first bad row's error until the pictures of the rows accepted before it have been
    // started.
    std::exception_ptr malformed;
    int rowNo = 0;
    try {
        for (const std::string& row : events) {
            // Counts blank lines too, so the number in an error message is the row's position in
            // the input, starting at 1.
            ++rowNo;
            if (Trim(row).empty())
                continue; // a blank line (the file's last line break) is no row
            const std::vector<std::string> c = Columns(row);
            if (c.size() < 9)
                throw std::runtime_error("event row " + std::to_string(rowNo) + " has " +
                                         std::to_string(c.size()) + " columns, 9 needed");
            const bool show = ParseBool(c[1], rowNo);
            const bool criteria = ConditionHolds(c[2]);
            // Hidden rows are skipped before the button position is parsed, so a bad number in
            // them goes unnoticed, while a bad Show value always fails.
            if (!show || !criteria)
                continue;
            GameEvent event;
            event.Show = show;
            event.Criteria = criteria;
            event.Type = c[3];
            event.Title = c[4];
            event.Picture = c[5];
            event.AdditionalInfo = c[6];
            event.ButtonText = c[7];
            // Parsed before the event joins the list, so a bad number adds nothing.
            event.ButtonPosX = ParseInt(c[8], rowNo);
            ActiveGameEvents.push_back(std::move(event));
            ZorvanDebug::Log("Event Added : " + c[3] + " " + c[4]);
            ++AllTextures;
            // Stores an index and not a pointer, since later push_back calls may move the events.
            pictures.emplace_back(ActiveGameEvents.size() - 1, c[5]);
        }
    } catch (const std::exception&) {
        malformed = std::current_exception(); // the events accepted so far stay
    }
    for (auto& [index, name] : pictures)
        StartCoroutine(LoadPicture(index, name));
    // The caller still learns of the bad row, but only after the loads above have been started.
    if (malformed)
        std::rethrow_exception(malformed);
}

// The name is taken by value so that the coroutine owns its copy; the caller's `pictures` list is
// gone once ResetFromDB returns.
engine::Routine EventManager::LoadPicture(std::size_t index, std::string pictureName) {
    // The name becomes a request path and a file in the data folder: a plain file name only.
    if (!ServerManager::IsPlainFileName(pictureName)) {
        ZorvanDebug::LogError("Event picture name rejected: " + pictureName);
        co_return;
    }
    const std::filesystem::path cache = CachePath(pictureName);
    std::error_code ec;
    if (std::filesystem::exists(cache, ec)) {
        ZorvanDebug::Log("Event Tex Exists: " + pictureName);
        if (auto texture = EventPicture::Decode(engine::ReadWholeFile(cache).value_or(""))) {
            if (index < ActiveGameEvents.size())
                ActiveGameEvents[index].Image = std::move(*texture);
            TexrureLoaded();
            co_return;
        }
        // A damaged cache file: fetch the picture again.
        ZorvanDebug::LogError("Event Tex cache unreadable, downloading again: " + pictureName);
        std::filesystem::remove(cache, ec);
    }
    if (!ServerManager::ServerEnabled)
        co_return;
    // Shared between the callback and this coroutine, so the callback has a valid place to write
    // even if the coroutine no longer exists.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    ServerManager::Http().Get(ServerManager::FileUrl(pictureName),
                              {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}},
                              ServerManager::GetTimeOut,
                              [result](const engine::HttpResult& r) { *result = r; });
    engine::WaitUntil wait1{[result] { return result->has_value(); }};
    co_await std::move(wait1);
    if (!(*result)->succeeded())
        co_return; // silent: the popup does not open in this run
    auto texture = EventPicture::Decode((*result)->body);
    if (!texture) {
        ZorvanDebug::LogError("Event Tex is not a picture: " + pictureName);
        co_return;
    }
    ZorvanDebug::Log("Event Tex Downloaded: " + pictureName);
    // Caching is optional: a failure is logged and the picture is still used, only to be fetched
    // again another time.
    try {
        const std::string jpeg = EventPicture::EncodeJpeg(*texture);
        if (jpeg.empty())
            throw std::runtime_error("JPEG encoding failed");
        engine::WriteFileAtomically(cache, jpeg);
    } catch (const std::exception& e) {
        ZorvanDebug::LogError(std::string("Event Tex not cached: ") + e.what());
    }
    // The list can have been cleared by another ResetFromDB during the download, so the index is
    // checked again.
    if (index < ActiveGameEvents.size())
        ActiveGameEvents[index].Image = std::move(*texture);
    TexrureLoaded();
}

// With three events the first two reports return early and the third opens the popup. A picture
// that was rejected or failed does not report, so the count stays short and the popup stays
// closed.
void EventManager::TexrureLoaded() {
    ++LoadTextures;
    if (LoadTextures != AllTextures)
        return;
    ZorvanDebug::Log("All Event Textures Loaded");
    if (GUIManager::Me)
        GUIManager::Me->ShowPopupMessage(POPUP::StartPopup, "");
    if (!ActiveGameEvents.empty() && ShowEvent)
        ShowEvent(ActiveGameEvents.front());
}
