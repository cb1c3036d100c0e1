/*
 * Plays a timed opponent search and then starts an online race. SetData clears the last search and
 * picks the table row named by the popup's argument; while the popup is open, Update feeds frame
 * time to Step. Step first cycles random faces through ShowRandomOpponent, then calls Found, which
 * picks the mission and fills Opponent. From then on Step counts a second delay, closes the popup
 * and enters the race. Opponent and m_entered act as the state: searching, found, entered.
 */
#include "game/screens/social/WidgetOnlineSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/core/NumberFormat.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/lang/GameDic.h"
#include "game/menus/GUIBottom.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/social/GUIWaiting.h"
#include "game/screens/social/OnlineRace.h"

#include <charconv>

using namespace ScreenBits;

namespace {

// Maps a bike's index in CommonDB::Bikes to its sprite through SprNo, since the two numbers may
// differ. An index outside the table, such as the -1 passed when there is no client, gives the
// "(-1)" sprite name.
std::string BikeIcon(int bike) {
    if (bike < 0 || bike >= static_cast<int>(CommonDB::Bikes.size()))
        return "icon Bike (-1)";
    return "icon Bike (" + std::to_string(CommonDB::Bikes[static_cast<std::size_t>(bike)].SprNo) + ")";
}

} // namespace

void WidgetOnlineSearch::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    objWaiting = MenuFind::Child(root, "objWaiting");
    iconPlayerBike = MenuFind::Get<engine::UISprite>(root, "iconPlayerBike");
    iconOppBike = MenuFind::Get<engine::UISprite>(root, "iconOppBike");
    lblPlayerName = MenuFind::Get<engine::UILabel>(root, "lblPlayerName");
    lblOppName = MenuFind::Get<engine::UILabel>(root, "lblOppName");
    lblRaceName = MenuFind::Get<engine::UILabel>(root, "lblRaceName");
    lblPrize = MenuFind::Get<engine::UILabel>(root, "lblPrize");
    if (engine::GameObject* ring = MenuFind::Child(root, "Ring"))
        ring->AddComponent<GUIWaiting>();
    // The player stands on the reading side, and the two bikes face each other.
    for (const char* part : {"objPlayers", "objWaiting", "objPrize"})
        if (engine::GameObject* go = MenuFind::Child(root, part))
            ScreenMirror::MirrorForReading(*go);
    // One icon is flipped: the player's when reading right to left, otherwise the opponent's.
    if (engine::UISprite* facing = ScreenMirror::RightToLeft() ? iconPlayerBike : iconOppBike)
        facing->flip = engine::UIFlip::Horizontal;
}

void WidgetOnlineSearch::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    Opponent.reset();
    MissionUID = -1;
    m_row.reset();
    m_searching = m_found = SearchTimer = 0.0f;
    m_entered = false;
    // from_chars leaves index untouched when it can't parse, so an empty or non-numeric argument
    // stays -1 and fails the range check below. "2" selects the third row.
    int index = -1;
    const std::string arg = widgetData.empty() ? std::string() : widgetData[0];
    std::from_chars(arg.data(), arg.data() + arg.size(), index);
    const std::vector<OnlineMissionRow> rows = OnlineMissionRows::Build();
    if (index >= 0 && index < static_cast<int>(rows.size()))
        m_row = rows[static_cast<std::size_t>(index)];
    else
        ZorvanDebug::LogWarning("Online search for a class outside the table: " + arg);
    // Without a row the list is empty, and ShowRandomOpponent then makes up its names.
    ClientNames = m_row ? OnlineRace::OpponentNames(m_row->Title) : std::vector<std::string>{};
    Active(lblRaceName, false);
    Active(objWaiting, true);
    Play("clipStart");
    const GameClient* client = GameManager::Client.get();
    Text(lblPlayerName, client ? GUIManager::LangFix(client->name) : std::string());
    if (iconPlayerBike)
        iconPlayerBike->spriteName = BikeIcon(client ? client->bike_id.Get() : -1);
    Text(lblPrize, m_row ? NumberFormat::N0(m_row->PrizeGold) : std::string());
    ShowRandomOpponent();
    if (GUIManager::Me && GUIManager::Me->BottomWidget)
        GUIManager::Me->BottomWidget->UpdateBottomContainer();
}

