/*
 * Answers the back-end calls from a local SQLite store, using libsodium for random ids, digests
 * and password hashes. The constructor starts the library and opens the store; after that each
 * service call runs inside Guard, which turns an exception into an InternalError reply. Logins by
 * name or device id, and registration, end in OpenSession, which hands out a random token and
 * stores only its digest. Later calls pass that token to PlayerOf to learn whose data they work
 * on. Account creation, linking, statistics updates and currency grants each write inside a
 * SqlTransaction that takes effect at Commit.
 */
#include "engine/backend/EmbeddedBackend.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <ctime>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SqlDatabase.h"

namespace sortie::engine {

namespace {

// Runs at each opening, hence IF NOT EXISTS; a changed column here does not alter a table that
// already exists. NOCASE makes user names and e-mails equal regardless of ASCII case, both for
// UNIQUE and for the lookups below. UNIQUE still lets many rows hold NULL, so guests without a
// name or e-mail can coexist. The cascades on account_id are what DeleteAccount relies on, and
// SQLite honours them only while foreign keys are enforced on the connection.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    id TEXT PRIMARY KEY NOT NULL,
    user_name TEXT UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE COLLATE NOCASE,
    password_hash TEXT,
    custom_id_hash TEXT UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY NOT NULL,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS statistics (
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (account_id, name));
CREATE TABLE IF NOT EXISTS currencies (
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    amount INTEGER NOT NULL,
    PRIMARY KEY (account_id, code));
CREATE TABLE IF NOT EXISTS outbox (
    id INTEGER PRIMARY KEY,
    address TEXT NOT NULL,
    kind TEXT NOT NULL,
    account_id TEXT REFERENCES accounts(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
)";

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL, so the buffer has one character more than the
    // digits and drops it afterwards: 8 bytes need 17 characters and give a string of 16.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// The bytes come from libsodium's cryptographic generator, so the result can serve as a secret.
// The text is twice as long as the byte count.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size());
}

// A fast keyed-free digest for values that are already high-entropy or act as identifiers (tokens, device ids).
std::string Digest(std::string_view text) {
    // Without a key or salt the same text gives the same digest, which is what lets a token or
    // device id be found by comparing it with the stored column. Passwords go through HashPassword
    // instead.
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    return Hex(out, sizeof out);
}

// Shortens the calls below; T must be named because nothing in the arguments reveals it.
template <class T>
BackendReply<T> Fail(BackendErrorCode code, std::string report) {
    return BackendReply<T>::Fail(code, std::move(report));
}

bool ValidUserName(std::string_view name) {
    if (name.size() < 3 || name.size() > 20) return false;
    // The unsigned char parameter matters: passing a negative char to std::isalnum is undefined.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// A shape check only, not proof that the mailbox exists. The shortest text that passes has five
// characters: one, '@', one, '.', one.
bool ValidEmail(std::string_view email) {
    if (email.size() < 3 || email.size() > 100) return false;
    auto at = email.find('@');
    // Exactly one '@' is accepted, and it cannot come first.
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    std::string_view domain = email.substr(at + 1);
    auto dot = domain.find('.');
    // The dot test comes first, so back() is not reached with an empty domain.
    if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
}

bool ValidPassword(std::string_view password) {
    return password.size() >= 6 && password.size() <= 100;
}

bool ValidDisplayName(std::string_view name) {
    if (name.size() < 3 || name.size() > 25) return false;
    // Spaces and punctuation are allowed, unlike in user names; only control characters such as
    // line breaks are refused.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::iscntrl(c); });
}

// One text for both an unknown name and a wrong password, so the reply does not tell which it was.
const std::string kInvalidCredentials = "Invalid username or password.";
const std::string kBadSession = "The session has expired or is not valid; please log in again.";

// Runs a call, turning a database failure into an error reply with one log line (no argument is logged).
template <class T, class F>
BackendReply<T> Guard(const char* call, F&& body) {
    // The body's own error replies pass through unchanged; only exceptions are converted. The
    // details go to the log while the caller gets a general sentence.
    try {
        return body();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("back-end: ") + call + " failed: " + e.what());
        return Fail<T>(BackendErrorCode::InternalError, "The back-end could not complete the request.");
    }
}

}  // namespace

// libsodium's preset for logins where someone is waiting for the answer.
EmbeddedBackend::HashLimits EmbeddedBackend::HashLimits::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// The lowest cost the library accepts: hashing is quick, but each guess at a password is cheaper
// too.
EmbeddedBackend::HashLimits EmbeddedBackend::HashLimits::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

EmbeddedBackend::EmbeddedBackend(const std::filesystem::path& file, HashLimits limits) : limits_(limits) {
    // Must come before any other libsodium use. The call returns 1 when the library was already
    // started, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("back-end: the crypto library cannot start");
    // The callback creates the tables as part of opening. A non-empty setAside path reports that
    // the old file was moved away and the store begins without accounts.
    SqlDatabase::Opened opened = SqlDatabase::OpenOrSetAside(file, [](SqlDatabase& db) { db.Execute(kSchema); });
    db_ = std::move(opened.db);
    setAside_ = std::move(opened.setAside);
    if (!setAside_.empty())
        Debug::LogWarning("back-end: " + file.filename().string() + " is damaged; set aside as " +
                          setAside_.filename().string() + ", starting with a fresh store");
}

EmbeddedBackend::~EmbeddedBackend() = default;

// Both a path that cannot be resolved and a constructor that throws end in a log line and nullptr.
// A BackendClient given that null service answers its calls with ServiceUnavailable.
std::shared_ptr<EmbeddedBackend> EmbeddedBackend::Open(const DataFolder& folder, HashLimits limits) {
    DataPath path = folder.Resolve(kDefaultFile);
    try {
        if (!path) throw std::runtime_error(path.error);
        return std::make_shared<EmbeddedBackend>(path.path, limits);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("back-end: cannot open its store: ") + e.what());
        return nullptr;
    }
}

