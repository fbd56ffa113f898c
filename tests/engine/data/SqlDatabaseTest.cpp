/*
 * Checks how SqlDatabase::OpenOrSetAside treats three kinds of file: a healthy one is opened as it
 * is, a damaged one is renamed and replaced by a fresh database, and any other failure is thrown
 * with nothing moved. The tests put a file or folder at file_, call it with a set-up function, and
 * then look at both the returned database and the directory. SqlError::corrupt() is what tells
 * damage from other errors.
 */
#include "engine/data/SqlDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sortie::engine {
namespace {

namespace fs = std::filesystem;

// IF NOT EXISTS lets this serve both for a new file and for one that already has the table.
void MakeTable(SqlDatabase& db) {
    db.Execute("CREATE TABLE IF NOT EXISTS kills (pilot TEXT NOT NULL)");
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives -1 when the query yields no row, so that a failed count is not mistaken for an empty
// table, which gives 0.
int Rows(SqlDatabase& db) {
    SqlStatement count = db.Prepare("SELECT count(*) FROM kills");
    return count.Step() ? static_cast<int>(count.Int(0)) : -1;
}

class SqlDatabaseTest : public ::testing::Test {
protected:
    SqlDatabaseTest() { fs::create_directories(root_); }
    ~SqlDatabaseTest() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Opening the stream truncates, so this also replaces a database already at that path.
    void WriteGarbage(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    const fs::path root_ =
        fs::temp_directory_path() / ("sortie-sql-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from root_, which therefore has to be declared first.
    const fs::path file_ = root_ / "Store.sqlite";
};

TEST_F(SqlDatabaseTest, AHealthyFileOpensAsItIs) {
    {
        // The inner scope closes this connection before the file is opened again below.
        SqlDatabase db(file_);
        MakeTable(db);
        db.Prepare("INSERT INTO kills (pilot) VALUES (?1)").Bind(1, "Maverick").Run();
    }
    SqlDatabase::Opened opened = SqlDatabase::OpenOrSetAside(file_, MakeTable);
    ASSERT_TRUE(opened.db);
    EXPECT_TRUE(opened.setAside.empty());
    EXPECT_EQ(Rows(*opened.db), 1);
}

TEST_F(SqlDatabaseTest, DamagedFilesAreKeptAsideUnderFreeNamesAndAFreshOneIsSetUp) {
    // The text does not begin with SQLite's file header, so SQLite cannot take the file for a
    // database.
    const std::string garbage = "not a database at all" + std::string(4096, '\x5a');
    // The second round damages the database set up in the first, while the file ending in
    // ".damaged-1" is still there; the next free name is then ".damaged-2", and the earlier copy
    // is not overwritten.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        WriteGarbage(file_, garbage);
        SqlDatabase::Opened opened = SqlDatabase::OpenOrSetAside(file_, MakeTable);
        ASSERT_TRUE(opened.db);
        EXPECT_EQ(opened.setAside, fs::path(file_.string() + ".damaged-" + std::to_string(n)));
        EXPECT_EQ(Contents(opened.setAside), garbage);  // as it was
        EXPECT_EQ(Rows(*opened.db), 0);                 // set up afresh
        // Closes the fresh database before the next round writes garbage over its file.
        opened.db.reset();
    }
}

TEST_F(SqlDatabaseTest, OtherFailuresAreThrownAndMoveNothing) {
    fs::create_directories(file_);  // a folder where the file should be
    try {
        SqlDatabase::OpenOrSetAside(file_, MakeTable);
        FAIL() << "opened a folder";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.corrupt()) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_FALSE(fs::exists(file_.string() + ".damaged-1"));

    // Clears the folder out of the way, so the path is free for a new database and the second
    // failure can come from the set-up alone.
    fs::remove(file_);
    try {  // a set-up that fails for its own reasons is not taken for damage
        SqlDatabase::OpenOrSetAside(file_, [](SqlDatabase& db) { db.Execute("CREATE TABLE broken ("); });
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.corrupt()) << e.what();
    }
    // The set-up's syntax error must reach the caller without the file being renamed.
    EXPECT_FALSE(fs::exists(file_.string() + ".damaged-1"));
}

}  // namespace
}  // namespace sortie::engine
