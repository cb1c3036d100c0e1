// The settings registry against the real preference store in a temporary folder.
#include "game/settings/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/World.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using engine::Prefs;

namespace {

// The preference store is global, so each test opens it on a file in its own folder. TearDown runs
// before the members are destroyed, which closes the store while the folder still exists.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Open(dir / "prefs.json"); }
    void TearDown() override { Prefs::Close(); }

    test_support::TempFolder dir;
};

TEST_F(GameSettingsTest, FirstLaunchStoresEveryDefaultAndLaterLaunchesKeepTheStore) {
    // Shows that the store starts empty, so the values found later were written by
    // InstallDefaults.
    EXPECT_FALSE(Prefs::HasKey("Unit"));
    {
        // The inner scope destroys this world and its settings, which must clear the static Me
        // before a second launch is played out below.
        engine::World world;
        GameSettings& settings = GameSettings::InstallDefaults(world.CreateObject("Settings"));
        EXPECT_EQ(GameSettings::Me, &settings);
        EXPECT_EQ(GameSettings::StateValue("Unit"), SettingState::One);
    }
    EXPECT_EQ(GameSettings::Me, nullptr);
    struct Stored {
        const char* name;
        bool isInt;
        float value;
    };
    // State settings are stored as the number of their SettingState, counted from zero: 0 is One,
    // 1 is Two, 2 is Three. The value column is a float for both kinds, and isInt picks the getter
    // that matches the stored type.
    const Stored defaults[] = {{"Unit", true, 0},        {"Control", true, 0}, {"CameraPos", true, 1},
                               {"Graphics", true, 2},    {"Acc", false, 0.5f}, {"AudioVol", false, 1.0f},
                               {"MusicVol", false, 0.8f}};
    for (const Stored& s : defaults) {
        ASSERT_TRUE(Prefs::HasKey(s.name)) << s.name;
        // The fallback of -1 equals none of the defaults, so a key stored with the wrong type
        // cannot pass by accident.
        if (s.isInt)
            EXPECT_EQ(Prefs::GetInt(s.name, -1), static_cast<int>(s.value)) << s.name;
        else
            EXPECT_FLOAT_EQ(Prefs::GetFloat(s.name, -1.0f), s.value) << s.name;
    }

    // The player changes two settings; the next launch reads them, not the defaults.
    Prefs::SetInt("Unit", 1);
    Prefs::SetFloat("Acc", 0.9f);
    // Closing and reopening the same file makes the second launch depend on what reached the disk,
    // not on values still in memory.
    Prefs::Close();
    Prefs::Open(dir / "prefs.json");
    engine::World world;
    GameSettings::InstallDefaults(world.CreateObject("Settings"));
    EXPECT_EQ(GameSettings::StateValue("Unit"), SettingState::Two);
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("Acc"), 0.9f);
    EXPECT_EQ(GameSettings::StateValue("Graphics"), SettingState::Three);
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("MusicVol"), 0.8f);
}

TEST_F(GameSettingsTest, ANameOfAnotherKindOrUnknownIsNotFound) {
    engine::World world;
    engine::GameObject& root = world.CreateObject("Settings");
    auto& slider = world.CreateObject("Unit slider", &root).AddComponent<GUISettingSlider>();
    GameSettings::GameSetting unit;
    unit.Name = "Unit";
    unit.Kind = SettingKind::Slider;
    unit.objSlider = &slider;
    unit.DefaultSlider = 0.7f;
    // The entry points at a slider that already exists under the same root, and its default of 0.7
    // is stored under "Unit" because the store is still empty.
    root.AddComponent<GameSettings>(std::vector<GameSettings::GameSetting>{unit});

    struct Case {
        const char* name;
        bool asState;
        float expected;
        bool error;
    };
    const Case cases[] = {
        {"Unit", true, 0.0f, true},     // registered only as a slider
        {"Unit", false, 0.7f, false},   // as a slider it is there
        {"unit", false, 0.0f, true},    // names match exactly
        {"Graphics", true, 0.0f, true}, // not registered at all
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of exactly one line free of messages from
        // earlier lookups.
        engine::ScopedLogCapture log;
        // A failed lookup returns zero, which for a state is the same as SettingState::One. The
        // value alone cannot tell a miss from a real first state, so the log is checked too.
        const float value = c.asState ? static_cast<float>(GameSettings::StateValue(c.name))
                                      : GameSettings::SliderValue(c.name);
        EXPECT_FLOAT_EQ(value, c.expected) << c.name;
        EXPECT_EQ(log.Contains(std::string(c.name) + " NOT FOUND!"), c.error) << c.name;
        if (c.error) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text, std::string(c.name) + " NOT FOUND!");
        }
    }
}

TEST_F(GameSettingsTest, TheFirstSettingOfTheKindWins) {
    engine::World world;
    engine::GameObject& root = world.CreateObject("Settings");
    auto& a = world.CreateObject("a", &root).AddComponent<GUISettingState>();
    auto& b = world.CreateObject("b", &root).AddComponent<GUISettingState>();
    // The fields are filled by position, so a change in the order of GameSetting's members must be
    // followed here and in the second entry.
    GameSettings::GameSetting first{"CameraPos", SettingKind::State,  nullptr, &a, nullptr,
                                    false,       SettingState::Three, 0};
    GameSettings::GameSetting second{"CameraPos", SettingKind::State, nullptr, &b, nullptr,
                                     false,       SettingState::One,  0};
    root.AddComponent<GameSettings>(std::vector<GameSettings::GameSetting>{first, second});
    // Both controls share the preference; the first one's default was stored first.
    EXPECT_EQ(GameSettings::StateValue("CameraPos"), SettingState::Three);
    // 2 is the number of Three. By the time the second control starts, the key exists, so its own
    // default of One (0) does not replace it.
    EXPECT_EQ(Prefs::GetInt("CameraPos", -1), 2);
}

