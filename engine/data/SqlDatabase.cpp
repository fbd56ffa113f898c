/*
 * Wraps an SQLite connection and its prepared statements so that failures to open, prepare, bind
 * or step surface as SqlError. Opening configures the connection and checks the file;
 * OpenOrSetAside builds on that and, when the check or the caller's setup reports damage, renames
 * the file and starts on a new one. A statement comes from Prepare, goes through Bind, Step and
 * the column readers, and needs Reset before it is bound again. It keeps a pointer to its database
 * for error reports, so the database must outlive it.
 */
#include "engine/data/SqlDatabase.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace sortie::engine {

namespace fs = std::filesystem;

namespace {
sqlite3* Db(void* h) {
    return static_cast<sqlite3*>(h);
}
sqlite3_stmt* St(void* h) {
    return static_cast<sqlite3_stmt*>(h);
}

// The first free "<file>.damaged-N" name.
fs::path AsideName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        // On a lookup error exists() returns false, so the loop ends and the caller's rename
        // reports the problem.
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

std::unique_ptr<SqlDatabase> OpenAndSetUp(const fs::path& file, const std::function<void(SqlDatabase&)>& setUp) {
    auto db = std::make_unique<SqlDatabase>(file);
    // If setUp throws, unwinding destroys db and closes the connection before OpenOrSetAside tries
    // to rename the file.
    if (setUp) setUp(*db);
    return db;
}
}  // namespace

bool SqlError::corrupt() const {
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// ---------------------------------------------------------------- statement

SqlStatement::SqlStatement(SqlStatement&& o) noexcept : db_(o.db_), handle_(std::exchange(o.handle_, nullptr)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& o) noexcept {
    if (this != &o) {
        // The statement held so far is released first, or it would leak; finalizing null does
        // nothing.
        sqlite3_finalize(St(handle_));
        db_ = o.db_;
        handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(St(handle_));
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    if (int rc = sqlite3_bind_int64(St(handle_), index, value); rc != SQLITE_OK) db_->Fail(rc, "bind");
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
    if (int rc = sqlite3_bind_double(St(handle_), index, value); rc != SQLITE_OK) db_->Fail(rc, "bind");
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may die before
    // Step.
    int rc = sqlite3_bind_text64(St(handle_), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_->Fail(rc, "bind");
    return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
    if (int rc = sqlite3_bind_null(St(handle_), index); rc != SQLITE_OK) db_->Fail(rc, "bind");
    return *this;
}

bool SqlStatement::Step() {
    int rc = sqlite3_step(St(handle_));
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Read before the reset, so that the code is the one the failed step left on the connection.
    int code = sqlite3_extended_errcode(sqlite3_db_handle(St(handle_)));
    sqlite3_reset(St(handle_));
    db_->Fail(code, "step");
}

void SqlStatement::Run() {
    while (Step()) {
    }
}

void SqlStatement::Reset() {
    sqlite3_reset(St(handle_));
    // sqlite3_reset keeps the bound values; clearing them turns each parameter to NULL, so nothing
    // carries over from the last run.
    sqlite3_clear_bindings(St(handle_));
}

bool SqlStatement::IsNull(int column) const {
    return sqlite3_column_type(St(handle_), column) == SQLITE_NULL;
}
std::int64_t SqlStatement::Int(int column) const {
    return sqlite3_column_int64(St(handle_), column);
}
double SqlStatement::Real(int column) const {
    return sqlite3_column_double(St(handle_), column);
}
int SqlStatement::Type(int column) const {
    return sqlite3_column_type(St(handle_), column);
}

std::string SqlStatement::Text(int column) const {
    // The text is fetched before its size: the fetch may convert the value, and the byte count
    // must be that of the converted text. A NULL column gives an empty string.
    const unsigned char* text = sqlite3_column_text(St(handle_), column);
    int size = sqlite3_column_bytes(St(handle_), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

// ---------------------------------------------------------------- database

SqlDatabase::SqlDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_ = db;
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message must be
        // copied before the close, and the close is still needed.
        std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        handle_ = nullptr;
        throw SqlError(rc, "cannot open " + file.filename().string() + ": " + what);
    }
    sqlite3_extended_result_codes(db, 1);
    try {
        // Waits up to two seconds for another connection's lock before a call fails as busy.
        sqlite3_busy_timeout(db, 2000);
        Execute("PRAGMA foreign_keys = ON");
        Execute("PRAGMA synchronous = FULL");
        // A damaged file is found here, at once, rather than at some later read.
        SqlStatement check = Prepare("PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok")
            throw SqlError(SQLITE_CORRUPT, file.filename().string() + " fails its integrity check");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        // By now unwinding has finalized check, which would otherwise keep the close from
        // succeeding.
        sqlite3_close(db);
        handle_ = nullptr;
        throw;
    }
}

SqlDatabase::Opened SqlDatabase::OpenOrSetAside(const fs::path& file, const std::function<void(SqlDatabase&)>& setUp) {
    try {
        return {OpenAndSetUp(file, setUp), {}};
    } catch (const SqlError& e) {
        // Only damage leads to a rename; a locked or unreadable file stays where it is.
        if (!e.corrupt()) throw;
    }
    Opened out;
    out.setAside = AsideName(file);
    std::error_code ec;
    fs::rename(file, out.setAside, ec);
    if (ec)
        throw SqlError(SQLITE_CANTOPEN,
                       file.filename().string() + " is damaged and cannot be moved aside: " + ec.message());
    // The journal belongs to the damaged file: left in place, it would be rolled into the fresh one.
    fs::path journal = file;
    journal += "-journal";
    fs::path asideJournal = out.setAside;
    asideJournal += "-journal";
    if (fs::exists(journal, ec)) {
        fs::rename(journal, asideJournal, ec);
        if (ec) {
            const std::string what = file.filename().string() + "-journal cannot be moved aside: " + ec.message();
            throw SqlError(SQLITE_CANTOPEN, what);
        }
    }
    // setUp may thus run twice, the second time on an empty database. A failure here goes to the
    // caller.
    out.db = OpenAndSetUp(file, setUp);
    return out;
}

SqlDatabase::~SqlDatabase() {
    sqlite3_close(Db(handle_));
}

SqlStatement SqlDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed, so sql needs no terminating zero. Only the first statement in the text
    // is compiled; Execute runs several.
    int rc = sqlite3_prepare_v2(Db(handle_), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "prepare");
    return SqlStatement(*this, stmt);
}

void SqlDatabase::Execute(std::string_view sql) {
    // sqlite3_exec wants a zero-terminated string, which a view does not promise.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(Db(handle_), text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string what = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqlError(sqlite3_extended_errcode(Db(handle_)), what);
    }
}

std::int64_t SqlDatabase::changes() const {
    return sqlite3_changes64(Db(handle_));
}

void SqlDatabase::Rollback() {
    // SQLite ends the transaction itself after some errors, and a ROLLBACK would then fail. The
    // result is ignored so that destructors can call this.
    if (inTransaction()) sqlite3_exec(Db(handle_), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlDatabase::inTransaction() const {
    return sqlite3_get_autocommit(Db(handle_)) == 0;
}

void SqlDatabase::Fail(int code, std::string_view what) const {
    // sqlite3_errmsg describes the connection's latest call, so Fail must follow the failing one
    // directly.
    throw SqlError(code, std::string(what) + ": " + sqlite3_errmsg(Db(handle_)));
}

}  // namespace sortie::engine
