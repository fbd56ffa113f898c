#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sortie::engine {

// Error codes of the game back-end. The number is what a player may quote; the name is shown with the report.
enum class BackendErrorCode {
    None = 0,
    InvalidArguments = 1000,
    AccountNotFound = 1001,
    InvalidEmail = 1005,
    EmailTaken = 1006,
    InvalidUserName = 1007,
    InvalidPassword = 1008,
    NameTaken = 1009,
    InvalidDisplayName = 1010,
    InvalidCredentials = 1042,
    NotLoggedIn = 1074,
    InvalidSessionToken = 1075,
    AlreadyLinked = 1080,
    UnknownCurrency = 1090,
    CurrencyOverflow = 1091,
    ServiceUnavailable = 1123,
    InternalError = 1500,
};

const char* BackendErrorName(BackendErrorCode code);

struct BackendError {
    BackendErrorCode code = BackendErrorCode::None;
    std::string report;  // a sentence the caller can show
    const char* name() const { return BackendErrorName(code); }
};

struct BackendLoginResult {
    std::string playerId;
    std::string sessionToken;  // keep it instead of the password; never log it
    bool newlyCreated = false;
};

struct BackendAccountInfo {
    std::string playerId;
    std::string userName;  // empty for a guest (device-id) account
    std::string email;
    std::string titleDisplayName;
    bool guest() const { return userName.empty(); }
};

using BackendStatistics = std::map<std::string, int, std::less<>>;
using BackendCurrencies = std::map<std::string, int, std::less<>>;  // "GC", "BC", "SC"

struct BackendEmpty {};

// A reply: a value, or an error.
template <class T>
class BackendReply {
public:
    BackendReply(T value) : value_(std::move(value)) {}
    BackendReply(BackendError error) : error_(std::move(error)) {}
    static BackendReply Fail(BackendErrorCode code, std::string report) {
        return BackendReply(BackendError{code, std::move(report)});
    }

    bool ok() const { return value_.has_value(); }
    const T& value() const { return *value_; }
    const BackendError& error() const { return error_; }

private:
    std::optional<T> value_;
    BackendError error_;
};

// What a back-end does with each call; the client talks to one. A session token stands for the logged-in player.
class BackendService {
public:
    virtual ~BackendService() = default;

    virtual bool available() const { return true; }

    virtual BackendReply<BackendLoginResult> LoginWithUserName(std::string_view userName,
                                                               std::string_view password) = 0;
    // Creates the (guest) account when the id is new and createAccount is set.
    virtual BackendReply<BackendLoginResult> LoginWithCustomId(std::string_view customId, bool createAccount) = 0;
    virtual BackendReply<BackendLoginResult> LoginWithSessionToken(std::string_view token) = 0;
    virtual BackendReply<BackendLoginResult> RegisterUser(std::string_view userName, std::string_view email,
                                                          std::string_view password) = 0;
    // Gives the logged-in guest account a user name, an e-mail and a password.
    virtual BackendReply<BackendEmpty> AddUserNamePassword(std::string_view token, std::string_view userName,
                                                           std::string_view email, std::string_view password) = 0;
    virtual BackendReply<BackendAccountInfo> GetAccountInfo(std::string_view token) = 0;
    virtual BackendReply<BackendEmpty> Logout(std::string_view token) = 0;
    virtual BackendReply<BackendEmpty> SendAccountRecoveryEmail(std::string_view email) = 0;
    virtual BackendReply<std::string> UpdateDisplayName(std::string_view token, std::string_view displayName) = 0;
    // Deletes the logged-in player's own account and all its data.
    virtual BackendReply<BackendEmpty> DeleteAccount(std::string_view token) = 0;
    virtual BackendReply<BackendStatistics> GetStatistics(std::string_view token) = 0;
    // Replaces the named statistics; others stay.
    virtual BackendReply<BackendEmpty> UpdateStatistics(std::string_view token, const BackendStatistics& values) = 0;
    virtual BackendReply<BackendCurrencies> GetInventory(std::string_view token) = 0;
    // The new balance.
    virtual BackendReply<int> AddCurrency(std::string_view token, std::string_view code, int amount) = 0;
};

}  // namespace sortie::engine
