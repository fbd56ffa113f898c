/*
 * Exercises DataFolder on a real directory: which names it resolves or refuses, how it writes,
 * reads and removes files, and what it clears away when it opens. The fixture installs a folder in
 * the test's world and hands it to the tests as folder_, while root_ lets them inspect or disturb
 * the same directory behind its back. Expected refusals are checked together with their messages,
 * so a name turned down for the wrong reason fails too. The clean-up test forks short-lived
 * children to obtain process ids that no longer belong to a running process, then opens a second
 * DataFolder on the same root.
 */
#include "engine/data/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed afterwards.
class DataFolderTest : public test::EngineTest {
protected:
    // The process id keeps test programs running at once apart, and the test's name keeps tests of
    // one program apart, so neither finds files of the other.
    DataFolderTest()
        : root_(fs::temp_directory_path() / ("sortie-data-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          folder_(DataFolder::Install(world, root_)) {}
    ~DataFolderTest() override {
        // With an error_code, remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Declared before folder_ because members are initialised in declaration order and folder_ is
    // installed from this path.
    fs::path root_;
    DataFolder& folder_;
};

TEST_F(DataFolderTest, NamesInsideTheFolderResolveUnderIt) {
    // The last two names contain two dots without having '..' as a whole path component, so a
    // plain search for ".." in the text would refuse them wrongly.
    for (const char* name : {"PlayerData.json", "screens/shot1.png", "a/./b.txt", "notes..txt", "..hidden"}) {
        DataPath p = folder_.Resolve(name);
        ASSERT_TRUE(p) << name << ": " << p.error;
        // The relative path is worked out from the text alone; for a path beside or above the root
        // it begins with "..", which is what the check below looks for.
        auto rel = p.path.lexically_relative(folder_.root());
        EXPECT_FALSE(rel.empty()) << name;
        EXPECT_NE(*rel.begin(), "..") << name;
    }
}

TEST_F(DataFolderTest, NamesThatEscapeAreRefusedWithAReason) {
    struct Case {
        // A std::string and not a char pointer, since one case holds a NUL in the middle and needs
        // its length of 3 kept; read as a C string it would be just "a".
        std::string name;
        std::string reason;
    };
    // The second case goes down one folder and up two, so it ends outside although it starts
    // inside. The reasons are fragments searched for in the message, not whole messages.
    const Case cases[] = {
        {"../outside.txt", "'..'"},
        {"a/../../outside.txt", "'..'"},
        {"..", "'..'"},
        {"/etc/passwd", "absolute"},
        {"", "empty"},
        {std::string("a\0b", 3), "NUL"},
    };
    for (const Case& c : cases) {
        DataPath p = folder_.Resolve(c.name);
        EXPECT_FALSE(p) << c.name;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.name << ": " << p.error;
        std::string error;
        // Writing and reading must refuse the name themselves, since callers may use them without
        // calling Resolve first.
        EXPECT_FALSE(folder_.WriteFileAtomically(c.name, "x", &error)) << c.name;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(folder_.ReadFile(c.name));
    }
}

TEST_F(DataFolderTest, SymbolicLinkOutOfTheFolderIsRefused) {
    // A sibling of root_, so the fixture's destructor does not remove it; the test does so at its
    // end.
    fs::path outside = root_.string() + "-outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, root_ / "link");
    // The name is relative and has no '..', so nothing in its text gives it away: the link has to
    // be followed to see where it leads.
    DataPath p = folder_.Resolve("link/secret.txt");
    EXPECT_FALSE(p);
    EXPECT_NE(p.error.find("outside the data folder"), std::string::npos) << p.error;
    EXPECT_FALSE(folder_.WriteFileAtomically("link/secret.txt", "x"));
    // Looks at the link's target directly, in case the write returned false but had already
    // created the file.
    EXPECT_FALSE(fs::exists(outside / "secret.txt"));
    fs::remove_all(outside);
}

TEST_F(DataFolderTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string error;
    ASSERT_TRUE(folder_.WriteFileAtomically("saves/PlayerData.json", "{\"v\":1}", &error)) << error;
    ASSERT_TRUE(folder_.WriteFileAtomically("saves/PlayerData.json", "{\"v\":22}", &error)) << error;
    EXPECT_EQ(folder_.ReadFile("saves/PlayerData.json"), "{\"v\":22}");
    int files = 0;
    // Two writes have been made to one name, so a temporary file left by either would show up here
    // as a second entry.
    for (const auto& entry : fs::directory_iterator(root_ / "saves")) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "PlayerData.json");
    }
    EXPECT_EQ(files, 1);

    // The explicit length keeps the leading NUL; these bytes are not text, so any conversion or
    // cut at the NUL on the way would show.
    std::string binary("\0\x01\xff", 3);
    ASSERT_TRUE(folder_.WriteFileAtomically("blob.bin", binary));
    EXPECT_EQ(folder_.ReadFile("blob.bin"), binary);
}

TEST_F(DataFolderTest, MissingFileReadsAsNothingWithAReason) {
    std::string error;
    EXPECT_FALSE(folder_.ReadFile("nothing.json", &error));
    EXPECT_NE(error.find("nothing.json"), std::string::npos);
    EXPECT_FALSE(folder_.Exists("nothing.json"));
    // An empty file still exists, which sets it apart from the missing one just read.
    ASSERT_TRUE(folder_.WriteFileAtomically("nothing.json", ""));
    EXPECT_TRUE(folder_.Exists("nothing.json"));
    EXPECT_TRUE(folder_.Remove("nothing.json"));
    EXPECT_FALSE(folder_.Exists("nothing.json"));
}

// The process id of a child that has already ended.
pid_t GoneProcess() {
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the parent. The waitpid after it matters as well: until a child is reaped, its id still
    // counts as taken.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(DataFolderTest, TemporaryFilesOfInterruptedWritesGoWhenTheFolderOpensAgain) {
    ASSERT_TRUE(folder_.WriteFileAtomically("saves/PlayerData.json", "{\"v\":1}"));
    // A writer killed between writing its temporary file and renaming it.
    const pid_t killed = ::fork();
    // Here getpid gives the child's own id, the same number the parent holds in `killed`. The
    // stream is a temporary, closed at the end of its statement, so the half-written text is on
    // disk before _exit, which runs no destructors.
    if (killed == 0) {
        { std::ofstream(root_ / "saves" / ("PlayerData.json.tmp-" + std::to_string(::getpid()) + "-0")) << "{\"v\":"; }
        ::_exit(0);
    }
    ::waitpid(killed, nullptr, 0);
    const std::string gone = std::to_string(GoneProcess());
    const std::string mine = std::to_string(::getpid());
    const std::string leftOver[] = {"saves/PlayerData.json.tmp-" + std::to_string(killed) + "-0",
                                    "Preferences.sqlite.tmp-" + gone + "-17"};
    // Kept: a write that may still be under way (this process runs), and names that only look alike.
    const std::string kept[] = {"saves/PlayerData.json", "Screenshot.png.tmp-" + mine + "-3",
                                "notes.tmp-backup",      "a.tmp-" + gone,
                                "b.tmp-" + gone + "-2x", ".tmp-" + gone + "-1"};
    // PlayerData.json already exists and must keep its contents for the check at the end. Of the
    // lookalikes, one has no process id, one no final number, one a letter after the number, and
    // one nothing before ".tmp-".
    for (const std::string& name : kept)
        if (!fs::exists(root_ / name)) std::ofstream(root_ / name) << "x";
    // The name fits the pattern of a leftover in full, but it belongs to a folder, and folders
    // have to stay.
    fs::create_directories(root_ / ("folder.tmp-" + gone + "-4"));
    std::ofstream(root_ / leftOver[1]) << "half";
    // Drops what opening and writing logged so far, so that the counts below belong to the second
    // opening.
    log.Clear();

    DataFolder again(root_);
    for (const std::string& name : leftOver) {
        EXPECT_FALSE(fs::exists(root_ / name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Info, "data folder: removed " + name + ", left by an interrupted write"), 1)
            << log.Dump();
    }
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(root_ / name)) << name;
    EXPECT_TRUE(fs::is_directory(root_ / ("folder.tmp-" + gone + "-4")));
    EXPECT_EQ(again.ReadFile("saves/PlayerData.json"), "{\"v\":1}");
    // Zero shows that the constructor had already done the clearing.
    EXPECT_EQ(again.RemoveInterruptedWrites(), 0);  // nothing left to clear
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST_F(DataFolderTest, CurrentIsTheInstalledFolder) {
    EXPECT_EQ(&DataFolder::Current(), &folder_);
}

}  // namespace
}  // namespace sortie::engine
