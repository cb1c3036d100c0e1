// The strict track file reader: a good file reads completely; every kind of bad input gives a
// TrackError naming the file and the field, never a crash or a silently wrong track.
#include "game/tracks/TrackReader.h"
#include "game/tracks/TrackBaker.h"
#include "game/tracks/TrackError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using nlohmann::json;

namespace {

// A small, complete, valid track: a 400 m x 200 m rounded rectangle.
json GoodTrack() {
    // Eight corner points run round the loop in driving order. Measured straight from corner to
    // corner the loop is about 1264 m, so the start at 100, the light zone up to 150 and the last
    // checkpoint at 600 all lie on the line.
    json points = json::array();
    const float corners[][2] = {{0, 0},     {0, 200}, {20, 230},  {380, 230},
                                {400, 200}, {400, 0}, {380, -30}, {20, -30}};
    // Each point gets only x and z here. The three assignments after the loop give y, width and
    // bank to one point each, so the file holds points with and without every optional field.
    for (auto& c : corners)
        points.push_back({{"x", c[0]}, {"z", c[1]}});
    points[2]["y"] = 4;
    points[3]["width"] = 12;
    points[4]["bank"] = 3;
    // Brace depth decides the JSON type: a list whose entries are all pairs starting with a text
    // becomes an object, anything else an array. The extra braces round the single light zone,
    // sign mark and scenery entry are what make each a list of one object; dropping a pair would
    // change the shape of the file.
    return {
        {"format", 1},
        {"name", "Test Loop"},
        {"scene", 3},
        {"character", "a test"},
        {"width", 10},
        {"start", 100},
        {"surfaces", {{"left", {{"verge", 1}, {"runoff", 2}, {"barrier", true}}}, {"right", {{"verge", 2}}}}},
        {"barrier", {{"height", 1.5}, {"thickness", 0.5}}},
        {"waypoints", {{"spacing", 25}, {"lanes", 4}, {"laneFraction", 0.25}}},
        {"lights", {{"auto", false}, {"zones", {{{"from", 100}, {"to", 150}, {"light", "Red"}}}}}},
        {"signs", {{"auto", false}, {"marks", {{{"at", 90}, {"sign", "SharpLeft"}}}}}},
        {"checkpoints", {0, 300, 600}},
        {"grid", {{"slots", 20}, {"side", 4}, {"spacing", 3}, {"behind", 5}}},
        {"scenery", {{{"kind", "tree"}, {"from", 0}, {"to", 200}, {"spacing", 40}, {"side", "left"}}}},
        {"intro",
         {{{"time", 0}, {"at", 50}, {"lookAt", 0}}, {{"time", 5}, {"at", 20}, {"side", -5}, {"lookAt", 0}}}},
        {"points", points},
    };
}

} // namespace

// The values in the good file differ per side and per point where they can, so a field read into
// the wrong place shows up. Size checks use ASSERT because the lines after them index into those
// lists.
TEST(TrackReader, ReadsEveryFieldOfAGoodFile) {
    const TrackDef def = ParseTrack(GoodTrack().dump(), "good.track");
    EXPECT_EQ(def.name, "Test Loop");
    EXPECT_EQ(def.scene, 3);
    ASSERT_EQ(def.points.size(), 8u);
    EXPECT_FLOAT_EQ(def.points[2].y, 4);
    EXPECT_FLOAT_EQ(def.points[3].width, 12);
    // Point 0 has no width of its own and must take the track's 10, while point 3 overrides it
    // with 12.
    EXPECT_FLOAT_EQ(def.points[0].width, 10);
    EXPECT_FLOAT_EQ(def.points[4].bank, 3);
    EXPECT_FLOAT_EQ(def.startAt, 100);
    EXPECT_FLOAT_EQ(def.left.runoff, 2);
    EXPECT_FLOAT_EQ(def.right.verge, 2);
    // The right side sets nothing but its verge, so the run-off must stay at 3 and must not pick
    // up the left side's 2.
    EXPECT_FLOAT_EQ(def.right.runoff, 3); // default kept
    EXPECT_EQ(def.lanes, 4);
    EXPECT_FALSE(def.autoLights);
    ASSERT_EQ(def.lights.size(), 1u);
    EXPECT_EQ(def.lights[0].light, Waypoint::LIGHT::Red);
    ASSERT_EQ(def.signs.size(), 1u);
    EXPECT_EQ(def.signs[0].sign, Waypoint::SIGN::SharpLeft);
    EXPECT_EQ(def.checkpoints, (std::vector<float>{0, 300, 600}));
    EXPECT_FLOAT_EQ(def.grid.spacing, 3);
    ASSERT_EQ(def.intro.size(), 2u);

    // It bakes, with the authored light zone and sign in place.
    const BakedTrack t = BakeTrack(def);
    // With automatic lights off, a waypoint outside the authored zone must be Green. Both ends of
    // the zone count as inside: at 150 m the light is Red, at 175 m Green.
    for (const BakedWaypoint& w : t.waypoints)
        EXPECT_EQ(w.light,
                  w.distance >= 100 && w.distance <= 150 ? Waypoint::LIGHT::Red : Waypoint::LIGHT::Green);
    // Counting, not just searching, also catches a mark at 90 m that is copied onto several
    // neighbouring waypoints.
    const auto signs = std::count_if(t.waypoints.begin(), t.waypoints.end(), [](const BakedWaypoint& w) {
        return w.sign == Waypoint::SIGN::SharpLeft;
    });
    EXPECT_EQ(signs, 1);
}

