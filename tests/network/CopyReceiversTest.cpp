// The owner's replays that need a receiver find one on every copy, and what a copy reports finds one on the
// owner's aircraft: no call of the relays ends in a "has no receiver" line, and each keeps what it was told.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/StateSyncNET.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/network/FlightTestRoom.h"
#include "tests/network/NetworkContent.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::Value;
using engine::Vector3;
using Names = std::vector<std::string>;

// Alpha flies an F-16C; Bravo shows the copy of it.
class CopyReceivers : public ::testing::Test {
protected:
    CopyReceivers() : net(networktest::ContentFolder()), alpha(net.AddPeer("Alpha")), bravo(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == &alpha ? 1 : 2; };
        networktest::JoinFlightTestRoom(net, alpha, bravo);
        owner = networktest::SpawnF16C(net, alpha);
        EXPECT_TRUE(net.RunUntil([&] { return Copy() != nullptr; }, 8.0));
        net.RunFor(6.0);  // the copy's relay is bound and knows its owner
    }
    ~CopyReceivers() override { MainGamePlay::ResetSession(); }

    GameObject* Copy() const { return networktest::ShownCopy(bravo); }
    StateSyncRemoteNET& CopyRelay() const { return *Copy()->GetComponent<StateSyncRemoteNET>(); }
    StateSyncNET& OwnerRelay() const { return *owner->aircraft->GetComponent<StateSyncNET>(); }
    // A component of the aircraft (or of the copy) reports up to its root, as an engine or a receiver does.
    static void Report(NetHarness& net, NetHarness::Peer& p, GameObject* aircraft, const char* message,
                       const Value& arg) {
        net.With(p,
                 [&] { aircraft->transform()->Find("DamageEngine")->gameObject()->SendMessageUpwards(message, arg); });
        net.RunFor(0.5);
    }
    static int NoReceiver(NetHarness::Peer& p) { return p.LogCount(engine::LogLevel::Error, "has no receiver"); }

    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    PlayerManagerNET* owner = nullptr;
};

TEST_F(CopyReceivers, TheOwnersEngineFiresAndPassengersReachTheCopy) {
    struct Case {
        const char* message;
        Value arg;
        Names burning;
        Names passengers;
    };
    const std::vector<Case> cases = {
        {"EngineFireSmokeEffects", std::string("DamageEngine"), {"DamageEngine"}, {}},
        {"EngineFireSmokeEffects", std::string("DamageEngine"), {"DamageEngine"}, {}},  // told again: still one
        {"PlayerCollectPassenger", std::string("Rescued pilot"), {"DamageEngine"}, {"Rescued pilot"}},
        {"RepairEngine", std::string("DamageEngine"), {}, {"Rescued pilot"}},
        {"PlayerReleasePassengers", Value(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Report(net, alpha, owner->aircraft.get(), c.message, c.arg);
        EXPECT_EQ(CopyRelay().burningEngines, c.burning);
        EXPECT_EQ(CopyRelay().passengers, c.passengers);
    }
    EXPECT_EQ(NoReceiver(bravo), 0);
    EXPECT_EQ(NoReceiver(alpha), 0);
}

TEST_F(CopyReceivers, ACopysEngineHitsAndRadarWarningsReachTheOwnersAircraft) {
    struct Case {
        const char* message;
        Value arg;
        Names engineHits;
        const char* warning;  // nullptr: none yet
        Vector3 relPos;
    };
    const std::vector<Case> cases = {
        {"EngineDamage", std::string("DamageEngine"), {"DamageEngine"}, nullptr, {}},
        {"RWR_Vector_SEARCH", Vector3(0, 0, 9000), {"DamageEngine"}, "SEARCH", {0, 0, 9000}},
        {"RWR_Vector_LOCK", Vector3(0, 0, 8000), {"DamageEngine"}, "LOCK", {0, 0, 8000}},
        {"RWR_Vector_LAUNCH", Vector3(0, 0, 7000), {"DamageEngine"}, "LAUNCH", {0, 0, 7000}},
        {"EngineDamage", std::string("DamageEngine"), {"DamageEngine", "DamageEngine"}, "LAUNCH", {0, 0, 7000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Report(net, bravo, Copy(), c.message, c.arg);
        EXPECT_EQ(OwnerRelay().engineHitsOnCopies, c.engineHits);
        if (c.warning == nullptr) {
            EXPECT_FALSE(OwnerRelay().lastWarningOnCopy.has_value());
            continue;
        }
        ASSERT_TRUE(OwnerRelay().lastWarningOnCopy.has_value());
        EXPECT_EQ(OwnerRelay().lastWarningOnCopy->kind, c.warning);
        EXPECT_TRUE(OwnerRelay().lastWarningOnCopy->relPos == c.relPos);
    }
    // The copy's own content carries the owner's relay, unbound: it keeps nothing of its own reports.
    StateSyncNET* unbound = Copy()->GetComponent<StateSyncNET>();
    ASSERT_NE(unbound, nullptr);
    EXPECT_TRUE(unbound->engineHitsOnCopies.empty());
    EXPECT_FALSE(unbound->lastWarningOnCopy.has_value());
    EXPECT_EQ(NoReceiver(alpha), 0);
    EXPECT_EQ(NoReceiver(bravo), 0);
}

}  // namespace
}  // namespace sortie
