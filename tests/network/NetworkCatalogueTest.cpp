#include "game/network/NetworkCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/net/NetCalls.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;

// A handler for a call that the table does not list would be a way in that nobody reviewed.
TEST(NetworkCatalogueTest, EveryCallTheGameHandlesIsListedOnce) {
    std::set<std::string> listed;
    for (const N::Entry& e : N::kEntries)
        if (e.kind == N::Kind::Call) {
            EXPECT_TRUE(listed.insert(std::string(e.name)).second) << e.name << " twice";
        }
    for (const std::string& name : engine::NetCalls::Names())
        EXPECT_TRUE(listed.count(name)) << "'" << name << "' has a handler but no catalogue entry";
    EXPECT_NE(N::Find(N::Kind::Call, N::AnnounceWinner), nullptr);
    EXPECT_EQ(N::Find(N::Kind::Call, "RPC_NoSuchCall"), nullptr);
    EXPECT_EQ(N::Find(N::Kind::Stream, N::AnnounceWinner), nullptr);
}

}  // namespace
}  // namespace sortie
