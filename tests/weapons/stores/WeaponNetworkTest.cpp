#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/network/StateSyncRemoteNET.h"
#include "game/weapons/stores/WeaponNetwork.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

class WeaponNetworkTest : public engine::test::EngineTest {};

// An aircraft (root) with a wing under it and a station under that; the relay comes and goes between reads, and
// each read names the object that carries it now.
TEST_F(WeaponNetworkTest, TheRemoteRelayIsFoundOnTheObjectOrAboveItAsItIsNow) {
    GameObject* aircraft = Make("Aircraft");
    GameObject* wing = Make("Wing", aircraft);
    GameObject* station = Make("Station", wing);
    StateSyncRemoteNET* onWing = nullptr;
    struct Case {
        const char* name;
        std::function<void()> change;
        GameObject* carrier;  // what the station's read names
    };
    const std::vector<Case> cases = {
        {"none", [] {}, nullptr},
        {"on the wing", [&] { onWing = wing->AddComponent<StateSyncRemoteNET>(); }, wing},
        {"on the aircraft too: the nearest", [&] { aircraft->AddComponent<StateSyncRemoteNET>(); }, wing},
        {"the wing's removed", [&] { world.DestroyImmediate(onWing); }, aircraft},
        {"on the station itself", [&] { station->AddComponent<StateSyncRemoteNET>(); }, station},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(WeaponNetwork::RemoteRelayObject(station), c.carrier);
        EXPECT_EQ(WeaponNetwork::IsRemoteCopy(station), c.carrier != nullptr);
    }
    EXPECT_EQ(WeaponNetwork::RemoteRelayObject(aircraft), aircraft);
    EXPECT_EQ(WeaponNetwork::RemoteRelayObject(nullptr), nullptr);
}

}  // namespace
}  // namespace sortie
