// The drive session's commands in-process: on a small widget world of its own (a text field,
// a list with row uids), and on a headless race (the player's controls, the autopilot).
#include "game/cli/DriveSession.h"
#include "game/mission/HeadlessRace.h"
#include "game/ride/Bike.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

namespace {

using drive::Json;

// GoogleTest builds this fixture anew for each test, so nothing typed or bought carries over. The
// widgets' callbacks write to `submitted` and `bought`, which lets a test compare what really
// happened with what the session answered.
class DriveWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& rootObject = world.CreateObject("UI Root");
        rootObject.AddComponent<engine::UIRoot>();
        world.CreateObject("UICamera", &rootObject).AddComponent<engine::UICamera>();
        // With all anchors at zero the offsets are plain distances from the parent's lower-left
        // corner, y growing upwards: the field at y 500 with height 60 spans 500 to 560. A
        // button's place is relative to its row.
        auto place = [](engine::UIWidget& w, float x, float y, float width, float height) {
            w.SetAnchors(0, 0, 0, 0);
            w.SetOffsets(x, y, x + width, y + height);
        };
        engine::GameObject& fieldObject = world.CreateObject("txtName", &rootObject);
        place(fieldObject.AddComponent<engine::UILabel>(), 100, 500, 400, 60);
        auto& field = fieldObject.AddComponent<engine::UIInput>();
        field.onSubmit.push_back([this](const std::string& v) { submitted = v; });
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& row = world.CreateObject("Row", &rootObject);
            auto& rowWidget = row.AddComponent<engine::UIWidget>();
            place(rowWidget, 100, 300 - 100.0f * i, 600, 90);
            // Only the row gets a uid. The button inside has none of its own, so finding `btnBuy`
            // by uid depends on the row above it.
            rowWidget.uid = 40 + i;
            engine::GameObject& buy = world.CreateObject("btnBuy", &row);
            place(buy.AddComponent<engine::UIWidget>(), 400, 10, 150, 70);
            // `i` is captured by value because the loop variable is gone by the time a click
            // arrives.
            buy.AddComponent<engine::UIButton>().onClick.push_back([this, i] { bought.push_back(40 + i); });
        }
    }
    Json Do(const std::string& line) { return session.Execute(line); }

    // Keep this order: the runner is built from the world and the session from both, and members
    // are constructed as declared.
    engine::World world;
    engine::HeadlessRunner runner{world};
    DriveSession session{world, runner, nullptr};
    std::string submitted;
    std::vector<int> bought;
};

TEST_F(DriveWidgets, TypesIntoAFieldAndTapsRowsByUid) {
    const Json typed = Do(R"({"do":"type","name":"txtName","text":"Sara"})");
    EXPECT_TRUE(typed["ok"].get<bool>()) << typed;
    EXPECT_EQ(typed["hit"], "txtName");
    EXPECT_EQ(submitted, "Sara") << "typed, then submitted with Return";

    // The list is copied out of the answer; a reference would point into a temporary that ends
    // with this statement.
    const Json widgets = Do(R"({"do":"widgets"})")["widgets"];
    std::vector<Json> uids;
    for (const Json& w : widgets)
        uids.push_back(w["uid"]);
    // One text field without a uid, then three buttons reporting their rows' uids. The row widgets
    // themselves are not listed.
    EXPECT_EQ(uids, (std::vector<Json>{nullptr, 40, 41, 42}));
    EXPECT_EQ(widgets[0]["kind"], "input");
    // The answer measures y downwards on a screen 720 high: 720 - (500 + 60) = 160.
    EXPECT_EQ(widgets[0]["rect"], Json::parse("[100.0, 160.0, 400.0, 60.0]")) << "from the top-left";

    EXPECT_TRUE(Do(R"({"do":"tap","name":"btnBuy","uid":41})")["ok"].get<bool>());
    // Top-most does not mean highest on the screen: row 40 is highest, at y 300, yet the tap goes
    // to row 42, the last one created.
    EXPECT_TRUE(Do(R"({"do":"tap","name":"btnBuy"})")["ok"].get<bool>()) << "the top-most of the same name";
    EXPECT_EQ(bought, (std::vector<int>{41, 42}));
}

