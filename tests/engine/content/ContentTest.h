/*
 * Gives content tests a folder of JSON files under the system's temporary directory, with a random
 * number in its name to keep runs apart. Tests write their files first, then install a
 * ContentLibrary for the fixture's world on that folder, which is deleted with the fixture.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {

// A content folder written by the test, removed afterwards.
class ContentTest : public EngineTest {
protected:
    ContentTest() {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() / ("sortie-content-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
    }
    ~ContentTest() override { std::filesystem::remove_all(folder_); }

    // The name may hold subfolders: "units/jet" makes the folder units, then units/jet.json. The
    // stream is a temporary, so the text is flushed and the file closed when the statement ends.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = folder_ / (name + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    ContentLibrary& Open() { return ContentLibrary::Install(world, folder_); }

    std::filesystem::path folder_;
};

}  // namespace sortie::engine::test
