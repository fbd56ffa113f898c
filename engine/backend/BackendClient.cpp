/*
 * Turns back-end calls into queued closures and answers them later, from Pump. A typical call
 * wraps its service method in a lambda and hands it to Queue, or to Login when success yields a
 * session. When the closure runs it checks the service, then the login, makes the call and passes
 * the reply to Deliver, which picks the callback. The closures share service_ and token_ and read
 * them at that moment, so the order in the queue decides what a call sees.
 */
#include "engine/backend/BackendClient.h"

#include <exception>

#include "engine/core/Debug.h"

namespace sortie::engine {

// The switch has no default label, which lets a compiler warn when a new enumerator lacks a case.
// A number outside the enum, such as one cast from an int, falls out of the switch and gives
// "Unknown". The strings are literals and need no freeing.
const char* BackendErrorName(BackendErrorCode code) {
    switch (code) {
        case BackendErrorCode::None:
            return "None";
        case BackendErrorCode::InvalidArguments:
            return "InvalidArguments";
        case BackendErrorCode::AccountNotFound:
            return "AccountNotFound";
        case BackendErrorCode::InvalidEmail:
            return "InvalidEmail";
        case BackendErrorCode::EmailTaken:
            return "EmailTaken";
        case BackendErrorCode::InvalidUserName:
            return "InvalidUserName";
        case BackendErrorCode::InvalidPassword:
            return "InvalidPassword";
        case BackendErrorCode::NameTaken:
            return "NameTaken";
        case BackendErrorCode::InvalidDisplayName:
            return "InvalidDisplayName";
        case BackendErrorCode::InvalidCredentials:
            return "InvalidCredentials";
        case BackendErrorCode::NotLoggedIn:
            return "NotLoggedIn";
        case BackendErrorCode::InvalidSessionToken:
            return "InvalidSessionToken";
        case BackendErrorCode::AlreadyLinked:
            return "AlreadyLinked";
        case BackendErrorCode::UnknownCurrency:
            return "UnknownCurrency";
        case BackendErrorCode::CurrencyOverflow:
            return "CurrencyOverflow";
        case BackendErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case BackendErrorCode::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

// A client the world already has is kept and only its service is swapped, so references to it, its
// login and its queue survive. Calls still waiting go to the new service, because they look up
// service_ when they run.
BackendClient& BackendClient::Install(World& world, std::shared_ptr<BackendService> service) {
    if (BackendClient* existing = world.GetSystem<BackendClient>()) {
        existing->SetService(std::move(service));
        return *existing;
    }
    return world.AddSystem<BackendClient>(std::move(service));
}

// Must be called while a world is current. A client added here has a null service; a later Install
// on the same world finds this object and gives it one.
BackendClient& BackendClient::Current() {
    World* world = World::Current();
    if (BackendClient* client = world->GetSystem<BackendClient>()) return *client;
    return world->AddSystem<BackendClient>();
}

template <class T>
void BackendClient::Deliver(const BackendReply<T>& reply, const OnSuccess<T>& ok, const OnError& fail) {
    // A reply handler that throws must not stop the other replies of the frame.
    try {
        // Either callback may be empty; the reply is then dropped without a log line.
        if (reply.ok()) {
            if (ok) ok(reply.value());
        } else if (fail) {
            fail(reply.error());
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("back-end: a reply handler failed: ") + e.what());
    }
}

template <class T>
void BackendClient::Queue(std::function<BackendReply<T>(BackendService&)> call, OnSuccess<T> ok, OnError fail,
                          bool needsLogin) {
    // Service and login are checked when the closure runs, not when it is queued. With
    // LoginWithCustomId and GetInventory made back to back, token_ is still empty as the second is
    // queued, but the first has filled it by the time the second is tested. The arguments are
    // moved in because the caller's frame is gone by then.
    queue_.push_back([this, call = std::move(call), ok = std::move(ok), fail = std::move(fail), needsLogin] {
        if (!service_ || !service_->available()) {
            Deliver<T>(
                BackendReply<T>::Fail(BackendErrorCode::ServiceUnavailable, "The back-end service is unavailable."), ok,
                fail);
            return;
        }
        if (needsLogin && token_.empty()) {
            Deliver<T>(BackendReply<T>::Fail(BackendErrorCode::NotLoggedIn, "You are not logged in."), ok, fail);
            return;
        }
        Deliver<T>(call(*service_), ok, fail);
    });
}

void BackendClient::Login(std::function<BackendReply<BackendLoginResult>(BackendService&)> call,
                          OnSuccess<BackendLoginResult> ok, OnError fail) {
    // The token and player id are stored inside the call, before Deliver runs, so a success
    // handler already finds loggedIn() true. A failed login leaves the previous token and player
    // untouched.
    Queue<BackendLoginResult>(
        [this, call = std::move(call)](BackendService& s) {
            auto reply = call(s);
            if (reply.ok()) {
                token_ = reply.value().sessionToken;
                playerId_ = reply.value().playerId;
            }
            return reply;
        },
        std::move(ok), std::move(fail), false);
}

void BackendClient::LoginWithUserName(std::string userName, std::string password, OnSuccess<BackendLoginResult> ok,
                                      OnError fail) {
    Login([userName = std::move(userName),
           password = std::move(password)](BackendService& s) { return s.LoginWithUserName(userName, password); },
          std::move(ok), std::move(fail));
}

void BackendClient::LoginWithCustomId(std::string customId, bool createAccount, OnSuccess<BackendLoginResult> ok,
                                      OnError fail) {
    Login([customId = std::move(customId),
           createAccount](BackendService& s) { return s.LoginWithCustomId(customId, createAccount); },
          std::move(ok), std::move(fail));
}

void BackendClient::LoginWithSessionToken(std::string token, OnSuccess<BackendLoginResult> ok, OnError fail) {
    Login([token = std::move(token)](BackendService& s) { return s.LoginWithSessionToken(token); }, std::move(ok),
          std::move(fail));
}

void BackendClient::RegisterUser(std::string userName, std::string email, std::string password,
                                 OnSuccess<BackendLoginResult> ok, OnError fail) {
    // Registration goes through Login because its reply carries an open session, just like a
    // login's.
    Login([userName = std::move(userName), email = std::move(email),
           password = std::move(password)](BackendService& s) { return s.RegisterUser(userName, email, password); },
          std::move(ok), std::move(fail));
}

void BackendClient::AddUserNamePassword(std::string userName, std::string email, std::string password,
                                        OnSuccess<BackendEmpty> ok, OnError fail) {
    // Plain Queue is enough: linking keeps the player id and the session. The lambda captures this
    // rather than a copy of token_, so it sends the token valid when it runs.
    Queue<BackendEmpty>(
        [this, userName = std::move(userName), email = std::move(email), password = std::move(password)](
            BackendService& s) { return s.AddUserNamePassword(token_, userName, email, password); },
        std::move(ok), std::move(fail), true);
}

void BackendClient::GetAccountInfo(OnSuccess<BackendAccountInfo> ok, OnError fail) {
    Queue<BackendAccountInfo>([this](BackendService& s) { return s.GetAccountInfo(token_); }, std::move(ok),
                              std::move(fail), true);
}

void BackendClient::SendAccountRecoveryEmail(std::string email, OnSuccess<BackendEmpty> ok, OnError fail) {
    // No login is asked for, since a player who lost the password cannot have one.
    Queue<BackendEmpty>([email = std::move(email)](BackendService& s) { return s.SendAccountRecoveryEmail(email); },
                        std::move(ok), std::move(fail), false);
}

void BackendClient::UpdateDisplayName(std::string displayName, OnSuccess<std::string> ok, OnError fail) {
    Queue<std::string>([this, displayName = std::move(displayName)](
                           BackendService& s) { return s.UpdateDisplayName(token_, displayName); },
                       std::move(ok), std::move(fail), true);
}

void BackendClient::DeleteAccount(OnSuccess<BackendEmpty> ok, OnError fail) {
    Queue<BackendEmpty>(
        [this](BackendService& s) {
            auto reply = s.DeleteAccount(token_);
            // The login is forgotten only on success and before the callback. Calls queued behind
            // this one that need a login then get NotLoggedIn.
            if (reply.ok()) {
                token_.clear();
                playerId_.clear();
            }
            return reply;
        },
        std::move(ok), std::move(fail), true);
}

void BackendClient::GetStatistics(OnSuccess<BackendStatistics> ok, OnError fail) {
    Queue<BackendStatistics>([this](BackendService& s) { return s.GetStatistics(token_); }, std::move(ok),
                             std::move(fail), true);
}

void BackendClient::UpdateStatistics(BackendStatistics values, OnSuccess<BackendEmpty> ok, OnError fail) {
    Queue<BackendEmpty>(
        [this, values = std::move(values)](BackendService& s) { return s.UpdateStatistics(token_, values); },
        std::move(ok), std::move(fail), true);
}

void BackendClient::GetInventory(OnSuccess<BackendCurrencies> ok, OnError fail) {
    Queue<BackendCurrencies>([this](BackendService& s) { return s.GetInventory(token_); }, std::move(ok),
                             std::move(fail), true);
}

void BackendClient::AddCurrency(std::string code, int amount, OnSuccess<int> ok, OnError fail) {
    Queue<int>(
        [this, code = std::move(code), amount](BackendService& s) { return s.AddCurrency(token_, code, amount); },
        std::move(ok), std::move(fail), true);
}

void BackendClient::Logout() {
    std::string token = std::move(token_);
    // A moved-from string has unspecified content, so it is cleared explicitly; loggedIn() depends
    // on it being empty.
    token_.clear();
    playerId_.clear();
    if (token.empty()) return;
    // The closure carries its own copy of the token, because token_ is already empty when it runs.
    // The service's reply is ignored.
    queue_.push_back([this, token = std::move(token)] {
        if (service_ && service_->available()) service_->Logout(token);
    });
}

void BackendClient::Pump() {
    // The count is fixed up front so that calls queued by replies wait: with two calls queued and
    // the first reply adding a third, two run and one stays. The empty() test covers a handler
    // that calls Pump itself and drains the queue.
    std::size_t count = queue_.size();
    for (std::size_t i = 0; i < count && !queue_.empty(); ++i) {
        auto call = std::move(queue_.front());
        // The entry leaves the queue before it runs, so a nested Pump cannot run it again.
        queue_.pop_front();
        call();
    }
}

}  // namespace sortie::engine
