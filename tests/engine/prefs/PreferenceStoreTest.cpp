/*
 * Exercises a typed key-value store through its file: each test works in a temporary folder of its
 * own, writes through one store and usually reads back through a second one opened on the same
 * path. That second store is what shows a value reached the file and not only memory. Save marks
 * the point up to which values must survive, whether the first store ends normally or its process
 * is killed. The last test goes through the static facade, which needs no store passed to it.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/data/DataFolder.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public test::EngineTest {
protected:
    // The process id and test name keep test processes running side by side out of each other's
    // folders. Members initialise in declaration order, so root_ must stay declared before folder_
    // and file_, which are both built from it.
    PreferenceStoreTest()
        : root_(fs::temp_directory_path() / ("sortie-prefs-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          folder_(DataFolder::Install(world, root_)),
          file_(root_ / PreferenceStore::kDefaultFile) {}
    ~PreferenceStoreTest() override {
        // With an error code, remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
    DataFolder& folder_;
    fs::path file_;
};

TEST_F(PreferenceStoreTest, TypedValuesReadBackAndOtherTypesReadAsTheDefault) {
    PreferenceStore store(file_);
    store.SetInt("Quality", 3);
    store.SetFloat("Volume", 0.75f);
    store.SetString("Callsign", "Viper");
    EXPECT_EQ(store.GetInt("Quality"), 3);
    EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
    EXPECT_EQ(store.GetString("Callsign"), "Viper");
    // Wrong type or missing key: the default.
    EXPECT_EQ(store.GetInt("Volume", -1), -1);
    EXPECT_EQ(store.GetFloat("Callsign", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("Quality", "none"), "none");
    EXPECT_EQ(store.GetInt("Missing", 7), 7);
    // A key changes type when set with another.
    store.SetString("Quality", "High");
    EXPECT_EQ(store.GetString("Quality"), "High");
    // The integer 3 stored earlier is gone, so the default comes back.
    EXPECT_EQ(store.GetInt("Quality", -1), -1);
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestart) {
    {
        PreferenceStore store(file_);
        store.SetInt("Quality", 3);
        // One third has no exact binary or short decimal form: written as 0.333333 it would read
        // back as a different float.
        store.SetFloat("Sensitivity", 1.0f / 3.0f);
        store.SetString("Loadout", "{\"slots\":[1,2]}");
        store.SetString("Gone", "x");
        store.DeleteKey("Gone");
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Quality"), 3);
    EXPECT_EQ(reopened.GetFloat("Sensitivity"), 1.0f / 3.0f);  // exact: a float goes through the file unchanged
    EXPECT_EQ(reopened.GetString("Loadout"), "{\"slots\":[1,2]}");
    EXPECT_FALSE(reopened.HasKey("Gone"));
    // An empty path has no parent, so this holds when no file was set aside.
    EXPECT_FALSE(reopened.setAside().has_parent_path());
}

TEST_F(PreferenceStoreTest, DeleteAllAndDeleteKeyReachTheFileOnSave) {
    {
        PreferenceStore store(file_);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        // Puts A and B in the file first, so that DeleteAll has saved keys to remove.
        store.Save();
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("A"));
        // Set after DeleteAll and before Save: the file must end up with C alone.
        store.SetInt("C", 3);
        store.Save();
    }
    {
        PreferenceStore store(file_);
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_FALSE(store.HasKey("B"));
        EXPECT_EQ(store.GetInt("C"), 3);
        store.DeleteKey("C");
        store.Save();
    }
    PreferenceStore store(file_);
    EXPECT_FALSE(store.HasKey("C"));
}

TEST_F(PreferenceStoreTest, AKillAfterSetLosesOnlyWhatWasNotSaved) {
    // The child dies by SIGKILL, which runs no destructors, so nothing can be written on the way
    // out. Its exit by signal is checked below, since reaching _exit would mean the kill did not
    // happen.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(file_);
        store.SetInt("Kills", 12);
        store.SetString("Callsign", "Viper");
        store.Save();
        store.SetInt("Kills", 13);  // set after the last Save: lost by the kill
        store.SetInt("Deaths", 4);
        store.DeleteKey("Callsign");
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    PreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("Kills"), 12);
    EXPECT_EQ(store.GetString("Callsign"), "Viper");
    EXPECT_FALSE(store.HasKey("Deaths"));
    EXPECT_TRUE(store.setAside().empty());
    // The child logged into its own copy of memory, so this counts only what the parent's
    // reopening logged.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideWithOneLineAndAFreshStoreIsUsed) {
    std::string garbage(4096, '\x5a');
    {
        std::ofstream out(file_, std::ios::binary);
        out << "not a database at all" << garbage;
    }
    {
        PreferenceStore store(file_);
        EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
        ASSERT_FALSE(store.setAside().empty());
        EXPECT_TRUE(fs::exists(store.setAside()));
        // The text before the garbage is 21 characters, so 21 + 4096 = 4117 bytes.
        EXPECT_EQ(fs::file_size(store.setAside()), 21 + garbage.size());  // kept as it was
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.HasKey("anything"));
        store.SetInt("Fresh", 1);
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("Fresh"), 1);
    // The log spans the whole test: still one warning means the second opening added none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PreferenceStoreTest, FacadeUsesTheInstalledStoreOrAStoreInMemory) {
    // No preference store is installed yet, so this value lives in memory only.
    PlayerPrefs::SetInt("InMemory", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("InMemory"), 5);
    EXPECT_FALSE(PlayerPrefs::Store().persistent());

    World other;
    PreferenceStore& installed = PreferenceStore::Install(other, folder_);
    EXPECT_EQ(&PlayerPrefs::Store(), &installed);
    PlayerPrefs::SetFloat("Gamma", 1.5f);
    PlayerPrefs::Save();
    // Installing a store does not carry over what was set in memory.
    EXPECT_FALSE(PlayerPrefs::HasKey("InMemory"));
    PreferenceStore fromFile(file_);
    EXPECT_EQ(fromFile.GetFloat("Gamma"), 1.5f);
}

}  // namespace
}  // namespace sortie::engine
