// Key/value preferences persisted to one file in the persistent data folder.
// Values are int, float or text. Changes live in memory until Flush (or
// Save), which writes the whole store atomically: a crash during a save
// leaves the previous file intact.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    // The process-wide store, backed by <persistent data folder>/prefs.json.
    static Prefs& Instance();
    // Points the process-wide store at a file and loads it (tests, --data-dir).
    static void Open(const std::filesystem::path& file);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // A missing key, or one holding another kind, gives the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Writes the store to its file (atomically) when anything changed.
    static void Flush();

    // Instance side, for tests that want a store of their own.
    explicit Prefs(std::filesystem::path file);
    bool Load(); // false (and an empty store, with the unreadable file kept as "<file>.bad") when unreadable
    void Save(); // throws std::runtime_error on I/O failure
    const std::filesystem::path& File() const { return m_file; }
    std::optional<Value> Get(const std::string& key) const;
    void Set(const std::string& key, Value value);
    void Erase(const std::string& key);
    void Clear();
    bool Dirty() const { return m_dirty; }

private:
    std::filesystem::path m_file;
    // ordered for stable files
    std::vector<std::pair<std::string, Value>> m_values;
    bool m_dirty = false;
};

} // namespace engine
