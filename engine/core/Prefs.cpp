/*
 * Keeps typed key/value pairs in a vector and converts them to and from a JSON file. The static
 * accessors go through Instance(), which loads the shared store on first use, and then call Get,
 * Set, Erase or Clear on it. Changes raise the dirty flag; FlushStore writes only when it is up,
 * and Save lowers it after the write. Reading is tolerant entry by entry: a converter that meets
 * an unexpected shape returns nullopt, and Load skips that entry and goes on.
 */
#include "engine/core/Prefs.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Floats go through their shortest decimal form so that the file says 0.8, not
// 0.800000011920929; parsing that text back gives the same float.
Json FloatToJson(float value) {
    // JSON has no number for NaN or infinity, and the library would dump them as null, which could
    // not be read back.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[32];
    // to_chars writes no terminator, so the text is cut at result.ptr. 0.8f gives the digits 0.8,
    // which strtod turns into the double that the dump prints as 0.8.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// The inverse of FloatToJson. Whole numbers such as 2 are accepted as well, since is_number covers
// integers.
std::optional<float> FloatFromJson(const Json& json) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan")
            return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf")
            return std::numeric_limits<float>::infinity();
        if (text == "-inf")
            return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!json.is_number())
        return std::nullopt;
    double value = json.get<double>();
    const double max = std::numeric_limits<float>::max();
    if (std::fabs(value) > max) {
        // The shortest text of the largest float reads back a little above it; anything
        // further out is no float, and converting it would be undefined.
        if (!(std::fabs(value) < max + std::ldexp(1.0, 103)))
            return std::nullopt;
        // Puts a value just past the largest float back onto it, sign kept, so the cast below
        // stays in range.
        value = std::copysign(max, value);
    }
    return static_cast<float>(value);
}

std::optional<int> IntFromJson(const Json& json) {
    // The parser holds non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first. Read as signed, 18446744073709551615 would become -1 and pass
    // the range check.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    // A number written with a fraction, even 2.0, is not an int.
    return std::nullopt;
}

// One stored entry: an object with exactly one member naming the kind.
std::optional<Prefs::Value> ValueFromJson(const Json& json) {
    // The size test also rules out an empty object, whose begin() must not be dereferenced.
    // {"int": 2} passes, while a second member beside it makes the entry unknown.
    if (!json.is_object() || json.size() != 1)
        return std::nullopt;
    const std::string& kind = json.begin().key();
    const Json& value = json.begin().value();
    if (kind == "int") {
        if (auto number = IntFromJson(value))
            return Prefs::Value(*number);
    } else if (kind == "float") {
        if (auto number = FloatFromJson(value))
            return Prefs::Value(*number);
    } else if (kind == "text" && value.is_string()) {
        return Prefs::Value(value.get<std::string>());
    }
    return std::nullopt;
}

// The member name follows the type the variant holds, so int 1 and float 1 are still different
// kinds after a reload.
Json ValueToJson(const Prefs::Value& value) {
    Json entry = Json::object();
    if (const int* number = std::get_if<int>(&value))
        entry["int"] = *number;
    else if (const float* real = std::get_if<float>(&value))
        entry["float"] = FloatToJson(*real);
    else
        entry["text"] = std::get<std::string>(value);
    return entry;
}

// A function-local static is ready at the first call, whatever the order in which other statics
// are initialized. Null means that no store is open.
std::unique_ptr<Prefs>& Shared() {
    static std::unique_ptr<Prefs> store;
    return store;
}

