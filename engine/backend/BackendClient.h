#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/BackendTypes.h"
#include "engine/core/World.h"

namespace sortie::engine {

// The game's side of the back-end. Every call returns at once; its reply (success or error callback) runs later on
// the main thread, inside a frame, when the world's systems run (or at Pump). Calls are answered in the order they
// were made, so a login followed by a call that needs it works in one frame. The client keeps the session token of
// the last login; a call that needs a login made without one fails with NotLoggedIn.
class BackendClient : public WorldSystem {
public:
    template <class T>
    using OnSuccess = std::function<void(const T&)>;
    using OnError = std::function<void(const BackendError&)>;

    explicit BackendClient(std::shared_ptr<BackendService> service = nullptr) : service_(std::move(service)) {}

    static BackendClient& Install(World& world, std::shared_ptr<BackendService> service);
    // The current world's client; one without a service (every call: ServiceUnavailable) when none is installed.
    static BackendClient& Current();

    void SetService(std::shared_ptr<BackendService> service) { service_ = std::move(service); }

    void LoginWithUserName(std::string userName, std::string password, OnSuccess<BackendLoginResult> ok,
                           OnError fail = {});
    void LoginWithCustomId(std::string customId, bool createAccount, OnSuccess<BackendLoginResult> ok,
                           OnError fail = {});
    void LoginWithSessionToken(std::string token, OnSuccess<BackendLoginResult> ok, OnError fail = {});
    void RegisterUser(std::string userName, std::string email, std::string password, OnSuccess<BackendLoginResult> ok,
                      OnError fail = {});
    void AddUserNamePassword(std::string userName, std::string email, std::string password, OnSuccess<BackendEmpty> ok,
                             OnError fail = {});
    void GetAccountInfo(OnSuccess<BackendAccountInfo> ok, OnError fail = {});
    void SendAccountRecoveryEmail(std::string email, OnSuccess<BackendEmpty> ok, OnError fail = {});
    void UpdateDisplayName(std::string displayName, OnSuccess<std::string> ok, OnError fail = {});
    void DeleteAccount(OnSuccess<BackendEmpty> ok, OnError fail = {});  // forgets the login on success
    void GetStatistics(OnSuccess<BackendStatistics> ok, OnError fail = {});
    void UpdateStatistics(BackendStatistics values, OnSuccess<BackendEmpty> ok, OnError fail = {});
    void GetInventory(OnSuccess<BackendCurrencies> ok, OnError fail = {});
    void AddCurrency(std::string code, int amount, OnSuccess<int> ok, OnError fail = {});
    // Forgets the login at once and ends the session on the back-end.
    void Logout();

    bool loggedIn() const { return !token_.empty(); }
    const std::string& playerId() const { return playerId_; }
    const std::string& sessionToken() const { return token_; }
    std::size_t pendingCalls() const { return queue_.size(); }

    // Answers the calls made so far; calls made by the replies wait for the next pump.
    void Pump();
    void BeforeLateUpdate(float) override { Pump(); }

private:
    template <class T>
    void Queue(std::function<BackendReply<T>(BackendService&)> call, OnSuccess<T> ok, OnError fail, bool needsLogin);
    template <class T>
    void Deliver(const BackendReply<T>& reply, const OnSuccess<T>& ok, const OnError& fail);
    void Login(std::function<BackendReply<BackendLoginResult>(BackendService&)> call, OnSuccess<BackendLoginResult> ok,
               OnError fail);

    std::shared_ptr<BackendService> service_;
    std::deque<std::function<void()>> queue_;
    std::string token_;
    std::string playerId_;
};

}  // namespace sortie::engine
