#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/BackendTypes.h"

namespace sortie::engine {

class DataFolder;
class SqlDatabase;

// The back-end run inside the program, on a database file in the data folder. Passwords are kept only as Argon2id
// hashes; session tokens (and device ids, which act as a guest's password) only as hashes of themselves, so the
// file alone lets nobody log in.
class EmbeddedBackend : public BackendService {
public:
    // Cost of a password hash. The interactive limits suit a login; tests may use the minimum.
    struct HashLimits {
        std::uint64_t operations;
        std::size_t memoryBytes;
        static HashLimits Interactive();
        static HashLimits Minimum();
    };

    static constexpr const char* kDefaultFile = "Backend.sqlite";
    static constexpr const char* kCurrencies[] = {"GC", "BC", "SC"};

    // Throws SqlError when the file cannot be opened. A damaged file is moved aside (one warning line) and a fresh
    // store is used, so the damaged one is kept as it was for inspection rather than emptied.
    explicit EmbeddedBackend(const std::filesystem::path& file, HashLimits limits = HashLimits::Interactive());
    ~EmbeddedBackend() override;
    // The back-end on its file in the data folder; nullptr, with an error line, when it cannot be opened (the
    // client then answers every call with ServiceUnavailable).
    static std::shared_ptr<EmbeddedBackend> Open(const DataFolder& folder,
                                                 HashLimits limits = HashLimits::Interactive());

    // A back-end that is switched off answers ServiceUnavailable (through the client).
    void SetAvailable(bool available) { available_ = available; }
    bool available() const override { return available_; }

    // A recovery mail recorded instead of sent.
    struct OutboxMail {
        std::string address;
        std::string kind;
        std::int64_t createdAt;  // s since the epoch
    };
    std::vector<OutboxMail> outbox() const;
    std::size_t accountCount() const;
    // Where a damaged file was moved, when that happened on opening.
    const std::filesystem::path& setAside() const { return setAside_; }
    // The stored password hash of a user name (tests check it is not the password); empty when none.
    std::string StoredPasswordHash(std::string_view userName) const;

    BackendReply<BackendLoginResult> LoginWithUserName(std::string_view userName, std::string_view password) override;
    BackendReply<BackendLoginResult> LoginWithCustomId(std::string_view customId, bool createAccount) override;
    BackendReply<BackendLoginResult> LoginWithSessionToken(std::string_view token) override;
    BackendReply<BackendLoginResult> RegisterUser(std::string_view userName, std::string_view email,
                                                  std::string_view password) override;
    BackendReply<BackendEmpty> AddUserNamePassword(std::string_view token, std::string_view userName,
                                                   std::string_view email, std::string_view password) override;
    BackendReply<BackendAccountInfo> GetAccountInfo(std::string_view token) override;
    BackendReply<BackendEmpty> Logout(std::string_view token) override;
    BackendReply<BackendEmpty> SendAccountRecoveryEmail(std::string_view email) override;
    BackendReply<std::string> UpdateDisplayName(std::string_view token, std::string_view displayName) override;
    BackendReply<BackendEmpty> DeleteAccount(std::string_view token) override;
    BackendReply<BackendStatistics> GetStatistics(std::string_view token) override;
    BackendReply<BackendEmpty> UpdateStatistics(std::string_view token, const BackendStatistics& values) override;
    BackendReply<BackendCurrencies> GetInventory(std::string_view token) override;
    BackendReply<int> AddCurrency(std::string_view token, std::string_view code, int amount) override;

private:
    std::string PlayerOf(std::string_view token);  // empty when the token is unknown
    BackendLoginResult OpenSession(const std::string& playerId, bool created);
    std::string NewPlayerId();
    std::string HashPassword(std::string_view password) const;

    std::unique_ptr<SqlDatabase> db_;
    std::filesystem::path setAside_;
    HashLimits limits_;
    bool available_ = true;
};

}  // namespace sortie::engine
