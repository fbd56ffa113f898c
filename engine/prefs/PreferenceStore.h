#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/World.h"

namespace sortie::engine {

class DataFolder;
class SqlDatabase;

// The local key-value settings: int, float and string values by key, kept in a database file in the data folder.
// Set changes the values at once for every reader; Save commits them to the file in one transaction, so a killed
// process loses at most what was set after the last Save and the file is never left half-written. A file that
// cannot be read is moved aside (one warning line) and a fresh store is used, so a damaged file is never silently
// emptied in place.
class PreferenceStore : public WorldSystem {
public:
    static constexpr const char* kDefaultFile = "Preferences.sqlite";

    // A store on file; an empty path keeps the values in memory only (tests, a folder that cannot be written).
    explicit PreferenceStore(std::filesystem::path file = {});
    ~PreferenceStore() override;  // saves what is pending

    // Installs the world's store on a file of the data folder.
    static PreferenceStore& Install(World& world, const DataFolder& folder, std::string_view fileName = kDefaultFile);

    // A value of another type under the key reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last Save; false (with an error line) when the file cannot be written, in
    // which case the changes stay pending for the next Save.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return db_ != nullptr; }
    bool hasUnsavedChanges() const { return cleared_ || !pending_.empty(); }
    // Where a damaged file was moved, when that happened on opening.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    using Entry = std::variant<int, float, std::string>;

    void Open();
    void Load();
    void Put(std::string_view key, Entry value);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::unique_ptr<SqlDatabase> db_;
    std::map<std::string, Entry, std::less<>> values_;
    std::map<std::string, std::optional<Entry>, std::less<>> pending_;  // nullopt: deleted
    bool cleared_ = false;
};

// The current world's preference store, as game code calls it. A world without one gets a store in memory.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }

    static PreferenceStore& Store();
};

}  // namespace sortie::engine