TEST(TrackReader, RefusesMalformedInputNamingTheField) {
    struct Case {
        const char* what;
        // Built only when the loop calls it, so ready-made texts, edited good files and one-off
        // lambdas can share a column.
        std::function<std::string()> text;
        const char* expect; // part of the message
    };
    // Wraps a change to the good file. Every call starts from a new GoodTrack(), so no case sees
    // another's damage, and dumping it back to text sends it through the whole reader, parsing
    // included.
    auto edit = [](std::function<void(json&)> change) {
        return [change = std::move(change)] {
            json j = GoodTrack();
            change(j);
            return j.dump();
        };
    };
    // Passes text through untouched, for input that no JSON value could produce. It holds a
    // std::string, so the binary case keeps its leading zero byte as long as its length is given
    // explicitly.
    auto raw = [](std::string s) { return [s = std::move(s)] { return s; }; };
    const Case cases[] = {
        {"empty file", raw(""), "not valid JSON"},
        {"truncated",
         [] {
             // Half of the text leaves the outermost brace unclosed.
             std::string s = GoodTrack().dump();
             return s.substr(0, s.size() / 2);
         },
         "not valid JSON"},
        {"binary", raw(std::string("\x00\xff\xfe{", 4)), "not valid JSON"},
        {"a list, not an object", raw("[1,2,3]"), "(document): must be an object"},
        {"huge number", raw(R"({"format": 1e999})"), "not valid JSON"},
        {"format missing", edit([](json& j) { j.erase("format"); }), "format: is missing"},
        {"future format", edit([](json& j) { j["format"] = 2; }),
         "format: must be a whole number between 1 and 1"},
        {"name empty", edit([](json& j) { j["name"] = ""; }), "name: must not be empty"},
        {"name a number", edit([](json& j) { j["name"] = 5; }), "name: must be a text"},
        {"scene a fraction", edit([](json& j) { j["scene"] = 2.5; }), "scene: must be a whole number"},
        {"scene zero", edit([](json& j) { j["scene"] = 0; }),
         "scene: must be a whole number between 1 and 99"},
        {"width a text", edit([](json& j) { j["width"] = "10"; }), "width: must be a number"},
        {"width too narrow", edit([](json& j) { j["width"] = 2; }),
         "width: must be a number between 4 and 40"},
        {"misspelt field", edit([](json& j) { j["widht"] = 10; }), "widht: is not a known field"},
        {"too few points", edit([](json& j) {
             // Removes five of the eight points, leaving three, one below the minimum. Going from
             // the highest index down keeps the remaining indices valid; the second erase(0) takes
             // the point that was fourth in the index count from zero.
             j["points"].erase(3);
             j["points"].erase(2);
             j["points"].erase(1);
             j["points"].erase(0);
             j["points"].erase(0);
         }),
         "points: must hold at least 4 entries"},
        {"points not a list", edit([](json& j) { j["points"] = json::object(); }), "points: must be a list"},
        {"point without x", edit([](json& j) { j["points"][5].erase("x"); }), "points[5].x: is missing"},
        {"point is a list", edit([](json& j) {
             // Two plain numbers in braces make an array, not an object.
             j["points"][1] = {1, 2};
         }),
         "points[1]: must be an object"},
        {"point far away", edit([](json& j) { j["points"][1]["z"] = 1e7; }),
         "points[1].z: must be a number between"},
        {"bank too steep", edit([](json& j) { j["points"][4]["bank"] = 40; }), "points[4].bank"},
        {"unknown point field", edit([](json& j) { j["points"][0]["height"] = 3; }),
         "points[0].height: is not a known field"},
        {"verge negative", edit([](json& j) { j["surfaces"]["left"]["verge"] = -1; }), "surfaces.left.verge"},
        {"barrier a text", edit([](json& j) { j["surfaces"]["right"]["barrier"] = "yes"; }),
         "surfaces.right.barrier: must be true or false"},
        {"unknown side", edit([](json& j) { j["surfaces"]["middle"] = json::object(); }),
         "surfaces.middle: is not a known field"},
        {"one lane", edit([](json& j) { j["waypoints"]["lanes"] = 1; }), "waypoints.lanes"},
        {"unknown light", edit([](json& j) { j["lights"]["zones"][0]["light"] = "Blue"; }),
         "lights.zones[0].light: \"Blue\" is not one of Green, Yellow, Orange, Red"},
        {"zone without end", edit([](json& j) { j["lights"]["zones"][0].erase("to"); }),
         "lights.zones[0].to: is missing"},
        {"unknown sign", edit([](json& j) { j["signs"]["marks"][0]["sign"] = "UTurn"; }),
         "signs.marks[0].sign"},
        {"no checkpoints", edit([](json& j) { j["checkpoints"] = json::array(); }),
         "checkpoints: must hold at least 1"},
        {"first checkpoint not at the line", edit([](json& j) { j["checkpoints"][0] = 5; }),
         "checkpoints[0]: the first"},
        {"checkpoints out of order", edit([](json& j) { j["checkpoints"][2] = 200; }),
         "checkpoints[2]: checkpoints must be in driving order"},
        {"checkpoint a text", edit([](json& j) { j["checkpoints"][1] = "300"; }),
         "checkpoints[1]: must be a number"},
        {"no grid slots", edit([](json& j) { j["grid"]["slots"] = 0; }), "grid.slots"},
        {"scenery side", edit([](json& j) { j["scenery"][0]["side"] = "up"; }), "scenery[0].side"},
        {"scenery without kind", edit([](json& j) { j["scenery"][0].erase("kind"); }),
         "scenery[0].kind: is missing"},
        {"no intro", edit([](json& j) { j.erase("intro"); }), "intro: is missing"},
        {"intro not starting at 0", edit([](json& j) { j["intro"][0]["time"] = 1; }), "intro[0].time"},
        {"intro out of order", edit([](json& j) { j["intro"][1]["time"] = 0; }),
         "intro[1].time: intro keys must be in time order"},
    };
    // ADD_FAILURE does not stop the test, so one accepted input still lets the later cases run.
    // Only TrackError is caught: any other exception type ends the loop and fails the test.
    for (const Case& c : cases) {
        try {
            ParseTrack(c.text(), "broken.track");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TrackError& e) {
            const std::string message = e.what();
            // rfind with position 0 can match only at the very start, so this demands that the
            // message begins with the file name.
            EXPECT_EQ(message.rfind("broken.track: ", 0), 0u) << c.what << ": " << message;
            // Some cases give just the field path and leave the wording free; others pin the
            // wording too.
            EXPECT_NE(message.find(c.expect), std::string::npos) << c.what << ": " << message;
        }
    }
}

