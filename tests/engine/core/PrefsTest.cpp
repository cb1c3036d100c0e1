/*
 * Tests the preference store both as separate Prefs objects with explicit Load and Save, and
 * through the static calls that work on one shared store. Most tests write with one store and read
 * back through a second one, or after opening the file again, so they check what reached the disk
 * and not what is in memory. The fixture gives each test its own folder. The failure tests also
 * look at the log, the dirty flag and the copy with the added ".bad" ending.
 */
#include "engine/core/Prefs.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace engine {
namespace {

class PrefsTest : public testing::Test {
protected:
    void TearDown() override { Prefs::Close(); } // before the folder goes away

    std::filesystem::path Bad() const {
        auto bad = file;
        // `+=` appends to the file name without a separator, giving "prefs.json.bad" beside the
        // original; `/=` would name a file inside it.
        bad += ".bad";
        return bad;
    }

    // Declared before `file`, whose initializer uses it.
    test_support::TempFolder temp;
    std::filesystem::path file = temp / "prefs.json";
};

// Compares values bit for bit, so that NaN equals NaN and -0 differs from 0.
bool SameValue(const Prefs::Value& a, const Prefs::Value& b) {
    // Keeps an int 2 apart from a float 2.0, and makes sure that std::get<float>(b) below cannot
    // throw.
    if (a.index() != b.index())
        return false;
    if (const float* x = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

TEST_F(PrefsTest, EveryKindSurvivesAReopenInInsertionOrder) {
    // Covers the limits of each kind, and floats for which JSON has no number, such as infinity
    // and NaN. The nul in "escapes" is added as a separate char because a string built from a
    // plain literal would end there.
    const std::vector<Prefs::Entry> entries = {
        {"Graphics", 2},
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"Acc", 0.8f},
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", -std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"negInf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"ClientUN", std::string("-")},
        {"escapes", std::string("quote \" backslash \\ newline \n tab \t nul ") + '\0' + "end"},
        {"persian", std::string("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85")},
        {"long", std::string(100000, 'x')},
    };
    Prefs::Open(file);
    for (const auto& [key, value] : entries)
        Prefs::Instance().Set(key, value);
    Prefs::Flush();

    // Opening the file again makes the checks below read what was saved. They compare by index, so
    // the order counts as well as the values.
    Prefs::Open(file);
    const auto& loaded = Prefs::Instance().Entries();
    ASSERT_EQ(loaded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(loaded[i].first, entries[i].first);
        EXPECT_TRUE(SameValue(loaded[i].second, entries[i].second)) << entries[i].first;
    }
    // Readable floats in the file, not their double expansions.
    EXPECT_NE(test_support::ReadFile(file).find("\"Acc\": {\n  \"float\": 0.8\n }"), std::string::npos)
        << test_support::ReadFile(file);
}

TEST_F(PrefsTest, AnyFloatRoundTripsExactly) {
    std::mt19937 bits(7);
    Prefs store(file);
    std::vector<float> values;
    while (values.size() < 5000) {
        // Random bit patterns reach all float exponents, from denormals to the largest values,
        // where a uniform range of values would hardly touch the small ones. Infinities and NaN
        // are dropped here; the test above covers them.
        std::uint32_t pattern = bits();
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        store.Set(std::to_string(i), values[i]);
    store.Save();

    Prefs reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(SameValue(*reloaded.Get(std::to_string(i)), values[i])) << values[i];
}

// Reading does not convert between kinds, with one exception: an int can be read as a float. The
// text "12" is not parsed as a number, and a float is not rounded to an int; both give the
// caller's default.
TEST_F(PrefsTest, GettersGiveTheDefaultForMissingKeysAndOtherKinds) {
    Prefs::Open(file);
    Prefs::SetInt("int", 7);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("text", "12");

    EXPECT_EQ(Prefs::GetInt("int", -1), 7);
    EXPECT_EQ(Prefs::GetInt("float", -1), -1);
    EXPECT_EQ(Prefs::GetInt("text", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing"), 0);

    EXPECT_EQ(Prefs::GetFloat("float", -1.0f), 2.5f);
    EXPECT_EQ(Prefs::GetFloat("int", -1.0f), 7.0f); // an int reads as a float
    EXPECT_EQ(Prefs::GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetFloat("missing", -1.0f), -1.0f);

    EXPECT_EQ(Prefs::GetString("text", "-"), "12");
    EXPECT_EQ(Prefs::GetString("int", "-"), "-");
    EXPECT_EQ(Prefs::GetString("float", "-"), "-");
    EXPECT_EQ(Prefs::GetString("missing"), "");

    // Changing the kind of a key replaces it in place.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
    // "int" was added first, so it must still be in front. Removing it and adding it again would
    // have moved it to the end.
    EXPECT_EQ(Prefs::Instance().Entries().front().first, "int");
}

TEST_F(PrefsTest, DeleteAndClearPersist) {
    Prefs::Open(file);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    Prefs::DeleteKey("b");
    // Deleting a key that is not there has no effect and must not fail.
    Prefs::DeleteKey("never there");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::Flush();

    Prefs::Open(file);
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    // The file still holds "a" and "c" at this point, so the empty store has to be written over
    // it; skipping the write would bring them back on reopening.
    Prefs::Flush();
    Prefs::Open(file);
    EXPECT_TRUE(Prefs::Instance().Entries().empty());
    EXPECT_TRUE(std::filesystem::exists(file)); // an empty store is still a valid file
}

TEST_F(PrefsTest, FlushWritesOnlyWhenSomethingChanged) {
    Prefs::Open(file);
    Prefs::Flush();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to write yet";

    Prefs::SetInt("Unit", 1);
    Prefs::Flush();
    ASSERT_TRUE(std::filesystem::exists(file));

    // With the file gone, its absence becomes the probe: any write during the next flush would
    // create it again.
    std::filesystem::remove(file);
    Prefs::SetInt("Unit", 1); // the same value again is no change
    Prefs::DeleteKey("absent");
    Prefs::Flush();
    EXPECT_FALSE(std::filesystem::exists(file));

    // A real change must write again, which shows that the store had not simply stopped saving.
    Prefs::SetInt("Unit", 2);
    Prefs::Flush();
    Prefs reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(std::get<int>(*reloaded.Get("Unit")), 2);
}

TEST_F(PrefsTest, FirstUseOpensPrefsJsonInTheDataFolder) {
    // Leaves no shared store open, so that the next static call counts as the first use. The data
    // path has to be set before that call, because it decides which file is opened.
    Prefs::Close();
    Paths::SetPersistentDataPath(temp / "data");
    Prefs::SetString("ClientUN", "rider");
    // No Flush comes before this, so the value can be found below only if closing saves pending
    // changes.
    Prefs::Close();
    // The path is global state, so it is reset for the tests that follow.
    Paths::SetPersistentDataPath({});

    Prefs stored(temp / "data" / "prefs.json");
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(std::get<std::string>(*stored.Get("ClientUN")), "rider");
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsBadAndTheStoreStartsEmpty) {
    std::string truncated;
    {
        Prefs good(file);
        good.Set("Graphics", 2);
        good.Set("ClientData", std::string(200, 'A'));
        good.Save();
        truncated = test_support::ReadFile(file);
        // Half of the file ends inside the run of 200 letters, which leaves a string and two
        // objects unclosed.
        truncated.resize(truncated.size() / 2);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The array, number and null cases are valid JSON but not an object of entries, so parsing
    // alone is not enough to accept a file. The binary case gives its length of 7 because its
    // literal starts with a nul.
    const Case cases[] = {
        {"not JSON", "Graphics=2\n"},
        {"empty file", ""},
        {"JSON array", "[{\"Graphics\": {\"int\": 2}}]"},
        {"JSON number", "42"},
        {"JSON null", "null"},
        {"truncated file", truncated},
        {"binary garbage", std::string("\x00\xff\xfe\x7f{\x01\"", 7) + std::string(64, '\x9c')},
        {"text not UTF-8", "{\"a\": {\"text\": \"\xff\xfe\"}}"},
        {"trailing garbage", "{\"a\": {\"int\": 1}} }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy kept by the previous case, so the check below cannot pass on an old
        // file.
        std::filesystem::remove(Bad());
        test_support::WriteFile(file, c.bytes);

        ScopedLogCapture log;
        Prefs store(file);
        EXPECT_FALSE(store.Load());
        EXPECT_TRUE(store.Entries().empty());
        // The emptied store must not count as changed, or a flush would write an empty file
        // without any setting having been made.
        EXPECT_FALSE(store.Dirty());
        ASSERT_EQ(log.Lines().empty(), false);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file.string()));

        // The bad file is moved and not copied: the original name is free again and the bytes are
        // found under the new one.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(test_support::ReadFile(Bad()), c.bytes) << "the bad file must be kept whole";

        // The store carries on: the next save makes a good file again.
        store.Set("Graphics", 1);
        store.Save();
        Prefs reloaded(file);
        EXPECT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.Entries().size(), 1u);
    }
}

TEST_F(PrefsTest, EntriesOfUnknownShapeAreSkippedAndTheRestKept) {
    // An entry is kept only if it has exactly one known kind and a value of the right type that
    // fits. 3000000000 is above the int limit of 2147483647, and 3.5e38 above the largest float,
    // about 3.4028235e38. A whole number is fine for a float, so 4 of the 18 entries remain.
    const std::string bytes = R"({
        "first": {"int": 1},
        "bare number": 5,
        "null": null,
        "two kinds": {"int": 1, "float": 2.0},
        "no kind": {},
        "unknown kind": {"bool": true},
        "int as text": {"int": "5"},
        "int with fraction": {"int": 1.5},
        "int too big": {"int": 3000000000},
        "int too small": {"int": -3000000000},
        "float too big": {"float": 1e300},
        "float past the largest": {"float": 3.5e38},
        "largest float": {"float": 3.4028235e38},
        "float as word": {"float": "lots"},
        "text as number": {"text": 5},
        "text as array": {"text": ["a"]},
        "whole float": {"float": 3},
        "last": {"text": "kept"}
    })";
    test_support::WriteFile(file, bytes);

    ScopedLogCapture log;
    Prefs store(file);
    // Skipped entries do not make the load fail; only a file that is unreadable as a whole does.
    EXPECT_TRUE(store.Load());
    ASSERT_EQ(store.Entries().size(), 4u);
    EXPECT_EQ(std::get<float>(*store.Get("largest float")), std::numeric_limits<float>::max());
    EXPECT_EQ(std::get<int>(*store.Get("first")), 1);
    EXPECT_EQ(std::get<float>(*store.Get("whole float")), 3.0f);
    EXPECT_EQ(std::get<std::string>(*store.Get("last")), "kept");
    EXPECT_FALSE(store.Dirty());
    // The quotes in the search text match the complete key, so "null" is not found in other
    // wording. Each skipped entry must be named in exactly one line.
    for (const char* key : {"bare number", "null", "two kinds", "no kind", "unknown kind", "int as text",
                            "int with fraction", "int too big", "int too small", "float too big",
                            "float past the largest", "float as word", "text as number", "text as array"})
        EXPECT_EQ(log.Count("\"" + std::string(key) + "\""), 1u) << key;
    // The skipped entries would vanish with the next save, so the original is copied aside.
    EXPECT_EQ(test_support::ReadFile(Bad()), bytes);
    EXPECT_EQ(test_support::ReadFile(file), bytes);
}

TEST_F(PrefsTest, StaleTemporaryFileDoesNotDisturbLoadOrSave) {
    {
        Prefs store(file);
        store.Set("Control", 1);
        store.Save();
    }
    // Stands in for a save that was cut short. Loading must ignore it, and the next save must get
    // past it and leave no temporary file behind.
    test_support::WriteFile(AtomicTempPath(file), "{\"Control\": {\"int\"");

    Prefs store(file);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(std::get<int>(*store.Get("Control")), 1);
    store.Set("Control", 0);
    store.Save();
    EXPECT_FALSE(std::filesystem::exists(AtomicTempPath(file)));
    Prefs reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(std::get<int>(*reloaded.Get("Control")), 0);
}

TEST_F(PrefsTest, FailedSaveThrowsAndFlushKeepsTheStoreDirty) {
    // A regular file where the parent folder should be makes the save fail whatever the user's
    // rights, which a read-only folder would not do for root.
    test_support::WriteFile(temp / "not-a-folder", "x");
    const auto unwritable = temp / "not-a-folder" / "prefs.json";

    Prefs store(unwritable);
    store.Set("a", 1);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // the file that could not be saved.
    try {
        store.Save();
        FAIL() << "saving under a regular file cannot work";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(unwritable.string()), std::string::npos) << error.what();
    }
    // Staying dirty lets a later save try again with the same values.
    EXPECT_TRUE(store.Dirty());

    ScopedLogCapture log;
    Prefs::Open(unwritable);
    Prefs::SetInt("a", 1);
    // Unlike Save, Flush reports the failure in the log and does not throw; an exception here
    // would fail the test.
    Prefs::Flush();
    EXPECT_TRUE(Prefs::Instance().Dirty());
    EXPECT_TRUE(log.Contains("Preferences not saved"));
    Prefs::Open(file); // leave a store that can be flushed
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    ScopedLogCapture log;
    Prefs store(file);
    store.Set("good", std::string("fine"));
    store.Set("bad", std::string("a\xff"));
    store.Save();
    EXPECT_TRUE(log.Contains("not UTF-8"));

    Prefs reloaded(file);
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(std::get<std::string>(*reloaded.Get("good")), "fine");
    // The byte 0xff never occurs in UTF-8 and becomes U+FFFD, stored as ef bf bd. The "a" before
    // it and the other entry stay as they were.
    EXPECT_EQ(std::get<std::string>(*reloaded.Get("bad")), "a\xef\xbf\xbd");
}

} // namespace
} // namespace engine