// Each call draws a new salt, so the same password gives a different string every time and can
// only be checked with crypto_pwhash_str_verify, not by comparison. Salt and cost are part of the
// string, so hashes made under other limits still verify after limits_ changes.
std::string EmbeddedBackend::HashPassword(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), limits_.operations, limits_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The library ends the text with a NUL inside the array, so it converts to a string as it
    // stands.
    return out;
}

std::string EmbeddedBackend::NewPlayerId() {
    // Eight random bytes make an id of 16 hex digits, shown in upper case. The primary key on
    // accounts backs up its uniqueness.
    std::string id = RandomHex(8);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    return id;
}

// Opens no transaction of its own, so a caller creating an account can commit the account and its
// first session together. Earlier sessions of the player stay open, which allows several devices
// at once.
BackendLoginResult EmbeddedBackend::OpenSession(const std::string& playerId, bool created) {
    BackendLoginResult result;
    result.playerId = playerId;
    // 32 random bytes, so 64 hex digits. This result is the only place the plain token appears;
    // the table gets its digest, and the token cannot be read back later.
    result.sessionToken = RandomHex(32);
    result.newlyCreated = created;
    db_->Prepare("INSERT INTO sessions (token_hash, account_id, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, Digest(result.sessionToken))
        .Bind(2, playerId)
        .Bind(3, Now())
        .Run();
    return result;
}

// Gives the account id behind a token, or an empty string when no session matches. Callers must
// test for empty before using the id; they answer it with InvalidSessionToken.
std::string EmbeddedBackend::PlayerOf(std::string_view token) {
    if (token.empty()) return {};
    SqlStatement q = db_->Prepare("SELECT account_id FROM sessions WHERE token_hash = ?1");
    q.Bind(1, Digest(token));
    return q.Step() ? q.Text(0) : std::string();
}

BackendReply<BackendLoginResult> EmbeddedBackend::LoginWithUserName(std::string_view userName,
                                                                    std::string_view password) {
    return Guard<BackendLoginResult>("login", [&]() -> BackendReply<BackendLoginResult> {
        // The password cannot be part of the query because its hash is salted, so the row is
        // fetched by name and the hash verified afterwards.
        SqlStatement q = db_->Prepare("SELECT id, password_hash FROM accounts WHERE user_name = ?1");
        q.Bind(1, userName);
        // A row without a password hash cannot be logged into by name.
        if (!q.Step() || q.IsNull(1))
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidCredentials, kInvalidCredentials);
        std::string id = q.Text(0);
        std::string hash = q.Text(1);
        // Reads the salt and cost from the stored string and returns 0 on a match.
        if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0)
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidCredentials, kInvalidCredentials);
        return OpenSession(id, false);
    });
}

