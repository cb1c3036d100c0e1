/*
 * Keeps one database row of event counts per house ad and answers the game's reports of those
 * events. Rows come from registering a parsed manifest, so an event for an ad that was never
 * registered changes nothing and gets 404. An endpoint call passes the name checks, then the rate
 * limiter, and only then takes the store's writer.
 */
#include "server/domain/HouseAds.h"

#include "common/HouseAdManifest.h"

#include "server/domain/FileStore.h"
#include "server/domain/GameService.h"
#include "server/store/Sql.h"
#include "server/store/Store.h"

#include <stdexcept>

namespace server {

std::vector<HouseAd> HouseAds::ParseManifest(std::string_view text) {
    return common::ParseHouseAdManifest(text);
}

void HouseAds::EnsureSchema(SqlConnection& conn) {
    conn.Exec("CREATE TABLE IF NOT EXISTS house_ads ("
              " id TEXT PRIMARY KEY, slot TEXT NOT NULL,"
              " impressions INTEGER NOT NULL DEFAULT 0, completions INTEGER NOT NULL DEFAULT 0,"
              " clicks INTEGER NOT NULL DEFAULT 0)");
}

// Publishing again is harmless: for an id already in the table only the slot changes, so an ad
// with 40 clicks still has 40. Rows of ads absent from the new list stay.
void HouseAds::Register(SqlConnection& conn, const std::vector<HouseAd>& ads) {
    EnsureSchema(conn);
    for (const HouseAd& ad : ads)
        conn.Prepare("INSERT INTO house_ads (id, slot) VALUES (?1, ?2)"
                     " ON CONFLICT(id) DO UPDATE SET slot = excluded.slot")
            .Bind(1, ad.id)
            .Bind(2, ad.slot)
            .Run();
}

bool HouseAds::Record(SqlConnection& conn, std::string_view id, std::string_view event) {
    const char* sql = nullptr;
    if (event == "impression")
        sql = "UPDATE house_ads SET impressions = impressions + 1 WHERE id = ?1";
    else if (event == "completion")
        sql = "UPDATE house_ads SET completions = completions + 1 WHERE id = ?1";
    else if (event == "click")
        sql = "UPDATE house_ads SET clicks = clicks + 1 WHERE id = ?1";
    // The event only selects one of the fixed statements and the id is bound, so no request text
    // becomes part of the SQL.
    if (!sql || !common::IsPlainHouseAdId(id))
        return false;
    conn.Prepare(sql).Bind(1, id).Run();
    // The id is the primary key, so the update touches one row or, for an unregistered ad, none.
    return conn.Changes() == 1;
}

std::vector<HouseAdCounts> HouseAds::Counts(SqlConnection& conn) {
    std::vector<HouseAdCounts> rows;
    auto stmt = conn.Prepare("SELECT id, slot, impressions, completions, clicks FROM house_ads ORDER BY id");
    while (stmt.Step())
        rows.push_back({stmt.Text(0), stmt.Text(1), stmt.Int(2), stmt.Int(3), stmt.Int(4)});
    return rows;
}

HouseAdService::HouseAdService(Store& store) : store_(store), limiter_(600, std::chrono::seconds(3600)) {
    store_.Write([](SqlConnection& conn) { HouseAds::EnsureSchema(conn); });
}

Answer HouseAdService::Event(std::string_view id, std::string_view event, const std::string& remote) {
    Answer answer;
    // Malformed requests end here, before they use up any of the limiter's allowance.
    if (!common::IsPlainHouseAdId(id) ||
        (event != "impression" && event != "completion" && event != "click")) {
        answer.status = 404;
        answer.body = "unknown ad or event";
        return answer;
    }
    if (!limiter_.Allow("ip:" + remote, "ad:" + std::string(id) + "@" + remote)) {
        answer.status = 429;
        answer.body = "too many attempts, try again later";
        return answer;
    }
    bool known = false;
    store_.Write([&](SqlConnection& conn) { known = HouseAds::Record(conn, id, event); });
    answer.status = known ? 200 : 404;
    answer.body = known ? "ok" : "unknown ad or event";
    return answer;
}

} // namespace server
