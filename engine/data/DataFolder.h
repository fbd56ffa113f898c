#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace sortie::engine {

// A path inside the data folder, or the reason a name was refused.
struct DataPath {
    std::filesystem::path path;
    std::string error;  // empty when path is good
    explicit operator bool() const { return error.empty(); }
};

// The one directory the program keeps its files in (preferences, back-end store, player data, screenshots).
// Names come from outside (content, players), so every name is checked: relative, no "..", and the result stays
// inside the folder even through symbolic links. Opening the folder clears what interrupted writes left behind.
class DataFolder : public WorldSystem {
public:
    explicit DataFolder(std::filesystem::path root);

    // Installs a folder into the world (the program passes --data-dir, or DefaultRoot()).
    static DataFolder& Install(World& world, std::filesystem::path root);
    // The current world's folder; one at DefaultRoot() is installed when there is none.
    static DataFolder& Current();
    // $XDG_DATA_HOME/sortie, else ~/.local/share/sortie, else ./sortie-data.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& root() const { return root_; }

    // The full path of a name ("PlayerData.json", "screens/shot1.png"); absolute names, names with ".." and
    // names that would leave the folder are refused.
    DataPath Resolve(std::string_view name) const;

    // Writes the whole file through a temporary file and a rename, so a reader (or a crash) sees the old content
    // or the new, never a part. Makes the folders on the way. False, with the reason in error, on failure.
    bool WriteFileAtomically(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
    // The whole file, or nullopt (reason in error) when it cannot be read.
    std::optional<std::string> ReadFile(std::string_view name, std::string* error = nullptr) const;
    bool Exists(std::string_view name) const;
    bool Remove(std::string_view name, std::string* error = nullptr) const;

    // Removes the temporary files of atomic writes whose process ended before its rename (a crash, a kill), in the
    // folder and below; a line for each. The folder does this when it opens. Returns how many went.
    int RemoveInterruptedWrites() const;

private:
    std::filesystem::path root_;
};

}  // namespace sortie::engine