BackendReply<BackendLoginResult> EmbeddedBackend::LoginWithCustomId(std::string_view customId, bool createAccount) {
    return Guard<BackendLoginResult>("custom-id login", [&]() -> BackendReply<BackendLoginResult> {
        // Checked before hashing, because Digest would accept an empty id and turn it into an
        // ordinary digest.
        if (customId.empty() || customId.size() > 100)
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidArguments, "The device id is not valid.");
        std::string digest = Digest(customId);
        SqlStatement q = db_->Prepare("SELECT id FROM accounts WHERE custom_id_hash = ?1");
        q.Bind(1, digest);
        // A known device gets a new session whatever createAccount says; the flag matters only
        // when no account is found.
        if (q.Step()) return OpenSession(q.Text(0), false);
        if (!createAccount)
            return Fail<BackendLoginResult>(BackendErrorCode::AccountNotFound, "No account uses this device id.");
        // Account and session are committed as one, so no account is left behind without the
        // session its caller was promised.
        SqlTransaction t(*db_);
        std::string id = NewPlayerId();
        db_->Prepare("INSERT INTO accounts (id, custom_id_hash, created_at) VALUES (?1, ?2, ?3)")
            .Bind(1, id)
            .Bind(2, digest)
            .Bind(3, Now())
            .Run();
        BackendLoginResult result = OpenSession(id, true);
        t.Commit();
        return result;
    });
}

BackendReply<BackendLoginResult> EmbeddedBackend::LoginWithSessionToken(std::string_view token) {
    return Guard<BackendLoginResult>("token login", [&]() -> BackendReply<BackendLoginResult> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendLoginResult>(BackendErrorCode::InvalidSessionToken, kBadSession);
        // No new session is made: the same token goes back to the caller and stays the valid one.
        // newlyCreated keeps its default, false.
        BackendLoginResult result;
        result.playerId = id;
        result.sessionToken = std::string(token);
        return result;
    });
}

BackendReply<BackendLoginResult> EmbeddedBackend::RegisterUser(std::string_view userName, std::string_view email,
                                                               std::string_view password) {
    return Guard<BackendLoginResult>("registration", [&]() -> BackendReply<BackendLoginResult> {
        // The format checks run before the transaction, so malformed input costs no database work.
        // The first failing check decides the reply.
        if (!ValidUserName(userName))
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidUserName,
                                            "User names have 3 to 20 letters, digits, '_' or '-'.");
        if (!ValidEmail(email))
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidEmail, "The e-mail address is not valid.");
        if (!ValidPassword(password))
            return Fail<BackendLoginResult>(BackendErrorCode::InvalidPassword, "Passwords have 6 to 100 characters.");
        SqlTransaction t(*db_);
        // The UNIQUE columns would refuse a duplicate as well, but only as a general failure;
        // asking first gives the caller NameTaken or EmailTaken. When both are taken, the name is
        // reported.
        SqlStatement name = db_->Prepare("SELECT 1 FROM accounts WHERE user_name = ?1");
        name.Bind(1, userName);
        if (name.Step())
            return Fail<BackendLoginResult>(BackendErrorCode::NameTaken, "The user name is already taken.");
        SqlStatement mail = db_->Prepare("SELECT 1 FROM accounts WHERE email = ?1");
        mail.Bind(1, email);
        if (mail.Step())
            return Fail<BackendLoginResult>(BackendErrorCode::EmailTaken, "The e-mail address is already in use.");
        std::string id = NewPlayerId();
        // custom_id_hash is left NULL, so this account is not tied to a device id, and
        // display_name takes its empty default.
        db_->Prepare(
               "INSERT INTO accounts (id, user_name, email, password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
            .Bind(1, id)
            .Bind(2, userName)
            .Bind(3, email)
            .Bind(4, HashPassword(password))
            .Bind(5, Now())
            .Run();
        BackendLoginResult result = OpenSession(id, true);
        t.Commit();
        return result;
    });
}