void WidgetOnlineSearch::Update() {
    FadingWidget::Update();
    // Closed (or closing): the search stops, so a race is never entered behind the player's back.
    const bool open = ShowQueue.empty() ? LastStateIsShow : ShowQueue.back().Show;
    if (open)
        Step(MenuWidget::RealDeltaTime());
}

// With the default times, the search runs until 3.0 s, Found fills Opponent, and the race is
// entered 1.5 s later. Without a row nothing advances, and once m_entered is set nothing more
// happens until SetData clears it.
void WidgetOnlineSearch::Step(float dt) {
    if (!m_row || m_entered)
        return;
    if (Opponent) {
        m_found += dt;
        if (m_found >= StartAfter) {
            // Set before the calls below, so that a race is tried once per search, even when Enter
            // fails and the gold message is shown.
            m_entered = true;
            GUIManager::GoBacK(); // closes the search
            if (!OnlineRace::Enter(*m_row, MissionUID))
                GUIManager::ShowStandardMessage(GUIManager::STANDARD_MSG::NotEnoughGold);
        }
        return;
    }
    m_searching += dt;
    SearchTimer += dt;
    if (SearchTimer > SearchInterval) {
        ShowRandomOpponent();
        // Restarts from zero instead of keeping the remainder, so a long frame changes the face
        // once. At 0.016 s a frame, the seventh frame reaches 0.112 and triggers the change.
        SearchTimer = 0.0f;
    }
    if (m_searching >= FoundAfter)
        Found();
}

void WidgetOnlineSearch::ShowRandomOpponent() {
    if (iconOppBike)
        iconOppBike->spriteName =
            "icon Bike (" + std::to_string(std::uniform_int_distribution<int>(0, 12)(m_random)) + ")";
    std::string name;
    // The empty test must come first: it keeps the else branch from computing size() - 1 on an
    // empty list. With names at hand, about one draw in three still uses a made-up one.
    if (ClientNames.empty() || std::uniform_int_distribution<int>(0, 2)(m_random) == 0) {
        // The rider's word is the first comma-separated field of the default row, translated;
        // without a comma, substr takes the whole row.
        const std::string rider =
            GameDic::db(CommonDB::DefaultUserRow.substr(0, CommonDB::DefaultUserRow.find(',')));
        name = rider + " " + std::to_string(std::uniform_int_distribution<int>(1000, 9998)(m_random));
    } else {
        name = ClientNames[std::uniform_int_distribution<std::size_t>(0, ClientNames.size() - 1)(m_random)];
    }
    Text(lblOppName, GUIManager::LangFix(name));
}

// Needs m_row, which Step has checked. A negative pick leaves Opponent empty, so Step keeps
// cycling faces and calls this again on its next run.
void WidgetOnlineSearch::Found() {
    MissionUID = OnlineRace::PickMission(m_row->Title);
    if (MissionUID < 0) {
        // No race of this class can be ridden yet: the search goes on until closed.
        if (m_searching < FoundAfter + 0.01f)
            ZorvanDebug::LogWarning("Online search: no mission of class " + m_row->Title + " to race");
        return;
    }
    ShowRandomOpponent();
    // Taken from the label, so it matches the name on screen. Even an empty string counts as a
    // value here, which moves Step on to the start delay when the label is absent.
    Opponent = lblOppName ? lblOppName->text : std::string();
    Active(objWaiting, false);
    Active(lblRaceName, true);
    Text(lblRaceName, GUIManager::LangFix(CommonDB::Missions[static_cast<std::size_t>(MissionUID)].Name));
}
