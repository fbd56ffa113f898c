/*
 * Keeps typed settings in a map that getters read and setters change at once, and notes each
 * change in a second map until Save writes them to SQLite in one transaction. Opening a file loads
 * its rows into the value map; a damaged file is first moved aside and replaced by an empty one.
 * When no database can be opened, db_ stays null and the same calls work on memory alone.
 * PlayerPrefs reaches the current world's store, adding an in-memory one if there is none.
 */
#include "engine/prefs/PreferenceStore.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SqlDatabase.h"

namespace sortie::engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. A float 2.0 stays real and is not turned into an integer, which Load relies on to
// restore the type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// The first free "<file>.damaged-N" name.
fs::path AsideName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    // An empty path leaves db_ null, which is what persistent() and Save take as memory only.
    if (!file_.empty()) Open();
}

PreferenceStore::~PreferenceStore() {
    // The members outlive this body, so db_ is still open here. Save catches SqlError and logs it,
    // so a failed write does not throw out of the destructor.
    if (hasUnsavedChanges()) Save();
}

PreferenceStore& PreferenceStore::Install(World& world, const DataFolder& folder, std::string_view fileName) {
    DataPath path = folder.Resolve(fileName);
    if (!path) {
        Debug::LogError("preferences: " + path.error + "; keeping them in memory only");
        return world.AddSystem<PreferenceStore>();
    }
    return world.AddSystem<PreferenceStore>(path.path);
}

void PreferenceStore::Open() {
    try {
        db_ = std::make_unique<SqlDatabase>(file_);
        db_->Execute(kSchema);
        Load();
        return;
    } catch (const SqlError& e) {
        // Closes the database before the file is renamed below. Load may have thrown halfway
        // through the rows, so the values read so far are dropped too.
        db_.reset();
        values_.clear();
        // Only damage leads to moving the file. After any other error it stays where it is and
        // setAside_ stays empty.
        if (!e.corrupt()) {
            Debug::LogError("preferences: cannot open " + file_.filename().string() + " (" + e.what() +
                            "); keeping them in memory only");
            return;
        }
    }
    // Damaged: keep the file (and its journal) for inspection and start a fresh one.
    setAside_ = AsideName(file_);
    std::error_code ec;
    fs::rename(file_, setAside_, ec);
    // SQLite finds a rollback journal by the database's name, so one left behind would be taken as
    // belonging to the fresh file.
    fs::path journal = file_;
    journal += "-journal";
    fs::path asideJournal = setAside_;
    asideJournal += "-journal";
    std::error_code ignored;
    if (fs::exists(journal, ignored)) fs::rename(journal, asideJournal, ignored);
    if (ec) {
        Debug::LogError("preferences: " + file_.filename().string() + " is damaged and cannot be moved aside (" +
                        ec.message() + "); keeping them in memory only");
        setAside_.clear();
        return;
    }
    Debug::LogWarning("preferences: " + file_.filename().string() + " is damaged; set aside as " +
                      setAside_.filename().string() + ", starting with fresh preferences");
    try {
        db_ = std::make_unique<SqlDatabase>(file_);
        db_->Execute(kSchema);
    } catch (const SqlError& e) {
        db_.reset();
        Debug::LogError(std::string("preferences: cannot make a fresh store (") + e.what() +
                        "); keeping them in memory only");
    }
}

void PreferenceStore::Load() {
    SqlStatement rows = db_->Prepare("SELECT key, value, typeof(value) FROM prefs");
    while (rows.Step()) {
        std::string type = rows.Text(2);
        if (type == "integer") {
            values_[rows.Text(0)] = static_cast<int>(rows.Int(1));
        } else if (type == "real") {
            // Save widens a float to double, so narrowing it here gives back the same float.
            values_[rows.Text(0)] = static_cast<float>(rows.Real(1));
        } else {
            values_[rows.Text(0)] = rows.Text(1);
        }
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Types are not converted: after SetFloat("a", 2), GetInt("a", 7) returns 7.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::Put(std::string_view key, Entry value) {
    // The first map takes a copy and the second takes the value by move, so these two lines cannot
    // be swapped.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Noted even when the key was not in values_. It replaces any unsaved set of the key, so Save
    // runs just the delete.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Changes noted before the clear must go, or Save would write them back after emptying the
    // table.
    pending_.clear();
    cleared_ = true;
}

bool PreferenceStore::Save() {
    if (!db_) {
        // Here values_ is the whole store, so the notes are dropped and the call counts as a
        // success.
        pending_.clear();
        cleared_ = false;
        return true;
    }
    try {
        SqlTransaction transaction(*db_);
        // Runs before the pending rows, which were all noted after the DeleteAll.
        if (cleared_) db_->Execute("DELETE FROM prefs");
        SqlStatement put = db_->Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        SqlStatement remove = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
        for (const auto& [key, value] : pending_) {
            if (!value) {
                remove.Bind(1, key).Run();
                remove.Reset();
                continue;
            }
            put.Bind(1, key);
            if (const int* i = std::get_if<int>(&*value)) put.Bind(2, *i);
            if (const float* f = std::get_if<float>(&*value)) put.Bind(2, static_cast<double>(*f));
            if (const std::string* s = std::get_if<std::string>(&*value)) put.Bind(2, *s);
            put.Run();
            put.Reset();
        }
        transaction.Commit();
    } catch (const SqlError& e) {
        Debug::LogError("preferences: cannot save to " + file_.filename().string() + ": " + e.what());
        return false;
    }
    // Reached only after the commit; a failure returns above with the changes still noted for the
    // next Save.
    pending_.clear();
    cleared_ = false;
    return true;
}

PreferenceStore& PlayerPrefs::Store() {
    World* world = World::Current();
    if (PreferenceStore* store = world->GetSystem<PreferenceStore>()) return *store;
    return world->AddSystem<PreferenceStore>();
}

}  // namespace sortie::engine