// Turns a guest into a named account in place. The id stays the same, so statistics, currencies
// and open sessions remain attached, and the device id keeps working as a login.
BackendReply<BackendEmpty> EmbeddedBackend::AddUserNamePassword(std::string_view token, std::string_view userName,
                                                                std::string_view email, std::string_view password) {
    return Guard<BackendEmpty>("account link", [&]() -> BackendReply<BackendEmpty> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendEmpty>(BackendErrorCode::InvalidSessionToken, kBadSession);
        if (!ValidUserName(userName))
            return Fail<BackendEmpty>(BackendErrorCode::InvalidUserName,
                                      "User names have 3 to 20 letters, digits, '_' or '-'.");
        if (!ValidEmail(email))
            return Fail<BackendEmpty>(BackendErrorCode::InvalidEmail, "The e-mail address is not valid.");
        if (!ValidPassword(password))
            return Fail<BackendEmpty>(BackendErrorCode::InvalidPassword, "Passwords have 6 to 100 characters.");
        SqlTransaction t(*db_);
        // The expression yields 1 or 0, so the name itself need not be read. A second link is
        // refused rather than overwriting the first credentials.
        SqlStatement self = db_->Prepare("SELECT user_name IS NOT NULL FROM accounts WHERE id = ?1");
        self.Bind(1, id);
        if (self.Step() && self.Int(0) != 0)
            return Fail<BackendEmpty>(BackendErrorCode::AlreadyLinked, "The account already has a user name.");
        SqlStatement name = db_->Prepare("SELECT 1 FROM accounts WHERE user_name = ?1");
        name.Bind(1, userName);
        if (name.Step()) return Fail<BackendEmpty>(BackendErrorCode::NameTaken, "The user name is already taken.");
        SqlStatement mail = db_->Prepare("SELECT 1 FROM accounts WHERE email = ?1");
        mail.Bind(1, email);
        if (mail.Step())
            return Fail<BackendEmpty>(BackendErrorCode::EmailTaken, "The e-mail address is already in use.");
        // The numbers tie values to placeholders, so ?1 can stand last in the SQL and still be
        // bound first.
        db_->Prepare("UPDATE accounts SET user_name = ?2, email = ?3, password_hash = ?4 WHERE id = ?1")
            .Bind(1, id)
            .Bind(2, userName)
            .Bind(3, email)
            .Bind(4, HashPassword(password))
            .Run();
        t.Commit();
        return BackendEmpty{};
    });
}

BackendReply<BackendAccountInfo> EmbeddedBackend::GetAccountInfo(std::string_view token) {
    return Guard<BackendAccountInfo>("account info", [&]() -> BackendReply<BackendAccountInfo> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendAccountInfo>(BackendErrorCode::InvalidSessionToken, kBadSession);
        SqlStatement q = db_->Prepare("SELECT user_name, email, display_name FROM accounts WHERE id = ?1");
        q.Bind(1, id);
        if (!q.Step())
            return Fail<BackendAccountInfo>(BackendErrorCode::AccountNotFound, "The account does not exist.");
        BackendAccountInfo info;
        info.playerId = id;
        // For a guest user_name and email are NULL; BackendAccountInfo::guest() depends on the
        // name arriving here as an empty string.
        info.userName = q.Text(0);
        info.email = q.Text(1);
        info.titleDisplayName = q.Text(2);
        return info;
    });
}

BackendReply<BackendEmpty> EmbeddedBackend::Logout(std::string_view token) {
    return Guard<BackendEmpty>("logout", [&]() -> BackendReply<BackendEmpty> {
        // Ends this one session; the player's others stay. A token that matches nothing deletes
        // nothing and still succeeds, so repeating a logout does no harm.
        db_->Prepare("DELETE FROM sessions WHERE token_hash = ?1").Bind(1, Digest(token)).Run();
        return BackendEmpty{};
    });
}