TEST_F(DriveWidgets, RefusesWhatCannotBeDoneAndSaysWhy) {
    struct Case {
        const char* line;
        const char* says;
    };
    // `says` is a fragment of the expected error, so one command can appear twice to check two
    // parts of its message. An unknown section is refused by name, while `Home` is a known one
    // that never comes here, so that wait runs out after 0.5 seconds and reports the current
    // section.
    const Case cases[] = {
        {R"({"do":"tap","name":"btnBuy","uid":7})", "with uid 7"},
        {R"({"do":"tap","name":"btnBuy","uid":7})", "visible: txtName, btnBuy, btnBuy, btnBuy"},
        {R"({"do":"tap","name":"btnBuy","text":"Buy"})", "exactly one of"},
        {R"({"do":"tap","uid":40})", "exactly one of"},
        {R"({"do":"tap","text":"Buy","uid":40})", "\"uid\" goes with \"name\""},
        {R"({"do":"tap","name":3})", "\"name\" must be a text"},
        {R"({"do":"tap","name":"btnBuy","settle":"no"})", "\"settle\" must be true or false"},
        {R"({"do":"type","name":"btnBuy","text":"x"})", "not a text field"},
        {R"({"do":"type","name":"txtName"})", "needs \"text\""},
        {R"({"do":"key","key":"Enter"})", "the keys are: Back"},
        {R"({"do":"wait","seconds":-1})", "between 0 and 86400"},
        {R"({"do":"wait"})", "needs \"seconds\""},
        {R"({"do":"until","section":"Nowhere"})", "no section 'Nowhere'"},
        {R"({"do":"until","popup":"Nowhere"})", "no popup 'Nowhere'"},
        {R"({"do":"until","race":"fast"})", "intro, countdown, racing, finished"},
        {R"({"do":"until"})", "needs one of"},
        {R"({"do":"until","section":"Home","timeout":0.5})", "the section is none (no menus yet)"},
        {R"({"do":"autopilot"})", "needs \"on\""},
        {R"({"do":"ride","throttle":2})", "\"throttle\" must be between 0 and 1"},
        {R"({"do":"screenshot","file":"a.png"})", "headless"},
        {R"({"go":"state"})", "no \"do\""},
        {R"({"do":"State"})", "the commands are"},
        {R"("state")", "not a JSON object"},
        {R"({"do":"state")", "not JSON"},
    };
    for (const Case& c : cases) {
        const Json a = Do(c.line);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
        // An answer without "error" yields an empty text, in which no fragment is found, so it
        // fails here too.
        EXPECT_NE(a.value("error", "").find(c.says), std::string::npos) << c.line << "\n" << a;
    }
    // Several refused commands name a real button, such as the one with the bad "settle"; none of
    // them may press it first.
    EXPECT_TRUE(bought.empty());
    EXPECT_TRUE(Do(R"({"do":"state"})")["ok"].get<bool>()) << "the session goes on";
}

TEST(DriveRace, TheRideCommandAndTheAutopilotTakeThePlayersBike) {
    {
        HeadlessRace race(HeadlessRaceOptions{});
        // Declared after the race whose world and runner it uses, so it is destroyed before them.
        DriveSession session(race.world(), race.runner(), nullptr);
        race.Prepare();
        EXPECT_TRUE(session.Execute(R"({"do":"ride","steer":-0.5,"brake":1})")["ok"].get<bool>());
        // The axes are read after 0.1 seconds of play, so the command's values must still be in
        // force by then.
        EXPECT_TRUE(session.Execute(R"({"do":"wait","seconds":0.1})")["ok"].get<bool>());
        const Bike& bike = *race.mission().PlayerBike;
        EXPECT_EQ(bike.AIMode, AI_MODE::Player);
        EXPECT_FLOAT_EQ(bike.BikeAxisHor, -0.5f);
        EXPECT_FLOAT_EQ(bike.BikeAxisVert, -1.0f) << "brake without throttle";
    }
    {
        HeadlessRace race(HeadlessRaceOptions{});
        DriveSession session(race.world(), race.runner(), nullptr);
        // Sent before `Prepare()`, so the session has to remember the setting and apply it to the
        // player's bike later.
        EXPECT_TRUE(session.Execute(R"({"do":"autopilot","on":true})")["ok"].get<bool>());
        race.Prepare();
        session.Execute(R"({"do":"wait","seconds":0.1})");
        EXPECT_EQ(race.mission().PlayerBike->AIMode, AI_MODE::AI) << "the race prepared after the command";
        EXPECT_EQ(drive::RacePhase(), "intro");
    }
}

} // namespace
