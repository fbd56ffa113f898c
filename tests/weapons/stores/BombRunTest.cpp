#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponOff.h"
#include "game/weapons/stores/WeaponPylon.h"
#include "game/weapons/stores/WeaponPylonManager.h"
#include "game/weapons/stores/WeaponsManager.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

// The player's F-16C stand-in in an offline room, with the weapons manager's stations 0 "OFF" and 1 Mk-82 (hard
// points 3, 4, 6, 7 on four pylons), and a remote copy of it in the same world owned by the same player.
class BombRunTest : public WeaponsTest {
protected:
    struct Aircraft {
        GameObject* root = nullptr;
        WeaponsManager* manager = nullptr;
        std::vector<WeaponHanger*> hps;
    };
    void SetUp() override {
        client = OfflineRoom();
        engine::PlayerPrefs::DeleteKey("F16C_Loadout4");
        Ground(0.0f);
        GameObject* ui = Make("TouchPanel");
        panel = ui->AddComponent<AdvancedTouchControlController>();
        panel->textWEAPON = Make("TextWeapon", ui)->AddComponent<engine::Text>();
        jet = Build("Viper", false, {0, 3000, 0});
        copy = Build("Viper(copy)", true, {500, 3000, 0});
        copy.root->BroadcastMessage("SetOwnerPlayer", WeaponNetwork::PlayerArg(client->localPlayer()));
        Seconds(6.0f);
        jet.manager->TouchTap("tapWeapon");
        ASSERT_EQ(jet.manager->currentWeaponIndex, 1);
    }
    Aircraft Build(const std::string& name, bool remote, const Vector3& at) {
        Aircraft a;
        a.root = Carrier(name, at, {0, 0, 200}, 12000, {1.6f, 1.6f, 14.5f}, false);
        if (!remote) a.root->tag = "Player";
        a.root->AddComponent<ReportProbe>();
        std::vector<engine::Ref<WeaponPylon>> pylons;
        for (const auto& [n, x] : {std::pair{3, -3.0f}, std::pair{4, -1.5f}, std::pair{6, 1.5f}, std::pair{7, 3.0f}}) {
            GameObject* pylon = Make("Pylon" + std::to_string(n), a.root);
            a.hps.push_back(HardPoint(pylon, "HP" + std::to_string(n), "MK82", {x, -1.2f, 0}));
            auto* p = pylon->AddComponent<WeaponPylon>();
            p->weaponHangers = {a.hps.back()->gameObject()};
            pylons.emplace_back(p);
        }
        auto* loadout = a.root->AddComponent<WeaponPylonManager>();
        loadout->playerID = PlayerUnitLib::F16C;
        loadout->weaponPylons = pylons;
        loadout->isRemote = remote;
        GameObject* weapons = Make("Weapons", a.root, false);
        GameObject* off = Make("Off", weapons);
        off->AddComponent<WeaponOff>();
        WeaponDrop* bombs = StoreStation(weapons, "MK82s", a.hps, "MK-82");
        a.manager = weapons->AddComponent<WeaponsManager>();
        a.manager->Weapons = {off, bombs->gameObject()};
        a.manager->isRemote = remote;
        weapons->SetActive(true);
        a.root->SetActive(true);
        return a;
    }
    std::string Published() const {
        return client->localPlayer()->customProperties().Get<std::string>("Loadout4").value_or("<none>");
    }
    std::vector<bool> Loaded(const Aircraft& a) const {
        std::vector<bool> out;
        for (const WeaponHanger* hp : a.hps)
            out.push_back(hp->loaded);
        return out;
    }
    engine::NetClient* client = nullptr;
    AdvancedTouchControlController* panel = nullptr;
    Aircraft jet, copy;
};

TEST_F(BombRunTest, TheStickReleasesThreeSevenFourSixAndTheCopyFollowsThePublishedLoadout) {
    const std::string before = Published();
    // One release: the published record changes once, about a second later, and the copy empties hard point 3.
    jet.manager->TouchHold("tapFire");
    Seconds(0.5f);
    jet.manager->TouchRelease("tapFire");
    auto* reports = jet.root->GetComponent<ReportProbe>();
    ASSERT_EQ(reports->Starting("RemoteReleaseWeapon").size(), 1u);
    const double first = reports->TimeOf("RemoteReleaseWeapon(HP3/Pylon3/)");
    int changes = 0;
    double changed = -1.0;
    std::string last = before;
    for (int i = 0; i < 3 * 60; ++i) {
        Step();
        if (Published() != last) {
            ++changes;
            last = Published();
            changed = world.time();
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(changed - first, 1.0, 3.0 / 60.0);
    EXPECT_EQ(last, R"({"pylon_load_index":[0,0,0,0],"hanger_loaded":[false,true,true,true]})");
    EXPECT_EQ(Loaded(copy), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(panel->textWEAPON->text, "MK-82 x 3");

    // The rest: 7, 4, 6, 0.6 s apart.
    jet.manager->TouchHold("tapFire");
    Seconds(2.0f);
    jet.manager->TouchRelease("tapFire");
    EXPECT_EQ(reports->Starting("RemoteReleaseWeapon"),
              (std::vector<std::string>{"RemoteReleaseWeapon(HP3/Pylon3/)", "RemoteReleaseWeapon(HP7/Pylon7/)",
                                        "RemoteReleaseWeapon(HP4/Pylon4/)", "RemoteReleaseWeapon(HP6/Pylon6/)"}));
    // The press releases at once (the count filled up meanwhile); the ticks keep their phase from the selection,
    // so the next release comes with the third tick after it, 0.4 to 0.6 s later, and then every 0.6 s.
    const double t7 = reports->TimeOf("RemoteReleaseWeapon(HP7/Pylon7/)");
    const double t4 = reports->TimeOf("RemoteReleaseWeapon(HP4/Pylon4/)");
    EXPECT_GT(t4 - t7, 0.4);
    EXPECT_LE(t4 - t7, 0.6 + 1.0 / 60.0);
    EXPECT_NEAR(reports->TimeOf("RemoteReleaseWeapon(HP6/Pylon6/)") - t4, 0.6, 1.0 / 60.0);
    Seconds(1.5f);
    EXPECT_EQ(Loaded(copy), (std::vector<bool>(4, false)));
    // The copy's manager sent nothing upward; its hard points did not release anything of their own.
    EXPECT_TRUE(copy.root->GetComponent<ReportProbe>()->Starting("RemoteReleaseWeapon").empty());
}

}  // namespace
}  // namespace sortie::weaponstest
