#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class GunnerSelectPanelManager;

// The seat-selection camera of an aircraft with several gun positions: a picture of the aircraft with a button
// over each position; choosing one selects that station of the weapons manager, which seats the player there.
class GunnerSelectController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> tSelectSpots;  // in station order; their names are the seats'
    engine::Ref<GunnerSelectPanelManager> panelManager;
    engine::Ref<engine::GameObject> weaponMan;  // the weapons manager's object: it hears "SetWeapon" (int)

    void OnEnable() override;

    // The weapons manager names itself when it opens the picker.
    void SetWeaponManager(engine::GameObject* manager);
    void SelectGunner(const std::string& seat);
    void TurnOff();
    void Explode();
    void PlayerDestroyed();
};

}  // namespace sortie
