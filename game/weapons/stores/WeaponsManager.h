#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class NetPlayer;
class Rigidbody;
class TextMesh;
}  // namespace sortie::engine

namespace sortie {

class AdvancedTouchControlController;
class CMDispenserController;

// The stores-management head of one aircraft: an ordered list of stations (store stations, gun stations, the "OFF"
// station), of which one is selected. It latches the fire, cannon and countermeasure buttons and, while a latch is
// set, sends the fire message to the station every rendered frame (the stations throttle themselves). Selection,
// jettison and stop events go upward by name for the state relay; on a remote copy the relay drives the same
// entry points, and the copy sends nothing upward.
class WeaponsManager : public engine::Component {
public:
    static constexpr float kLateStartSeconds = 3.0f;
    static constexpr float kLateReloadSeconds = 2.0f;

    engine::Ref<engine::GameObject> gunnerSelectController;  // the gunner-seat picker's object; none: no picker
    std::vector<engine::Ref<engine::GameObject>> Weapons;    // the stations; the index is the station index
    std::vector<engine::Ref<engine::GameObject>> Gunsights;  // sight object per station index
    engine::Ref<CMDispenserController> CM_dispenseController;
    int cannonWeaponIndex = 0;
    bool enableCannon = true;
    int currentWeaponIndex = 0;
    std::string fireMessage = "Trigger";
    std::string fireMessageCannon = "TriggerCannon";
    bool isRemote = false;
    bool isAI = false;
    engine::Ref<engine::TextMesh> uiDisplayWeapon;
    bool useFireCannon = true;  // false: the cannon button is a second fire button
    bool haveJettison = false;
    int prevWeaponIndex = 0;
    engine::Ref<engine::Rigidbody> playerRig;
    engine::Ref<AdvancedTouchControlController> controlInput;
    bool fire = false;
    bool fireCannon = false;
    bool releaseCounterMeasure = false;
    WeaponNetwork::Player ownerPlayer;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Messages.
    void TouchTap(const std::string& button);
    void TouchHold(const std::string& button);
    void TouchRelease(const std::string& button);
    void SetAIAircraft();
    void SetOwnerPlayer(engine::NetPlayer* player);

    // Entry points of the remote-copy relay and the gunner picker; station -1 is the countermeasure dispenser.
    void SetWeapon(int index);
    void SetGunSight(int index);
    void FireWeapon(int index);
    void FireWeaponCannon();
    void StopWeapon(int index);
    void StopWeaponCannon();
    void FireNow(const std::string& button);
    void UpdateDesc(const std::string& text);

    // Named calls.
    void LateStart();
    void LateReload();

    // The station object at an index, or nullptr outside the list or for an empty entry.
    engine::GameObject* Station(int index) const;

private:
    void SetUpStations();
    void RunEnable();
    AdvancedTouchControlController* FindPanel();
    bool IsPlayerAircraft() const;
};

}  // namespace sortie
