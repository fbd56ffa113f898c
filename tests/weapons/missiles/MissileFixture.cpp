/*
 * Builds the scene pieces the missile tests share: heat sources, jets, armed fighters, a radar, a
 * touch panel and a seeker display. Several builders create their object inactive, fill in its
 * components and activate it last, so that nothing wakes half wired. A launch test runs
 * MakeFighter, which steps the world until the rails are loaded, then Launch on its station, while
 * WarningProbe notes when warnings arrive.
 */
#include "tests/weapons/missiles/MissileFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Graphic.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "game/weapons/missiles/HeatSeekMissileHUD.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"

namespace sortie::weaponstest {

// Stores the world time of each warning, so a test can read both how many came and how far apart;
// the missile itself is ignored.
void WarningProbe::IncomingMissileHeatSeek(engine::Rigidbody* /*missile*/) {
    heatSeek.push_back(world().time());
}

void WarningProbe::IncomingMissileRadar(engine::Rigidbody* /*missile*/) {
    radar.push_back(world().time());
}

// The side and layer ids are statics that outlive a test, so each fixture sets them afresh. Layer
// 15, which Jet() passes for its targets, is side 2 here, opposite the side 1 player.
MissileTest::MissileTest() {
    MainGamePlay::playerTeamId = 1;
    MainGamePlay::team1_layer_id = 13;
    MainGamePlay::team2_layer_id = 15;
    Make("SeaLevel")->tag = "SeaLevel";
    // Stores that find no surface below them go off: the world has a floor.
    Ground();
}

// With a parent, the position is local and the source moves along with it; without one, it is a
// world position. The sphere is a trigger, so it can be detected without pushing bodies about.
GameObject* MissileTest::Heat(GameObject* parent, float radius, const Vector3& at, bool flare) {
    GameObject* go = Make(flare ? "Flare" : "Heat", parent, false);
    go->SetLayer(HeatSeekMissileController::kHeatSourceLayer);
    if (flare) go->tag = "CounterMeasure";
    if (parent != nullptr)
        go->transform()->SetLocalPosition(at);
    else
        go->transform()->SetPosition(at);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    go->SetActive(true);
    return go;
}

// The heat sits 8 m behind the jet's origin, since +z is forward, so a seeker looking from astern
// meets it first.
GameObject* MissileTest::Jet(const std::string& name, const Vector3& position, const Vector3& velocity, float heat) {
    GameObject* jet = Target(name, position, {1.6f, 1.7f, 15.0f}, velocity, 15, "Metal");
    jet->AddComponent<WarningProbe>();
    Heat(jet, heat, {0, 0, -8});
    return jet;
}

// Rails alternate sides by index: Rail1 is at x = 4.7, Rail2 at -4.7 and Rail3 at 4.7 again. The
// world has already advanced two steps on return, so a moving fighter is slightly past the given
// position.
MissileTest::Fighter MissileTest::MakeFighter(const Vector3& position, const Vector3& velocity,
                                              const std::string& prefab, int hardPoints) {
    Fighter f;
    f.aircraft = Carrier("F16C", position, velocity, 12000, {1.6f, 1.6f, 14.5f}, false);
    // Tagged while still inactive, so components that wake on activation already find the tag.
    f.aircraft->tag = "Player";
    f.aircraft->SetActive(true);
    for (int i = 0; i < hardPoints; ++i)
        f.hardPoints.push_back(
            HardPoint(f.aircraft, "Rail" + std::to_string(i + 1), prefab, {i % 2 == 0 ? 4.7f : -4.7f, 0, 0}));
    f.station = StoreStation(f.aircraft, "Station", f.hardPoints, "AIM-9M");
    Step(2);  // the hard points load on their first frames
    return f;
}

// Gives null both for an empty rail and for a store without a heat-seeking controller; the hard
// point itself must not be null.
HeatSeekMissileController* MissileTest::Seeker(const WeaponHanger* hp) {
    engine::GameObject* store = hp->ordnance();
    return store != nullptr ? store->GetComponent<HeatSeekMissileController>() : nullptr;
}

// The world runs on for 0.6 s between the two calls, so a fighter at 250 m/s covers 150 m before
// the trigger; place targets with that in mind.
void MissileTest::Launch(WeaponDrop* station) {
    station->WeaponAct();
    Seconds(0.6f);
    station->Trigger();
}

GenericRadarController* MissileTest::Radar(GameObject* aircraft, int hitLayers) {
    GameObject* go = Make("Radar", aircraft, false);
    GameObject* stabilizer = Make("Stabilizer", go);
    auto* radar = go->AddComponent<GenericRadarController>();
    radar->tStabilizer = stabilizer->transform();
    // The disc hangs under the stabilizer, so it inherits whatever rotation the stabilizer is
    // given.
    radar->tRadarDisc = Make("Disc", stabilizer)->transform();
    radar->radarHitLayer = hitLayers;
    radar->radar_max_range = 148000.0f;
    go->SetActive(true);
    return radar;
}

AdvancedTouchControlController* MissileTest::Panel() {
    GameObject* go = Make("TouchPanel", nullptr, false);
    auto* panel = go->AddComponent<AdvancedTouchControlController>();
    // The group stays inactive even after the panel is activated, so its buttons and captions
    // start hidden.
    GameObject* group = Make("StickGroup", go, false);
    panel->airplane_joystick_R_Base = Make("StickBase", group);
    for (int i = 0; i < 3; ++i)
        panel->buttonsJoyR.emplace_back(Make("Button" + std::to_string(i), group));
    // There is one more caption than there are buttons: index 3 has a text but no button.
    for (int i = 0; i < 4; ++i)
        panel->buttonJoyR_texts.emplace_back(Make("Caption" + std::to_string(i), group)->AddComponent<engine::Text>());
    go->SetActive(true);
    return panel;
}

// Returns with the sight still inactive, unlike Radar() and Panel(), so the caller can adjust the
// display and must activate it.
HeatSeekMissileHUD* MissileTest::Display(WeaponDrop* station, GameObject* sightParent) {
    GameObject* sight = Make("HeatSeekSight", sightParent, false);
    auto* hud = sight->AddComponent<HeatSeekMissileHUD>();
    hud->weaponDrop = station;
    hud->heatseekAudio = sight->AddComponent<engine::AudioSource>();
    hud->heatseekAudio->playOnAwake = false;
    hud->seeking_audio = engine::AudioClip::Create("Seeking", 1.0f);
    hud->locked_audio = engine::AudioClip::Create("Locked", 1.0f);
    hud->HeatSeek_HUD_Element_group = Make("Group", sight, false);
    hud->HeatSeek_HUD_Element_cage = Make("Cage", sight);
    hud->HeatSeek_HUD_Element_uncage = Make("Uncage", sight);
    hud->tHeatSeekerHUD = Make("SeekerCircle", sight, false)->transform();
    // A child of the sight's parent and not of the sight, so it stays active while the sight is
    // off.
    GameObject* aim = Make("MissileAim", sightParent);
    aim->transform()->SetLocalPosition({0, 0, 1000});
    hud->tMissileAim = aim->transform();
    return hud;
}

}  // namespace sortie::weaponstest

using sortie::weaponstest::WarningProbe;
// Makes the probe's methods callable by name; a string that differs from the message sent would
// leave the probe deaf to it.
SORTIE_REGISTER(WarningProbe) {
    c.Method("IncomingMissileHeatSeek", &WarningProbe::IncomingMissileHeatSeek);
    c.Method("IncomingMissileRadar", &WarningProbe::IncomingMissileRadar);
    c.Method("MissileLaunch", &WarningProbe::MissileLaunch);
}