BackendReply<BackendEmpty> EmbeddedBackend::SendAccountRecoveryEmail(std::string_view email) {
    return Guard<BackendEmpty>("recovery mail", [&]() -> BackendReply<BackendEmpty> {
        if (!ValidEmail(email))
            return Fail<BackendEmpty>(BackendErrorCode::InvalidEmail, "The e-mail address is not valid.");
        // The stored address is read back and used for the mail, because the match ignores case
        // and the caller's spelling may differ from the registered one.
        SqlStatement q = db_->Prepare("SELECT id, email FROM accounts WHERE email = ?1");
        q.Bind(1, email);
        if (!q.Step())
            return Fail<BackendEmpty>(BackendErrorCode::AccountNotFound, "No account uses that e-mail address.");
        // Headless: the mail goes to the outbox table instead of a mail server.
        db_->Prepare("INSERT INTO outbox (address, kind, account_id, created_at) VALUES (?1, 'recovery', ?2, ?3)")
            .Bind(1, q.Text(1))
            .Bind(2, q.Text(0))
            .Bind(3, Now())
            .Run();
        return BackendEmpty{};
    });
}

BackendReply<std::string> EmbeddedBackend::UpdateDisplayName(std::string_view token, std::string_view displayName) {
    return Guard<std::string>("display name", [&]() -> BackendReply<std::string> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<std::string>(BackendErrorCode::InvalidSessionToken, kBadSession);
        if (!ValidDisplayName(displayName))
            return Fail<std::string>(BackendErrorCode::InvalidDisplayName, "Display names have 3 to 25 characters.");
        // Display names are not unique: the column has no such constraint and no lookup is made,
        // so two players may share one.
        db_->Prepare("UPDATE accounts SET display_name = ?2 WHERE id = ?1").Bind(1, id).Bind(2, displayName).Run();
        return std::string(displayName);
    });
}

BackendReply<BackendEmpty> EmbeddedBackend::DeleteAccount(std::string_view token) {
    return Guard<BackendEmpty>("account deletion", [&]() -> BackendReply<BackendEmpty> {
        // The session decides whose account goes: a player can delete only their own.
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendEmpty>(BackendErrorCode::InvalidSessionToken, kBadSession);
        // Sessions go with the account, so the token used for this call stops working, as do the
        // player's tokens on other devices.
        db_->Prepare("DELETE FROM accounts WHERE id = ?1").Bind(1, id).Run();  // the rest follows by cascade
        return BackendEmpty{};
    });
}

BackendReply<BackendStatistics> EmbeddedBackend::GetStatistics(std::string_view token) {
    return Guard<BackendStatistics>("statistics", [&]() -> BackendReply<BackendStatistics> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendStatistics>(BackendErrorCode::InvalidSessionToken, kBadSession);
        BackendStatistics out;
        SqlStatement q = db_->Prepare("SELECT name, value FROM statistics WHERE account_id = ?1 ORDER BY name");
        q.Bind(1, id);
        // The narrowing cast fits because UpdateStatistics writes these values from int. A player
        // without rows gets an empty map, not an error.
        while (q.Step())
            out[q.Text(0)] = static_cast<int>(q.Int(1));
        return out;
    });
}

BackendReply<BackendEmpty> EmbeddedBackend::UpdateStatistics(std::string_view token, const BackendStatistics& values) {
    return Guard<BackendEmpty>("statistics update", [&]() -> BackendReply<BackendEmpty> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendEmpty>(BackendErrorCode::InvalidSessionToken, kBadSession);
        // All names are checked before the first write, so one bad name in a batch leaves every
        // statistic as it was.
        for (const auto& [name, value] : values)
            if (name.empty() || name.size() > 64)
                return Fail<BackendEmpty>(BackendErrorCode::InvalidArguments,
                                          "Statistic names have 1 to 64 characters.");
        SqlTransaction t(*db_);
        // The key is account and name, so an existing statistic is replaced and a new one added.
        // An empty map writes nothing and succeeds.
        SqlStatement put =
            db_->Prepare("INSERT OR REPLACE INTO statistics (account_id, name, value) VALUES (?1, ?2, ?3)");
        for (const auto& [name, value] : values) {
            put.Bind(1, id).Bind(2, name).Bind(3, value).Run();
            // Makes the prepared statement ready to run again with the next pair.
            put.Reset();
        }
        t.Commit();
        return BackendEmpty{};
    });
}

