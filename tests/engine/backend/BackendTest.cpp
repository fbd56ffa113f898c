/*
 * Drives account calls through a BackendClient whose service is an in-process EmbeddedBackend
 * writing to a file in a temporary folder. Calls take a success and a failure callback, and a
 * reply arrives when the client's world is stepped, so the helper that wraps a call also steps one
 * frame. Login state lives in the client and carries over from one call to the next within a test,
 * while accounts, statistics, balances and mails live in the back-end. Tests therefore log out,
 * swap the service or install a second client to tell those two kinds of state apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/backend/BackendClient.h"
#include "engine/backend/EmbeddedBackend.h"
#include "engine/data/DataFolder.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

namespace fs = std::filesystem;

// A client on an embedded back-end in a fresh folder, with cheap password hashes so the suite stays fast.
class BackendTest : public test::EngineTest {
protected:
    // The process id keeps test programs running side by side apart, and the test name does the
    // same for tests within one program, so no two of them open the same store file.
    BackendTest()
        : root_(fs::temp_directory_path() / ("sortie-backend-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(root_);
        backend_ = std::make_shared<EmbeddedBackend>(root_ / EmbeddedBackend::kDefaultFile,
                                                     EmbeddedBackend::HashLimits::Minimum());
        // Install hands back a reference, and the fixture keeps its address without owning the
        // client. The back-end is shared, because tests also question it directly and may install
        // it in a second world.
        client_ = &BackendClient::Install(world, backend_);
    }
    ~BackendTest() override {
        // With an error code remove_all reports failure instead of throwing. An exception leaving
        // a destructor would end the whole test program, where a leftover temporary folder does
        // little harm.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Runs the call's reply through a frame and returns what came back.
    template <class T, class Call>
    BackendReply<T> Ask(Call call) {
        // Empty means that neither callback has run yet, which a failed reply could not express.
        // Both callbacks fill the same slot, so the caller gets one object to ask for ok(),
        // value() or error().
        std::optional<BackendReply<T>> reply;
        call([&](const T& v) { reply.emplace(v); }, [&](const BackendError& e) { reply.emplace(e); });
        // EXPECT rather than ASSERT, here and below: a fatal assertion returns without a value,
        // which does not compile in a function that returns a reply.
        EXPECT_FALSE(reply) << "a reply must not arrive inside the call";
        Step();
        EXPECT_TRUE(reply) << "no reply within a frame";
        // A missing reply becomes a failed one, so tests that go straight to error() still have
        // something to read. Its code, None, matches none of the codes the tests expect.
        return reply ? *reply : BackendReply<T>::Fail(BackendErrorCode::None, "no reply");
    }

    // A successful registration also logs the new account in, so tests go on to account calls
    // without a separate Login.
    BackendReply<BackendLoginResult> Register(const std::string& name, const std::string& email,
                                              const std::string& password) {
        // The parameters are auto because Ask passes lambdas, whose types have no name to write
        // here. Capturing by reference is fine, since Ask runs the call before it returns.
        return Ask<BackendLoginResult>(
            [&](auto ok, auto fail) { client_->RegisterUser(name, email, password, ok, fail); });
    }
    BackendReply<BackendLoginResult> Login(const std::string& name, const std::string& password) {
        return Ask<BackendLoginResult>(
            [&](auto ok, auto fail) { client_->LoginWithUserName(name, password, ok, fail); });
    }
    BackendReply<BackendAccountInfo> Info() {
        return Ask<BackendAccountInfo>([&](auto ok, auto fail) { client_->GetAccountInfo(ok, fail); });
    }

    fs::path root_;
    // Asked directly for what the client calls do not tell: the account count, the stored hash,
    // the outbox and the availability switch.
    std::shared_ptr<EmbeddedBackend> backend_;
    BackendClient* client_;
};

TEST_F(BackendTest, RegisterThenLoginAndAWrongPasswordIsRefused) {
    auto registered = Register("maverick", "pete@navy.example", "topgun86");
    // The streamed report is evaluated only if the assertion fails, so error() is not touched on a
    // successful reply.
    ASSERT_TRUE(registered.ok()) << registered.error().report;
    EXPECT_TRUE(registered.value().newlyCreated);
    EXPECT_TRUE(client_->loggedIn());
    client_->Logout();
    EXPECT_FALSE(client_->loggedIn());

    auto wrong = Login("maverick", "topgun87");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().code, BackendErrorCode::InvalidCredentials);
    EXPECT_FALSE(wrong.error().report.empty());
    EXPECT_STREQ(wrong.error().name(), "InvalidCredentials");
    EXPECT_FALSE(client_->loggedIn());

    // A name that was never registered gives the same code as a wrong password, so the code does
    // not tell a caller which names exist.
    auto unknown = Login("goose", "topgun86");
    EXPECT_EQ(unknown.error().code, BackendErrorCode::InvalidCredentials);

    auto good = Login("Maverick", "topgun86");  // user names ignore case
    ASSERT_TRUE(good.ok()) << good.error().report;
    // The player id belongs to the account and stays the same from login to login, while the
    // session token is new each time.
    EXPECT_EQ(good.value().playerId, registered.value().playerId);
    EXPECT_NE(good.value().sessionToken, registered.value().sessionToken);
    EXPECT_TRUE(client_->loggedIn());
}

TEST_F(BackendTest, RegistrationErrorsCarryACodeAndAReport) {
    ASSERT_TRUE(Register("iceman", "tom@navy.example", "slider99").ok());
    struct Case {
        std::string name, email, password;
        BackendErrorCode code;
    };
    // Expected codes for one bad input at a time; the other fields are acceptable, so the code can
    // come from one cause. The first two rows differ from the existing account in letter case
    // alone, which shows that names and addresses are compared without regard to case.
    const Case cases[] = {
        {"ICEMAN", "other@navy.example", "slider99", BackendErrorCode::NameTaken},
        {"viper", "TOM@navy.example", "slider99", BackendErrorCode::EmailTaken},
        {"viper", "no-at-sign", "slider99", BackendErrorCode::InvalidEmail},
        {"viper", "a@b", "slider99", BackendErrorCode::InvalidEmail},
        {"vi", "viper@navy.example", "slider99", BackendErrorCode::InvalidUserName},
        {"vi per", "viper@navy.example", "slider99", BackendErrorCode::InvalidUserName},
        {"viper", "viper@navy.example", "short", BackendErrorCode::InvalidPassword},
    };
    for (const Case& c : cases) {
        auto reply = Register(c.name, c.email, c.password);
        ASSERT_FALSE(reply.ok()) << c.name << " " << c.email;
        EXPECT_EQ(reply.error().code, c.code) << c.name << " " << c.email << ": " << reply.error().report;
        EXPECT_FALSE(reply.error().report.empty());
    }
    // The one account is the one registered at the top: a refused registration must leave nothing
    // behind, not even a half-made entry.
    EXPECT_EQ(backend_->accountCount(), 1u);
}

TEST_F(BackendTest, TheStoredHashIsArgon2idAndNeitherPasswordNorTokenIsLoggedOrStored) {
    auto registered = Register("jester", "jester@navy.example", "s3cretPass");
    ASSERT_TRUE(registered.ok());
    std::string hash = backend_->StoredPasswordHash("jester");
    // Searching backwards from position 0 can match at the very start only, so this is a
    // starts-with test. The prefix names the hash algorithm in the encoded hash.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("s3cretPass"), std::string::npos);

    client_->Logout();
    ASSERT_FALSE(Login("jester", "wrongPass1").ok());
    ASSERT_TRUE(Login("jester", "s3cretPass").ok());
    const std::string token = client_->sessionToken();
    // Fatal, because the searches below mean nothing with an empty token: an empty string is found
    // at position 0 of any text.
    ASSERT_GE(token.size(), 32u);
    // The captured lines span a registration, a refused login and a good one, so the failure path
    // is checked for leaks as well.
    for (const LogRecord& line : log.lines()) {
        EXPECT_EQ(line.text.find("s3cretPass"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
    std::ifstream file(root_ / EmbeddedBackend::kDefaultFile, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function named bytes instead of reading the file.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("s3cretPass"), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
}

TEST_F(BackendTest, ASessionTokenLogsInInsteadOfAPasswordUntilLogout) {
    ASSERT_TRUE(Register("hollywood", "hw@navy.example", "wolfman1").ok());
    const std::string token = client_->sessionToken();
    const std::string player = client_->playerId();

    World other;  // another run of the program that kept the token
    BackendClient& second = BackendClient::Install(other, backend_);
    // Ask steps the fixture's world, which would not deliver replies to a client in another one.
    // The second client's callbacks are therefore written out and its own world is stepped by
    // hand.
    std::optional<BackendReply<BackendLoginResult>> reply;
    second.LoginWithSessionToken(
        token, [&](const auto& r) { reply.emplace(r); }, [&](const auto& e) { reply.emplace(e); });
    other.Step(1.0f / 60.0f);
    ASSERT_TRUE(reply && reply->ok());
    EXPECT_EQ(reply->value().playerId, player);
    EXPECT_TRUE(second.loggedIn());

    client_->Logout();  // ends the session on the back-end too
    Step();
    // Clears the earlier success; otherwise the check below would pass on the old reply even if no
    // new one came.
    reply.reset();
    second.LoginWithSessionToken(
        token, [&](const auto& r) { reply.emplace(r); }, [&](const auto& e) { reply.emplace(e); });
    other.Step(1.0f / 60.0f);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error().code, BackendErrorCode::InvalidSessionToken);
}

// The flag after the device id says whether a missing account may be created. With true the first
// login makes one and the second finds it; with false an unknown id gives AccountNotFound and the
// account count stays at 1.
TEST_F(BackendTest, GuestByDeviceIdThenLinkedToANameKeepsTheSameAccount) {
    auto guest =
        Ask<BackendLoginResult>([&](auto ok, auto fail) { client_->LoginWithCustomId("device-4242", true, ok, fail); });
    ASSERT_TRUE(guest.ok());
    EXPECT_TRUE(guest.value().newlyCreated);
    auto info = Info();
    ASSERT_TRUE(info.ok());
    EXPECT_TRUE(info.value().guest());

    auto again =
        Ask<BackendLoginResult>([&](auto ok, auto fail) { client_->LoginWithCustomId("device-4242", true, ok, fail); });
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value().newlyCreated);
    EXPECT_EQ(again.value().playerId, guest.value().playerId);

    auto missing = Ask<BackendLoginResult>(
        [&](auto ok, auto fail) { client_->LoginWithCustomId("device-0000", false, ok, fail); });
    EXPECT_EQ(missing.error().code, BackendErrorCode::AccountNotFound);
    EXPECT_EQ(backend_->accountCount(), 1u);

    // Logs the guest in again after the failed login, so that linking starts from a known session
    // whatever a failed login does to the old one.
    ASSERT_TRUE(Ask<BackendLoginResult>([&](auto ok, auto fail) {
                    client_->LoginWithCustomId("device-4242", true, ok, fail);
                }).ok());
    auto linked = Ask<BackendEmpty>([&](auto ok, auto fail) {
        client_->AddUserNamePassword("merlin", "merlin@navy.example", "backseat", ok, fail);
    });
    ASSERT_TRUE(linked.ok()) << linked.error().report;
    // Name and address are both new, so the refusal can come from the account already having a
    // name and not from NameTaken or EmailTaken.
    auto relink = Ask<BackendEmpty>(
        [&](auto ok, auto fail) { client_->AddUserNamePassword("merlin2", "m2@navy.example", "backseat", ok, fail); });
    EXPECT_EQ(relink.error().code, BackendErrorCode::AlreadyLinked);

    client_->Logout();
    auto byName = Login("merlin", "backseat");
    ASSERT_TRUE(byName.ok());
    // The same player id by name as by device shows that linking extended the guest account
    // instead of making a second one.
    EXPECT_EQ(byName.value().playerId, guest.value().playerId);
    info = Info();
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().userName, "merlin");
    EXPECT_EQ(info.value().email, "merlin@navy.example");
    EXPECT_FALSE(info.value().guest());
}

TEST_F(BackendTest, DisplayNameIsSetAndReadBack) {
    ASSERT_TRUE(Register("sundown", "sd@navy.example", "password1").ok());
    EXPECT_EQ(Info().value().titleDisplayName, "");
    // The success value is the name as stored, which lets a caller show it without asking for the
    // account info again.
    auto set = Ask<std::string>([&](auto ok, auto fail) { client_->UpdateDisplayName("Sundown", ok, fail); });
    ASSERT_TRUE(set.ok());
    EXPECT_EQ(set.value(), "Sundown");
    EXPECT_EQ(Info().value().titleDisplayName, "Sundown");
    auto bad = Ask<std::string>([&](auto ok, auto fail) { client_->UpdateDisplayName("X", ok, fail); });
    EXPECT_EQ(bad.error().code, BackendErrorCode::InvalidDisplayName);
}

// An update merges by name: after 3, 1 and 1200 are stored, sending US_Kills 5 alone must leave
// US_Deaths at 1 and Score at 1200.
TEST_F(BackendTest, StatisticsRoundTripReplacingOnlyTheNamedValues) {
    ASSERT_TRUE(Register("cougar", "cg@navy.example", "password1").ok());
    auto none = Ask<BackendStatistics>([&](auto ok, auto fail) { client_->GetStatistics(ok, fail); });
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
    ASSERT_TRUE(Ask<BackendEmpty>([&](auto ok, auto fail) {
                    client_->UpdateStatistics({{"US_Kills", 3}, {"US_Deaths", 1}, {"Score", 1200}}, ok, fail);
                }).ok());
    ASSERT_TRUE(Ask<BackendEmpty>([&](auto ok, auto fail) {
                    client_->UpdateStatistics({{"US_Kills", 5}}, ok, fail);
                }).ok());
    auto stats = Ask<BackendStatistics>([&](auto ok, auto fail) { client_->GetStatistics(ok, fail); });
    ASSERT_TRUE(stats.ok());
    // The parentheses around the expected value keep the macro from splitting it at the commas
    // inside the braces. Comparing whole containers also catches an entry too many.
    EXPECT_EQ(stats.value(), (BackendStatistics{{"Score", 1200}, {"US_Deaths", 1}, {"US_Kills", 5}}));
}

TEST_F(BackendTest, CurrenciesStartAtZeroAndGrantsAddUp) {
    ASSERT_TRUE(Register("stinger", "st@navy.example", "password1").ok());
    auto start = Ask<BackendCurrencies>([&](auto ok, auto fail) { client_->GetInventory(ok, fail); });
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(start.value(), (BackendCurrencies{{"BC", 0}, {"GC", 0}, {"SC", 0}}));

    auto first = Ask<int>([&](auto ok, auto fail) { client_->AddCurrency("SC", 15450, ok, fail); });
    ASSERT_TRUE(first.ok());
    // The reply carries the new balance, not the amount granted: the next grant of 50 answers
    // 15500.
    EXPECT_EQ(first.value(), 15450);
    EXPECT_EQ(Ask<int>([&](auto ok, auto fail) { client_->AddCurrency("SC", 50, ok, fail); }).value(), 15500);
    EXPECT_EQ(Ask<int>([&](auto ok, auto fail) { client_->AddCurrency("GC", 7, ok, fail); }).value(), 7);
    auto inventory = Ask<BackendCurrencies>([&](auto ok, auto fail) { client_->GetInventory(ok, fail); });
    EXPECT_EQ(inventory.value(), (BackendCurrencies{{"BC", 0}, {"GC", 7}, {"SC", 15500}}));

    struct Case {
        const char* code;
        int amount;
        BackendErrorCode error;
    };
    // The last row passes on its own as an int, but added to the balance of 15500 it goes beyond
    // 2147483647, so the sum has to be checked before it is stored.
    for (const Case& c :
         {Case{"XX", 1, BackendErrorCode::UnknownCurrency}, Case{"SC", -1, BackendErrorCode::InvalidArguments},
          Case{"SC", 2147483647, BackendErrorCode::CurrencyOverflow}}) {
        auto reply = Ask<int>([&](auto ok, auto fail) { client_->AddCurrency(c.code, c.amount, ok, fail); });
        EXPECT_EQ(reply.error().code, c.error) << c.code << " " << c.amount;
    }
    EXPECT_EQ(Ask<BackendCurrencies>([&](auto ok, auto fail) { client_->GetInventory(ok, fail); }).value().at("SC"),
              15500);
}

// The first account, with its 10 GC, is a bystander: it must still log in and keep its balance
// after the second one is deleted.
TEST_F(BackendTest, DeleteRemovesTheCallersAccountAndOnlyIt) {
    ASSERT_TRUE(Register("goose", "goose@navy.example", "password1").ok());
    ASSERT_TRUE(Ask<int>([&](auto ok, auto fail) { client_->AddCurrency("GC", 10, ok, fail); }).ok());
    client_->Logout();
    ASSERT_TRUE(Register("viper", "viper@navy.example", "password2").ok());
    ASSERT_TRUE(Ask<BackendEmpty>([&](auto ok, auto fail) {
                    client_->UpdateStatistics({{"Kills", 9}}, ok, fail);
                }).ok());
    EXPECT_EQ(backend_->accountCount(), 2u);

    auto deleted = Ask<BackendEmpty>([&](auto ok, auto fail) { client_->DeleteAccount(ok, fail); });
    ASSERT_TRUE(deleted.ok());
    // Deleting the account also ends the client's login, without a call to Logout.
    EXPECT_FALSE(client_->loggedIn());
    EXPECT_EQ(backend_->accountCount(), 1u);
    EXPECT_FALSE(Login("viper", "password2").ok());
    auto other = Login("goose", "password1");
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(Ask<BackendCurrencies>([&](auto ok, auto fail) { client_->GetInventory(ok, fail); }).value().at("GC"),
              10);
    // The name is free again.
    client_->Logout();
    EXPECT_TRUE(Register("viper", "viper@navy.example", "password3").ok());
}

// The request spells the address in capitals, yet the recorded mail uses the registered spelling.
// The refused request for an unknown address must add no mail, hence exactly one entry.
TEST_F(BackendTest, RecoveryMailIsRecordedInTheOutbox) {
    ASSERT_TRUE(Register("wolfman", "wolf@navy.example", "password1").ok());
    auto sent = Ask<BackendEmpty>(
        [&](auto ok, auto fail) { client_->SendAccountRecoveryEmail("WOLF@navy.example", ok, fail); });
    ASSERT_TRUE(sent.ok()) << sent.error().report;
    auto unknown = Ask<BackendEmpty>(
        [&](auto ok, auto fail) { client_->SendAccountRecoveryEmail("nobody@navy.example", ok, fail); });
    EXPECT_EQ(unknown.error().code, BackendErrorCode::AccountNotFound);
    auto mails = backend_->outbox();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].address, "wolf@navy.example");
    EXPECT_EQ(mails[0].kind, "recovery");
    EXPECT_GT(mails[0].createdAt, 0);
}

TEST_F(BackendTest, CallsWithoutLoginOrServiceFailWithTheirCode) {
    auto notLoggedIn = Info();
    EXPECT_EQ(notLoggedIn.error().code, BackendErrorCode::NotLoggedIn);
    backend_->SetAvailable(false);
    // The name was never registered, so getting ServiceUnavailable instead of InvalidCredentials
    // shows that availability is decided before the credentials.
    auto down = Login("anyone", "password1");
    EXPECT_EQ(down.error().code, BackendErrorCode::ServiceUnavailable);
    // Pins the numeric value of the code, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(down.error().code), 1123);
    // With no service at all the client still has to answer, and within a frame like any other
    // reply. Nobody is logged in either, so the missing service takes precedence over NotLoggedIn.
    client_->SetService(nullptr);
    EXPECT_EQ(Info().error().code, BackendErrorCode::ServiceUnavailable);
}

TEST_F(BackendTest, RepliesRunInCallOrderAndCallsMadeByARepliesWaitAFrame) {
    std::vector<std::string> order;
    client_->RegisterUser("rooster", "ro@navy.example", "password1", [&](const auto&) {
        order.push_back("registered");
        client_->GetInventory([&](const auto&) { order.push_back("inventory"); });
    });
    // Issued before the registration's reply has been delivered, yet it must already see the new
    // login. Calls are answered in order, so the info names rooster.
    client_->GetAccountInfo([&](const BackendAccountInfo& i) { order.push_back("info " + i.userName); });
    Step();
    // Comparing the whole list also proves that the nested inventory call has not answered yet; it
    // was made during this frame's replies and waits for the next Step.
    EXPECT_EQ(order, (std::vector<std::string>{"registered", "info rooster"}));
    Step();
    EXPECT_EQ(order.back(), "inventory");
}

TEST_F(BackendTest, TheStoreInTheDataFolderKeepsAccountsAcrossRestarts) {
    DataFolder folder(root_ / "data");
    {
        auto backend = EmbeddedBackend::Open(folder, EmbeddedBackend::HashLimits::Minimum());
        ASSERT_TRUE(backend);
        client_->SetService(backend);
        ASSERT_TRUE(Register("phoenix", "ph@navy.example", "password1").ok());
    }
    // Opening the same folder again stands for a restart: the new back-end can know the account
    // from the file alone.
    client_->SetService(EmbeddedBackend::Open(folder, EmbeddedBackend::HashLimits::Minimum()));
    client_->Logout();
    EXPECT_TRUE(Login("phoenix", "password1").ok());
    EXPECT_TRUE(fs::exists(root_ / "data" / EmbeddedBackend::kDefaultFile));
}

TEST_F(BackendTest, ADamagedStoreIsSetAsideWithOneWarningAndAFreshOneIsUsed) {
    DataFolder folder(root_ / "data");
    const fs::path file = root_ / "data" / EmbeddedBackend::kDefaultFile;
    // Begins with the text that opens a SQLite file and goes on with 2048 filler bytes, 2063 in
    // all, so the file looks like a database at first glance but cannot be read as one.
    const std::string garbage = "SQLite format 3" + std::string(2048, '\x7f');
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before Open reads them. It creates no directories; the data folder has to exist by now.
    std::ofstream(file, std::ios::binary) << garbage;
    log.Clear();

    auto backend = EmbeddedBackend::Open(folder, EmbeddedBackend::HashLimits::Minimum());
    ASSERT_TRUE(backend) << log.Dump();
    // The count of all warnings and the count of this exact text are both 1, so there is no other
    // warning beside it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "back-end: Backend.sqlite is damaged; set aside as Backend.sqlite.damaged-1, "
                        "starting with a fresh store"),
              1)
        << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    ASSERT_EQ(backend->setAside(), root_ / "data" / "Backend.sqlite.damaged-1");
    std::ifstream aside(backend->setAside(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);  // kept as it was

    client_->SetService(backend);
    EXPECT_EQ(backend->accountCount(), 0u);
    ASSERT_TRUE(Register("phoenix", "ph@navy.example", "password1").ok());
    // Drops the test's own pointer before the folder is opened again.
    backend.reset();
    client_->SetService(EmbeddedBackend::Open(folder, EmbeddedBackend::HashLimits::Minimum()));
    EXPECT_TRUE(Login("phoenix", "password1").ok());  // the fresh store is the one kept
    // Still one warning: the replacement store reopened without being taken for damaged.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
}

}  // namespace
}  // namespace sortie::engine
