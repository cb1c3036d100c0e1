// House ads: the manifest's checks, publishing with its creatives, and the counting endpoint
// against the real server process over TLS.
#include "ServerProcess.h"

#include "server/domain/HouseAds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

using namespace servertest;

namespace {

// The manifest tests call ParseManifest directly, once on a good text and then on a table of bad
// ones whose exception messages are checked. The server test writes a manifest and its creatives
// to a folder, publishes them with the admin command, fetches them back as a client and sends
// counting events. Its steps build on one another: a publish that must fail, one that succeeds,
// the events, the totals read through the admin command, and a second publish that must leave
// those totals alone.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Only wraps the rows in the outer object and its "ads" array. The caller supplies the commas
// between rows, and nothing is checked, so deliberately broken rows reach the parser unchanged.
std::string Ads(const std::string& rows) {
    return R"({"ads":[)" + rows + "]}";
}

} // namespace

TEST(HouseAdsManifest, AGoodManifestReadsAsWritten) {
    const auto ads = server::HouseAds::ParseManifest(Ads(
        R"({"id":"spring-1","slot":"rewarded","creative":"spring.webm","length":15,"close_after":5,)"
        R"("link":"https://example.org/game"},{"id":"p2","slot":"interstitial","creative":"p2.png","length":4})"));
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].id, "spring-1");
    EXPECT_EQ(ads[0].slot, "rewarded");
    EXPECT_EQ(ads[0].creative, "spring.webm");
    EXPECT_EQ(ads[0].length, 15);
    EXPECT_EQ(ads[0].closeAfter, 5);
    EXPECT_EQ(ads[0].link, "https://example.org/game");
    // A missing close_after reads as -1, which keeps it apart from an explicit 0, and a missing
    // link reads as an empty string.
    EXPECT_EQ(ads[1].closeAfter, -1);
    EXPECT_TRUE(ads[1].link.empty());
}

TEST(HouseAdsManifest, MalformedManifestsAreRefusedWithTheirReason) {
    // Valid members to follow an id, so that a row built from them has just the one fault its case
    // is about.
    const std::string ok = R"("slot":"rewarded","creative":"a.png","length":5)";
    std::string many;
    // Builds 51 rows, one past the limit of 50. The ids a0 to a50 all differ, so the row count is
    // the only thing wrong and the duplicate check cannot answer first.
    for (int i = 0; i < 51; ++i)
        many += (i ? "," : "") + std::string(R"({"id":"a)") + std::to_string(i) + "\"," + ok + "}";
    // `reason` is a fragment of the expected message. Numeric cases sit just past their bound:
    // length 0 and 121, and close_after 6 for an ad of length 5.
    const struct {
        std::string text, reason;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"ads":{}})", "\"ads\" array"},
        {Ads(R"(7)"), "not an object"},
        {Ads(R"({"id":"a b",)" + ok + "}"), "id must be"},
        {Ads(R"({"id":"a",)" + ok + R"(},{"id":"a",)" + ok + "}"), "used twice"},
        {Ads(R"({"id":"a","slot":"banner","creative":"a.png","length":5})"), "slot"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"../a.png","length":5})"), "creative"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"a.exe","length":5})"), "creative"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"a.png"})"), "missing"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"a.png","length":"5"})"), "whole number"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"a.png","length":0})"), "at least 1"},
        {Ads(R"({"id":"a","slot":"rewarded","creative":"a.png","length":121})"), "0 to 120"},
        {Ads(R"({"id":"a",)" + ok + R"(,"close_after":6})"), "longer than the ad"},
        {Ads(R"({"id":"a",)" + ok + R"(,"link":"http://example.org"})"), "https"},
        {Ads(R"({"id":"a",)" + ok + R"(,"link":"https://example.org/a b"})"), "https"},
        {Ads(R"({"id":"a",)" + ok + R"(,"colour":"red"})"), "unknown member"},
        {Ads(many), "more than 50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // A manifest that parses falls through to ADD_FAILURE. An exception of another type is not
        // caught here, so it fails the test too instead of passing as a refusal.
        try {
            server::HouseAds::ParseManifest(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(HouseAdsServer, PublishedAdsAreServedAndTheirEventsCounted) {
    ServerProcess server;
    Client client(server);
    const auto folder = server.Dir() / "upload";
    std::filesystem::create_directories(folder);
    const std::string manifest = Ads(
        R"({"id":"promo","slot":"rewarded","creative":"promo.webm","length":6,"link":"https://example.org/"},)"
        R"({"id":"still","slot":"interstitial","creative":"still.png","length":3})");
    WriteFile(folder / "ads.json", manifest);
    // Only one of the two creatives is written for now, so the first publish meets a manifest that
    // names a file which is not there.
    WriteFile(folder / "promo.webm", std::string("webm bytes"));

    // A creative missing: nothing is published.
    auto [code, out] = server.Admin({"publish", (folder / "ads.json").string(), "--ads"});
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("still.png"), std::string::npos) << out;
    // The failed publish must leave no manifest behind, otherwise games would be offered an ad
    // whose picture cannot be fetched.
    EXPECT_EQ(client.Get("files/HouseAds.json").status, 404);

    WriteFile(folder / "still.png", std::string("png bytes"));
    // Assigns to the same two bindings that the first publish declared, as the later admin calls
    // do.
    std::tie(code, out) = server.Admin({"publish", (folder / "ads.json").string(), "--ads"});
    ASSERT_EQ(code, 0) << out;
    // The manifest is served byte for byte under the fixed name HouseAds.json, whatever its source
    // file was called.
    EXPECT_EQ(client.Get("files/HouseAds.json").body, manifest);
    EXPECT_EQ(client.Get("files/promo.webm").body, "webm bytes");
    EXPECT_EQ(client.Get("files/still.png").body, "png bytes");

    for (const char* event : {"impression", "impression", "completion", "click"})
        EXPECT_EQ(client.Put(std::string("house_ad/promo/") + event, "").status, 200) << event;
    EXPECT_EQ(client.Put("house_ad/still/impression", "").status, 200);
    // An ad that was not published and an event outside the known ones are both answered 404; the
    // wrong method on a valid path is 405.
    EXPECT_EQ(client.Put("house_ad/other/impression", "").status, 404);
    EXPECT_EQ(client.Put("house_ad/promo/purchase", "").status, 404);
    EXPECT_EQ(client.Get("house_ad/promo/impression").status, 405);
    // Without the key, nothing counts.
    EXPECT_EQ(client.Raw("PUT", client.ApiPath("house_ad/promo/click", "", false)).status, 403);

    std::tie(code, out) = server.Admin({"ads"});
    ASSERT_EQ(code, 0) << out;
    // After id and slot the columns are impressions, completions and clicks, so promo shows 2, 1
    // and 1. Had the click sent without a key been counted, the last number would be 2.
    EXPECT_NE(out.find("promo\trewarded\t2\t1\t1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("still\tinterstitial\t1\t0\t0\n"), std::string::npos) << out;

    // Publishing again keeps the counts.
    std::tie(code, out) = server.Admin({"publish", (folder / "ads.json").string(), "--ads"});
    ASSERT_EQ(code, 0) << out;
    std::tie(code, out) = server.Admin({"ads"});
    EXPECT_NE(out.find("promo\trewarded\t2\t1\t1\n"), std::string::npos) << out;
}