// These errors depend on the geometry or length of the line, so baking is part of the check.
// Reading and baking share one try block, and either may raise the error.
TEST(TrackReader, RefusesTracksThatReadButCannotBeBuilt) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* expect;
    };
    const Case cases[] = {
        {"two control points on top of each other",
         [](json& j) {
             // Point 3 becomes a copy of point 2, both at x 20, y 4, z 230, so the gap is 0 m,
             // under the 0.5 m limit. The copy also drops point 3's own width.
             j["points"][3] = j["points"][2];
             j["points"][3].erase("y");
             j["points"][3]["y"] = 4;
         },
         "points[3]: closer than 0.5 m to points[2]"},
        {"start beyond the end", [](json& j) { j["start"] = 90000; }, "start: "},
        {"checkpoint beyond the end", [](json& j) { j["checkpoints"][2] = 5000; },
         "checkpoints[2]: 5000 m is beyond the end of the line"},
        {"light zone beyond the end", [](json& j) { j["lights"]["zones"][0]["to"] = 9000; },
         "lights.zones[0].to"},
        {"sign beyond the end", [](json& j) { j["signs"]["marks"][0]["at"] = 9000; }, "signs.marks[0].at"},
        {"intro camera beyond the end", [](json& j) { j["intro"][1]["at"] = 9000; }, "intro[1].at"},
    };
    for (const Case& c : cases) {
        json j = GoodTrack();
        c.change(j);
        try {
            // The baked track is discarded; only the exception matters.
            BakeTrack(ParseTrack(j.dump(), "broken.track"));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TrackError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("broken.track: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.expect), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(TrackReader, MissingFileIsATrackErrorNamingIt) {
    // The missing directory makes the open fail whatever the working directory is. The test relies
    // on nothing having created it.
    const auto path = std::filesystem::temp_directory_path() / "mc-no-such-dir" / "level9.track";
    try {
        ReadTrackFile(path);
        ADD_FAILURE() << "accepted";
    } catch (const TrackError& e) {
        // Matching from the file name onwards keeps the check independent of where the temporary
        // directory lies.
        EXPECT_NE(std::string(e.what()).find("level9.track: cannot open"), std::string::npos) << e.what();
    }
}