TEST_F(GameSettingsTest, StateButtonsStoreAndMoveTheIndicator) {
    engine::World world;
    GameSettings::InstallDefaults(world.CreateObject("Settings"));
    // The index relies on the order in which InstallDefaults lists its settings; the name check
    // below stops the test if that order changes.
    GUISettingState& control = *GameSettings::Me->AllSettings[2].objState; // "CameraPos"
    ASSERT_EQ(control.Name, "CameraPos");
    engine::GameObject& panel = world.CreateObject("panel");
    engine::Transform& indicator = world.CreateObject("indicator", &panel).transform();
    for (int i = 0; i < 4; ++i) {
        engine::Transform& t = world.CreateObject("state", &panel).transform();
        // Each state sits at its own x, 100 times its number, so the indicator's position tells
        // which state it was moved to. All share one parent, which makes their local positions
        // comparable.
        t.SetLocalPosition(glm::vec3(100.0f * static_cast<float>(i), 5.0f, 0.0f));
        control.States.push_back(&t);
    }
    control.Indicator = &indicator;

    using Click = void (GUISettingState::*)();
    // The order 3, 0, 2, 1 starts away from the default of 1 and never repeats a state, so a
    // button that does nothing fails at its own row.
    const std::pair<Click, int> clicks[] = {{&GUISettingState::btnStateFour_Clicked, 3},
                                            {&GUISettingState::btnStateOne_Clicked, 0},
                                            {&GUISettingState::btnStateThree_Clicked, 2},
                                            {&GUISettingState::btnStateTwo_Clicked, 1}};
    for (const auto& [click, state] : clicks) {
        (control.*click)();
        EXPECT_EQ(Prefs::GetInt("CameraPos", -1), state);
        EXPECT_EQ(GameSettings::StateValue("CameraPos"), static_cast<SettingState>(state));
        EXPECT_EQ(indicator.localPosition(), glm::vec3(100.0f * static_cast<float>(state), 5.0f, 0.0f));
    }
}

TEST_F(GameSettingsTest, SliderControlFollowsItsWidget) {
    // Stored before the settings are installed, so the default of 1.0 must give way to 0.3.
    Prefs::SetFloat("AudioVol", 0.3f);
    engine::World world;
    GameSettings::InstallDefaults(world.CreateObject("Settings"));
    GUISettingSlider& control = *GameSettings::Me->AllSettings[5].objSlider;
    ASSERT_EQ(control.Name, "AudioVol");
    float widget = -1.0f; // the UI slider's position
    // These two functions play the UI slider: one reads the local variable, the other writes it.
    control.Slider.get = [&] { return widget; };
    control.Slider.set = [&](float v) { widget = v; };
    // InstallDefaults ran before the functions were bound, so this call is what brings the stored
    // 0.3 to the widget. The 1.0 is only a default and loses to the existing key.
    control.Initialize("AudioVol", 1.0f); // the screen binds and initialises
    EXPECT_FLOAT_EQ(widget, 0.3f);
    // Moving the widget alone stores nothing; Slider_Changed then reads it and saves. SetValue
    // below works the other way and updates both widget and store.
    widget = 0.65f;
    control.Slider_Changed();
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("AudioVol"), 0.65f);
    control.SetValue(0.1f);
    EXPECT_FLOAT_EQ(widget, 0.1f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVol"), 0.1f);
}

TEST_F(GameSettingsTest, StoredValuesOfTheWrongKindFallBackToTheDefault) {
    // Preferences written by something else (or hand-edited): a text where a number belongs,
    // a float where an int belongs. The setting reads its default and stores it afresh.
    Prefs::Close();
    // Written while the store is closed, so the hand-made content is what the next Open reads.
    test_support::WriteFile(dir / "prefs.json",
                            R"({"Unit": {"float": 1.5}, "AudioVol": {"text": "loud"}, "Graphics": {"int": 3},
                                "Acc": {"int": 1}})");
    Prefs::Open(dir / "prefs.json");
    engine::World world;
    GameSettings::InstallDefaults(world.CreateObject("Settings"));
    // The float 1.5 is not cut down to 1, which would read as Two; the setting takes its default
    // 0, which is One.
    EXPECT_EQ(GameSettings::StateValue("Unit"), SettingState::One);
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("AudioVol"), 1.0f);
    EXPECT_EQ(GameSettings::StateValue("Graphics"), SettingState::Four); // good values stay
    EXPECT_FLOAT_EQ(GameSettings::SliderValue("Acc"), 1.0f);             // an int reads as a float
    // With -1 as the fallback, reading 0 shows that the default was written back as an int over
    // the float.
    EXPECT_EQ(Prefs::GetInt("Unit", -1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AudioVol", -1.0f), 1.0f);
}

} // namespace