// Turns a failed save into a log line, so that Flush, Open and Close do not pass the error on to
// their callers.
void FlushStore(Prefs& store) {
    if (!store.Dirty())
        return;
    try {
        store.Save();
    } catch (const std::exception& error) {
        Log::Error(std::string("Preferences not saved: ") + error.what());
    }
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : m_file(std::move(file)) {}

// Replaces what is in memory, unsaved changes included, with the content of the file.
bool Prefs::Load() {
    m_values.clear();
    m_dirty = false;
    std::error_code error;
    // A failed check does not count as a missing file: when error is set, the read below is still
    // tried.
    if (!std::filesystem::exists(m_file, error) && !error)
        return true;

    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // With exceptions off, bad syntax yields a discarded value, the same one used for a failed
    // read. The is_object test then covers both, as well as an empty file and valid JSON of
    // another type, such as a list.
    Json document = in ? Json::parse(content.str(), nullptr, false) : Json(Json::value_t::discarded);
    if (!document.is_object()) {
        Log::Error("Preferences file " + m_file.string() + " is unreadable or corrupt; starting empty");
        SetAside(false);
        return false;
    }

    bool skipped = false;
    for (const auto& [key, json] : document.items()) {
        if (auto value = ValueFromJson(json)) {
            Set(key, std::move(*value));
        } else {
            Log::Warning("Preferences file " + m_file.string() + ": skipping \"" + key +
                         "\" of unknown shape");
            skipped = true;
        }
    }
    if (skipped)
        SetAside(true);
    // Set raised the flag while filling the store; lowering it keeps a store that was only read
    // from being written back.
    m_dirty = false;
    return true;
}

// Keeps a bad file as "<file>.bad" so that nothing of it is lost: moved when nothing of it
// could be read, copied when the readable part stays in use.
void Prefs::SetAside(bool keepOriginal) {
    // The suffix is added to the whole name, so prefs.json becomes prefs.json.bad. An earlier file
    // of that name is replaced.
    std::filesystem::path bad = m_file;
    bad += ".bad";
    std::error_code error;
    if (keepOriginal)
        std::filesystem::copy_file(m_file, bad, std::filesystem::copy_options::overwrite_existing, error);
    else
        std::filesystem::rename(m_file, bad, error);
    if (error)
        Log::Error("Cannot keep " + m_file.string() + " as " + bad.string() + ": " + error.message());
    else
        Log::Warning("Kept the previous preferences as " + bad.string());
}

void Prefs::Save() {
    Json document = Json::object();
    for (const auto& [key, value] : m_values)
        document[key] = ValueToJson(value);
    std::string text;
    try {
        text = document.dump(1);
    } catch (const Json::type_error&) {
        // Texts must be UTF-8 to be JSON; saving the rest matters more than the odd byte.
        Log::Warning("Preferences hold text that is not UTF-8; invalid bytes were replaced");
        // Only the written text is altered; the entry in memory keeps its bytes.
        text = document.dump(1, ' ', false, Json::error_handler_t::replace);
    }
    text.push_back('\n');
    WriteFileAtomically(m_file, text);
    // Reached only when the write did not throw, so a failed save leaves the store dirty.
    m_dirty = false;
}

// A linear search. Each key occurs at most once, because Set looks here before it adds an entry.
std::vector<Prefs::Entry>::iterator Prefs::Find(const std::string& key) {
    return std::find_if(m_values.begin(), m_values.end(), [&](const Entry& e) { return e.first == key; });
}

std::vector<Prefs::Entry>::const_iterator Prefs::Find(const std::string& key) const {
    return std::find_if(m_values.begin(), m_values.end(), [&](const Entry& e) { return e.first == key; });
}

// Returns a copy, which stays valid when the store changes later.
std::optional<Prefs::Value> Prefs::Get(const std::string& key) const {
    auto it = Find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void Prefs::Set(const std::string& key, Value value) {
    // An existing key keeps its place in the order, and an equal value causes no write. Values of
    // different kinds are unequal, so int 1 replaces float 1. NaN is unequal even to itself, so
    // setting it again marks the store dirty each time.
    auto it = Find(key);
    if (it == m_values.end()) {
        m_values.emplace_back(key, std::move(value));
        m_dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        m_dirty = true;
    }
}

void Prefs::Erase(const std::string& key) {
    auto it = Find(key);
    if (it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void Prefs::Clear() {
    // Tested before clearing, since afterwards the list is empty in either case.
    if (!m_values.empty())
        m_dirty = true;
    m_values.clear();
}

Prefs& Prefs::Instance() {
    if (!Shared()) {
        // The store becomes shared only after loading, so an exception on the way leaves none
        // half-filled. A false from Load needs no handling, as the store is then empty but usable.
        auto store = std::make_unique<Prefs>(Paths::PersistentDataPath() / "prefs.json");
        store->Load();
        Shared() = std::move(store);
    }
    return *Shared();
}

void Prefs::Open(const std::filesystem::path& file) {
    // Flushing before loading matters when the same file is opened again: the new store then reads
    // the values just written.
    if (Shared())
        FlushStore(*Shared());
    auto store = std::make_unique<Prefs>(file);
    store->Load();
    Shared() = std::move(store);
}

void Prefs::Close() {
    if (Shared())
        FlushStore(*Shared());
    Shared().reset();
}

bool Prefs::HasKey(const std::string& key) {
    return Instance().Get(key).has_value();
}
void Prefs::DeleteKey(const std::string& key) {
    Instance().Erase(key);
}
void Prefs::DeleteAll() {
    Instance().Clear();
}

void Prefs::SetInt(const std::string& key, int value) {
    Instance().Set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Instance().Set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Instance().Set(key, value);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto value = Instance().Get(key);
    // get_if gives null for another kind. The pointer refers to the local copy, so the number is
    // read out before returning.
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto value = Instance().Get(key);
    if (!value)
        return defaultValue;
    if (const float* real = std::get_if<float>(&*value))
        return *real;
    // Large ints lose precision here: 16777217 comes back as 16777216, as a float has 24
    // significant bits.
    if (const int* number = std::get_if<int>(&*value))
        return static_cast<float>(*number);
    return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto value = Instance().Get(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : defaultValue;
}

void Prefs::Flush() {
    // Instance() opens and loads the store if nothing has used it yet.
    FlushStore(Instance());
}

} // namespace engine
