/*
 * Checks the loadout record of an aircraft from its JSON text up to its exchange between an owner
 * and a copy. The record tests parse and write the text alone; LoadoutTest builds a small aircraft
 * and applies records to it; PublishedLoadoutTest adds an offline room and watches the "Loadout4"
 * player property. Loading and publishing take time, so the tests step the world between an action
 * and its check. The stored preference is shared by aircraft of one type and must be set or
 * deleted before Build, since a new aircraft takes its fit from it.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/weapons/stores/PlayerWeaponLoadout.h"
#include "game/weapons/stores/WeaponHanger.h"
#include "game/weapons/stores/WeaponPylon.h"
#include "game/weapons/stores/WeaponPylonManager.h"
#include "tests/weapons/WeaponsFixture.h"

namespace sortie::weaponstest {
namespace {

TEST(LoadoutRecord, ReadsAndWritesTheCompactForm) {
    // The output is compared with this text character by character, so key order and the absence
    // of spaces are checked too.
    const std::string text = R"({"pylon_load_index":[1,-1],"hanger_loaded":[false,true,false]})";
    const auto record = PlayerWeaponLoadout::FromJson(text);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pylon_load_index, (std::vector<int>{1, -1}));
    EXPECT_EQ(record->hanger_loaded, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(record->ToJson(), text);
}

TEST(LoadoutRecord, RefusesWhatIsNotARecord) {
    // Besides text that is no JSON object, this covers wrong element types: a string for a list, a
    // fraction for an index, numbers for booleans, and an index above the 32-bit limit of
    // 2147483647. Each refusal must also give a reason.
    for (const char* text : {"", "not json", "[1,2]", R"({"pylon_load_index":"1"})", R"({"pylon_load_index":[1.5]})",
                             R"({"hanger_loaded":[1,0]})", R"({"pylon_load_index":[99999999999]})"}) {
        std::string why;
        EXPECT_FALSE(PlayerWeaponLoadout::FromJson(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

// An aircraft with two pylons: the first has alternatives A and B (B fitted), the second C (nothing fitted); three
// hard points in tree order A, B, C, each for a Mk-82.
class LoadoutTest : public WeaponsTest {
protected:
    struct Aircraft {
        GameObject* root;
        WeaponPylonManager* manager;
        WeaponHanger *a, *b, *c;
        WeaponPylon *first, *second;
    };
    // Everything is configured before the root is activated, and the three steps afterwards let
    // the hard points load, so callers get an aircraft whose fit is settled.
    Aircraft Build(const std::string& name, bool remote = false) {
        Aircraft out{};
        out.root = Carrier(name, {0, 3000, 0}, {0, 0, 200}, 12000, {1.6f, 1.6f, 14.5f}, false);
        GameObject* p1 = Make("Pylon1", out.root);
        // The order in which A, B and C are created under the root is the order of the entries in
        // hanger_loaded.
        out.a = HardPoint(p1, "A", "MK82", {-2, -1, 0});
        out.b = HardPoint(p1, "B", "MK82", {-2.5f, -1, 0});
        out.first = p1->AddComponent<WeaponPylon>();
        out.first->weaponHangers = {out.a->gameObject(), out.b->gameObject()};
        // The index counts within this pylon's own weaponHangers, so 1 means B; the -1 on the
        // second pylon means that nothing is fitted.
        out.first->weaponSelect_index = 1;
        GameObject* p2 = Make("Pylon2", out.root);
        out.c = HardPoint(p2, "C", "MK82", {2, -1, 0});
        out.second = p2->AddComponent<WeaponPylon>();
        out.second->weaponHangers = {out.c->gameObject()};
        out.second->weaponSelect_index = -1;
        out.manager = out.root->AddComponent<WeaponPylonManager>();
        out.manager->playerID = PlayerUnitLib::F16C;
        out.manager->weaponPylons = {out.first, out.second};
        out.manager->isRemote = remote;
        out.root->SetActive(true);
        Step(3);
        return out;
    }
    // Same order as hanger_loaded, so a result can be compared directly with the list in a record.
    static std::vector<bool> Loaded(const Aircraft& a) { return {a.a->loaded, a.b->loaded, a.c->loaded}; }
};

TEST_F(LoadoutTest, TheContentsFitIsWrittenPylonsFirstThenEveryHardPoint) {
    Aircraft jet = Build("Viper");
    EXPECT_EQ(jet.manager->SerializeWeaponPylons(),
              R"({"pylon_load_index":[1,-1],"hanger_loaded":[false,true,false]})");
    // Hard points that are not selected are inactive as well as unloaded: A because its pylon
    // chose B, C because its pylon chose nothing.
    EXPECT_FALSE(jet.a->gameObject()->activeSelf());
    EXPECT_FALSE(jet.c->gameObject()->activeSelf());
}

TEST_F(LoadoutTest, ApplyingTheCurrentRecordChangesNothing) {
    Aircraft jet = Build("Viper");
    const std::string before = jet.manager->SerializeWeaponPylons();
    jet.manager->DeserializeWeaponPylons(before);
    // An empty record is accepted as nothing to apply; it does not clear the fit.
    jet.manager->DeserializeWeaponPylons("");
    Step(3);
    EXPECT_EQ(jet.manager->SerializeWeaponPylons(), before);
}

TEST_F(LoadoutTest, ARecordFitsPylonsAndLoadsOrEmptiesHardPoints) {
    Aircraft jet = Build("Viper");
    // Index 0 fits A on the first pylon and C on the second. B stays active, but its false entry
    // empties it, which is why its child count is checked as well.
    jet.manager->DeserializeWeaponPylons(R"({"pylon_load_index":[0,0],"hanger_loaded":[true,false,true]})");
    Step(3);
    EXPECT_TRUE(jet.a->gameObject()->activeSelf());
    EXPECT_TRUE(jet.b->gameObject()->activeSelf()) << "other alternatives are left as they are";
    EXPECT_TRUE(jet.c->gameObject()->activeSelf());
    EXPECT_EQ(Loaded(jet), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(jet.b->transform()->childCount(), 0);
}

TEST_F(LoadoutTest, EntriesApplyOnlyWhereBothListsHaveThemAndBadRecordsNotAtAll) {
    Aircraft jet = Build("Viper");
    // The record is shorter than the aircraft: one index for two pylons and one flag for three
    // hard points. The second pylon keeps -1 and B stays loaded, because entries that are absent
    // change nothing.
    jet.manager->DeserializeWeaponPylons(R"({"pylon_load_index":[7],"hanger_loaded":[false]})");
    EXPECT_EQ(jet.first->weaponSelect_index, 7) << "kept, but it fits nothing";
    EXPECT_EQ(jet.second->weaponSelect_index, -1);
    EXPECT_EQ(Loaded(jet), (std::vector<bool>{false, true, false})) << "A was not loaded: nothing to empty";
    const std::string before = jet.manager->SerializeWeaponPylons();
    // A list of the wrong type rejects the whole record, leaving the fit as it was and logging one
    // warning that names the aircraft.
    jet.manager->DeserializeWeaponPylons(R"({"hanger_loaded":"all"})");
    EXPECT_EQ(jet.manager->SerializeWeaponPylons(), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Loadout of 'Viper' not applied"), 1);
}

TEST_F(LoadoutTest, ThePreferenceIsKeptPerAircraftType) {
    EXPECT_EQ(WeaponPylonManager::PreferenceKey(PlayerUnitLib::F16C), "F16C_Loadout4");
    // Stored before Build, because the aircraft picks the preference up while it starts. B ends
    // inactive here, unlike when a record is applied to an aircraft already flying.
    engine::PlayerPrefs::SetString("F16C_Loadout4", R"({"pylon_load_index":[0,0],"hanger_loaded":[true,false,true]})");
    Aircraft jet = Build("Viper");
    Step(2);
    EXPECT_EQ(Loaded(jet), (std::vector<bool>{true, false, true})) << "the stored fit, not the content's";
    EXPECT_FALSE(jet.b->gameObject()->activeSelf());
    jet.manager->SaveWeaponSettings();
    EXPECT_EQ(engine::PlayerPrefs::GetString("F16C_Loadout4"), jet.manager->SerializeWeaponPylons());
    // Removed so that a later aircraft of this type does not start from this fit.
    engine::PlayerPrefs::DeleteKey("F16C_Loadout4");
}

// In a room, the owner's aircraft publishes its record as "Loadout4"; a copy of it (here in the same world, owned
// by the same player) applies what it receives.
class PublishedLoadoutTest : public LoadoutTest {
protected:
    void SetUp() override {
        client = OfflineRoom();
        engine::PlayerPrefs::DeleteKey("F16C_Loadout4");
    }
    // The fallback text lets callers compare the property before anything has been published.
    std::string Published() const {
        return client->localPlayer()->customProperties().Get<std::string>("Loadout4").value_or("<none>");
    }
    engine::NetClient* client = nullptr;
};

TEST_F(PublishedLoadoutTest, AReleaseIsPublishedAboutASecondLaterAndACopyEmptiesThatHardPoint) {
    Aircraft jet = Build("Viper");
    // Lets the aircraft's first publication go out, so that the next change seen is the one caused
    // by the release.
    Seconds(1.5f);
    EXPECT_EQ(Published(), R"({"pylon_load_index":[1,-1],"hanger_loaded":[false,true,false]})");
    Aircraft copy = Build("Viper(copy)", true);
    copy.manager->SetOwnerPlayer(client->localPlayer());
    Step(2);
    ASSERT_TRUE(copy.b->loaded);
    jet.b->gameObject()->BroadcastMessage("Fire");
    const double released = world.time();
    double published = -1.0;
    // Polls for up to 120 steps, two seconds, and stops at the first record with all three hard
    // points empty. If none appears, published stays -1 and the timing check fails.
    for (int i = 0; i < 120 && published < 0.0; ++i) {
        Step();
        if (Published().find("[false,false,false]") != std::string::npos) published = world.time();
    }
    EXPECT_NEAR(published - released, 1.0, 3.0 / 60.0);
    Step(2);
    EXPECT_FALSE(copy.b->loaded);
    EXPECT_EQ(copy.b->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("Received Remote Notification: "));
}

TEST_F(PublishedLoadoutTest, TwoChangesWithinASecondArePublishedOnceWithTheSecond) {
    Aircraft jet = Build("Viper");
    Seconds(1.5f);
    int changes = 0;
    std::string last = Published();
    // These texts are not records; only what reaches the property matters. The second call comes
    // 0.3 s later, while the first is still waiting, and takes its place.
    jet.manager->UploadJSON("first", "Loadout4");
    Seconds(0.3f);
    jet.manager->UploadJSON("second", "Loadout4");
    for (int i = 0; i < 120; ++i) {
        Step();
        // Comparing after each step would also catch "first" if it were published briefly: that
        // would count two changes instead of one.
        if (Published() != last) {
            ++changes;
            last = Published();
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, "second");
}

TEST_F(PublishedLoadoutTest, ANewAircraftWithoutAPreferencePublishesItsContentFitOnceLoaded) {
    Aircraft jet = Build("Viper");
    (void)jet;
    // The empty preference goes out first, then the state once the hard points have loaded.
    Seconds(1.5f);
    EXPECT_EQ(Published(), R"({"pylon_load_index":[1,-1],"hanger_loaded":[false,true,false]})");
}

}  // namespace
}  // namespace sortie::weaponstest