BackendReply<BackendCurrencies> EmbeddedBackend::GetInventory(std::string_view token) {
    return Guard<BackendCurrencies>("inventory", [&]() -> BackendReply<BackendCurrencies> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<BackendCurrencies>(BackendErrorCode::InvalidSessionToken, kBadSession);
        BackendCurrencies out;
        // Each known currency starts at 0, so a player who was never granted anything still sees
        // all codes. Rows found below overwrite these zeros.
        for (const char* code : kCurrencies)
            out[code] = 0;
        SqlStatement q = db_->Prepare("SELECT code, amount FROM currencies WHERE account_id = ?1");
        q.Bind(1, id);
        while (q.Step())
            out[q.Text(0)] = static_cast<int>(q.Int(1));
        return out;
    });
}

BackendReply<int> EmbeddedBackend::AddCurrency(std::string_view token, std::string_view code, int amount) {
    return Guard<int>("currency grant", [&]() -> BackendReply<int> {
        std::string id = PlayerOf(token);
        if (id.empty()) return Fail<int>(BackendErrorCode::InvalidSessionToken, kBadSession);
        // Unknown codes are refused here because the table itself would accept any text.
        if (std::find(std::begin(kCurrencies), std::end(kCurrencies), code) == std::end(kCurrencies))
            return Fail<int>(BackendErrorCode::UnknownCurrency, "Unknown currency '" + std::string(code) + "'.");
        // This call only adds. Zero is allowed and simply returns the current balance.
        if (amount < 0) return Fail<int>(BackendErrorCode::InvalidArguments, "A grant cannot be negative.");
        SqlTransaction t(*db_);
        SqlStatement q = db_->Prepare("SELECT amount FROM currencies WHERE account_id = ?1 AND code = ?2");
        q.Bind(1, id).Bind(2, code);
        // Read and write share the transaction, so the sum is based on the balance it replaces. A
        // missing row counts as 0. The sum is held in 64 bits so that it can pass the int range
        // and be caught: 2147483000 plus 1000 is 2147484000, above INT_MAX (2147483647), so the
        // grant is refused and the stored balance stays.
        std::int64_t balance = (q.Step() ? q.Int(0) : 0) + amount;
        if (balance > INT_MAX) return Fail<int>(BackendErrorCode::CurrencyOverflow, "The balance would be too large.");
        db_->Prepare("INSERT OR REPLACE INTO currencies (account_id, code, amount) VALUES (?1, ?2, ?3)")
            .Bind(1, id)
            .Bind(2, code)
            .Bind(3, balance)
            .Run();
        t.Commit();
        return static_cast<int>(balance);
    });
}

std::vector<EmbeddedBackend::OutboxMail> EmbeddedBackend::outbox() const {
    std::vector<OutboxMail> out;
    // Ids are assigned in rising order, so sorting by them lists the mails oldest first, even when
    // several share the same second.
    SqlStatement q = db_->Prepare("SELECT address, kind, created_at FROM outbox ORDER BY id");
    while (q.Step())
        out.push_back({q.Text(0), q.Text(1), q.Int(2)});
    return out;
}

std::size_t EmbeddedBackend::accountCount() const {
    // Counts guests as well as named accounts.
    SqlStatement q = db_->Prepare("SELECT count(*) FROM accounts");
    return q.Step() ? static_cast<std::size_t>(q.Int(0)) : 0;
}

// Returns the encoded hash, not the password. An unknown name gives an empty string, and guests
// cannot be found here because they have no user name.
std::string EmbeddedBackend::StoredPasswordHash(std::string_view userName) const {
    SqlStatement q = db_->Prepare("SELECT password_hash FROM accounts WHERE user_name = ?1");
    q.Bind(1, userName);
    return q.Step() ? q.Text(0) : std::string();
}

}  // namespace sortie::engine
