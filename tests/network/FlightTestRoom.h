#pragma once

// Two clients of one room over the flight-test field, the first flying the game's F-16C and the second showing its
// copy: the set-up the relay and sync tests share.

#include <gtest/gtest.h>

#include "engine/net/NetHarness.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlayPlayerSpawn.h"

namespace sortie::networktest {

// Both load the flight-test scene; alpha creates the room "IC" and bravo joins it.
inline void JoinFlightTestRoom(engine::NetHarness& net, engine::NetHarness::Peer& alpha,
                               engine::NetHarness::Peer& bravo) {
    for (engine::NetHarness::Peer* p : {&alpha, &bravo})
        net.With(*p, [&] { EXPECT_TRUE(p->world->LoadScene("FlightTest")); });
    net.Step(5);
    net.With(alpha, [&] { alpha.client->CreateRoom("IC"); });
    EXPECT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
    net.With(bravo, [&] { bravo.client->JoinRoom("IC"); });
    EXPECT_TRUE(net.RunUntil([&] { return bravo.client->inRoom() && alpha.client->room()->playerCount() == 2; }));
}

// The owner's F-16C at 5 000 m over the field.
inline PlayerManagerNET* SpawnF16C(engine::NetHarness& net, engine::NetHarness::Peer& owner) {
    PlayerManagerNET* manager = nullptr;
    net.With(owner, [&] {
        const engine::Vector3 at(0, 5000, 0);
        engine::GameObject* go = owner.client->Instantiate("F16C_player_network", at, engine::Quaternion::identity(), 0,
                                                           MainGamePlayPlayerSpawn::CreationData(at));
        manager = go->GetComponent<PlayerManagerNET>();
    });
    return manager;
}

// The peer's copy of the other's aircraft once it shows, else null.
inline engine::GameObject* ShownCopy(const engine::NetHarness::Peer& viewer) {
    auto* manager = viewer.world->FindObjectOfType<PlayerManagerNET>();
    engine::GameObject* copy = manager != nullptr ? manager->aircraft.get() : nullptr;
    return copy != nullptr && copy->activeSelf() ? copy : nullptr;
}

}  // namespace sortie::networktest
