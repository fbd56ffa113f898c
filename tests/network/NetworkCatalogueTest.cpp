#include "game/network/NetworkCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/net/NetCalls.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;

// A handler for a call that the table does not list would be a way in that nobody reviewed. A call reaches only
// the components of the object it goes through, so one name may be listed once per handler (the player's and the
// AI unit's "RPC_Destroyed"), each with its own sender rule, and every listed handler really takes it.
TEST(NetworkCatalogueTest, EveryCallTheGameHandlesIsListedOncePerHandler) {
    std::set<std::string> listed;
    std::set<std::pair<std::string, std::string>> byHandler;
    for (const N::Entry& e : N::kEntries)
        if (e.kind == N::Kind::Call) {
            listed.insert(std::string(e.name));
            EXPECT_TRUE(byHandler.insert({std::string(e.name), std::string(e.handler)}).second)
                << e.name << " twice for " << e.handler;
            const engine::TypeInfo* type = engine::Registry::Instance().Find(std::string(e.handler));
            if (e.checked && type != nullptr) {
                EXPECT_FALSE(engine::NetCalls::Find(*type, e.name).empty()) << e.handler << " " << e.name;
            }
        }
    for (const std::string& name : engine::NetCalls::Names())
        EXPECT_TRUE(listed.count(name)) << "'" << name << "' has a handler but no catalogue entry";
    EXPECT_NE(N::Find(N::Kind::Call, N::AnnounceWinner), nullptr);
    EXPECT_EQ(N::Find(N::Kind::Call, "RPC_NoSuchCall"), nullptr);
    EXPECT_EQ(N::Find(N::Kind::Stream, N::AnnounceWinner), nullptr);
    // Of two entries with one name, the player's comes first, and the handler finds the other.
    EXPECT_EQ(N::Find(N::Kind::Call, N::RPC_Destroyed)->handler, "PlayerMessageManagerNET");
    EXPECT_EQ(N::Find(N::Kind::Call, N::RPC_Destroyed, "AIManagerNET")->maySend, N::Sender::Master);
}

// A listed call the player network object does not handle would be sent for nothing; one it handles from anyone
// where the table says the owner would let every member of the room drive another player's copies.
TEST(NetworkCatalogueTest, ThePlayerNetworkObjectHandlesItsCallsWithTheirSenderRules) {
    const engine::TypeInfo* relay = engine::Registry::Instance().Find("PlayerMessageManagerNET");
    ASSERT_NE(relay, nullptr);
    int fromOwner = 0;
    for (const N::Entry& e : N::kEntries) {
        if (e.kind != N::Kind::Call || e.handler != "PlayerMessageManagerNET") continue;
        SCOPED_TRACE(std::string(e.name));
        EXPECT_FALSE(engine::NetCalls::Find(*relay, e.name).empty());
        EXPECT_TRUE(e.checked);
        if (e.maySend == N::Sender::Owner) {
            ++fromOwner;
            EXPECT_EQ(e.target, "others");
        } else {
            EXPECT_EQ(e.target, "the owner");
        }
    }
    EXPECT_GT(fromOwner, 0);
}

}  // namespace
}  // namespace sortie
