// Every AI unit's network object as the content has it: what the other clients need to build, move, damage and
// steer their copies of the unit is there, and its actor carries the marker that makes a copy of it.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/ai/units/SyncAutoPilot.h"
#include "game/ai/units/SyncDamage.h"
#include "game/ai/units/SyncMovement.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

class AINetworkContentTest : public engine::test::EngineTest {
protected:
    AINetworkContentTest() { engine::ContentLibrary::Install(world, networktest::ContentFolder()); }
};

TEST_F(AINetworkContentTest, EachAIUnitsNetworkObjectCarriesItsIdentityStreamAndRelays) {
    for (const char* type : {"F15C", "F16C", "F18C", "MIG23MLD", "MIG25PD", "MIG29A"}) {
        SCOPED_TRACE(type);
        const std::string name = std::string(type) + "_AI_network";
        engine::GameObject* unit = engine::Resources::Load(name);
        ASSERT_NE(unit, nullptr) << log.Dump();
        EXPECT_NE(unit->GetComponent<engine::NetworkView>(), nullptr);
        EXPECT_NE(unit->GetComponent<SyncMovement>(), nullptr);
        EXPECT_NE(unit->GetComponent<SyncDamage>(), nullptr);
        EXPECT_NE(unit->GetComponent<SyncAutoPilot>(), nullptr);
        auto* manager = unit->GetComponent<AIManagerNET>();
        ASSERT_NE(manager, nullptr);
        const engine::GameObject* actor = manager->actorPrefab.get();
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->name, std::string(type) + "_AI");
        // The stream moves the actor's body; the marker makes a copy of it on the other clients; its parts hand
        // their hits to the damage relay there.
        EXPECT_NE(actor->GetComponent<engine::Rigidbody>(), nullptr);
        const auto* marker = actor->GetComponent<UnitMasterSettings>();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->isAI);
        EXPECT_FALSE(marker->isREMOTE);
        EXPECT_FALSE(actor->GetComponentsInChildren<PartialDamageController>(true).empty());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie
