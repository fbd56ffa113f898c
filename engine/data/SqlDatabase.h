#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sortie::engine {

// A failure of the embedded database; corrupt() tells a damaged file from other failures.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
    bool corrupt() const;

private:
    int code_;
};

class SqlDatabase;

// One prepared statement. Values are always bound, never pasted into the SQL text.
class SqlStatement {
public:
    SqlStatement(SqlStatement&&) noexcept;
    SqlStatement& operator=(SqlStatement&&) noexcept;
    ~SqlStatement();

    // Parameters count from 1, as in the SQL text (?1, ?2...).
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    SqlStatement& Bind(int index, double value);
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    SqlStatement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    SqlStatement& BindNull(int index);

    // True while there is a row to read; throws SqlError on failure.
    bool Step();
    // Runs to the end (statements without rows).
    void Run();
    void Reset();  // ready to bind and run again

    // Columns count from 0.
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    // 1 integer, 2 float, 3 text, 4 blob, 5 null.
    int Type(int column) const;

private:
    friend class SqlDatabase;
    SqlStatement(SqlDatabase& db, void* handle) : db_(&db), handle_(handle) {}
    SqlDatabase* db_;
    void* handle_;
};

// A database file (SQLite inside), written with full synchronisation so that a committed transaction survives a
// crash or a power cut.
class SqlDatabase {
public:
    // Opens or creates the file; throws SqlError when it cannot be opened or fails its integrity check.
    explicit SqlDatabase(const std::filesystem::path& file);

    // What OpenOrSetAside opened, and where a damaged file went ("<file>.damaged-N"; empty when none was moved).
    struct Opened {
        std::unique_ptr<SqlDatabase> db;
        std::filesystem::path setAside;
    };
    // Opens the file and runs setUp on it (schema, first reads). When either finds the file damaged, the file and
    // its journal are moved aside, kept as they were for inspection, and a fresh file is opened and set up in its
    // place; a damaged file is never emptied in place. Throws SqlError for any other failure, or when the damaged
    // file cannot be moved (the message says so).
    static Opened OpenOrSetAside(const std::filesystem::path& file, const std::function<void(SqlDatabase&)>& setUp);
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    SqlStatement Prepare(std::string_view sql);
    // Runs statements without parameters (schema, pragmas, transaction control).
    void Execute(std::string_view sql);
    std::int64_t changes() const;

    void Begin() { Execute("BEGIN IMMEDIATE"); }
    void Commit() { Execute("COMMIT"); }
    void Rollback();  // never throws
    bool inTransaction() const;

    [[noreturn]] void Fail(int code, std::string_view what) const;

private:
    void* handle_ = nullptr;
};

// Begin in the constructor, rollback in the destructor unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDatabase& db) : db_(db) { db_.Begin(); }
    ~SqlTransaction() {
        if (!done_) db_.Rollback();
    }
    void Commit() {
        db_.Commit();
        done_ = true;
    }

private:
    SqlDatabase& db_;
    bool done_ = false;
};

}  // namespace sortie::engine
