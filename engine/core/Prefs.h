// Key/value preferences persisted to one file in the persistent data folder.
// Values are int, float or text. Changes live in memory until Flush (or
// Save), which writes the whole store atomically: a crash during a save
// leaves the previous file intact.
//
// The file is a JSON object in insertion order whose members each hold one
// value with its kind: {"Graphics": {"int": 2}, "Acc": {"float": 0.5},
// "ClientUN": {"text": "-"}}. Non-finite floats are written as the texts
// "nan", "inf" and "-inf".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    using Entry = std::pair<std::string, Value>;

    // The process-wide store, backed by <persistent data folder>/prefs.json (opened on first use).
    static Prefs& Instance();
    // Points the process-wide store at a file and loads it (tests, --data-dir). Unsaved changes
    // of the previous store are flushed to its own file first.
    static void Open(const std::filesystem::path& file);
    // Flushes and drops the process-wide store (at quit); the next use opens it again.
    static void Close();

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // A missing key, or one holding another kind, gives the default. An int read as a float
    // is converted; a float read as an int is another kind.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Writes the store to its file (atomically) when anything changed. A failed write is
    // logged and the store stays dirty, so the next Flush tries again.
    static void Flush();

    // Instance side, for tests that want a store of their own.
    explicit Prefs(std::filesystem::path file);
    // A missing file is an empty store. An unreadable file gives false, an empty store and the
    // file moved aside to "<file>.bad". Entries of unknown shape are skipped with a warning
    // (the file is then copied to "<file>.bad" so that they are not lost by the next save).
    bool Load();
    void Save(); // throws std::runtime_error on I/O failure
    const std::filesystem::path& File() const { return m_file; }
    std::optional<Value> Get(const std::string& key) const;
    void Set(const std::string& key, Value value);
    void Erase(const std::string& key);
    void Clear();
    bool Dirty() const { return m_dirty; }
    // Every entry, in insertion order.
    const std::vector<Entry>& Entries() const { return m_values; }

private:
    std::vector<Entry>::iterator Find(const std::string& key);
    std::vector<Entry>::const_iterator Find(const std::string& key) const;
    void SetAside(bool keepOriginal);

    std::filesystem::path m_file;
    // ordered for stable files
    std::vector<Entry> m_values;
    bool m_dirty = false;
};

} // namespace engine
