#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Controller;
class WeaponDrop;

// The cockpit jettison switch: empties its stations when the aircraft is high enough above the ground. Only the
// local player's own aircraft takes the touch panel's jettison button; a remote copy never does.
class WeaponJETT : public engine::Component {
public:
    engine::Ref<Controller> m_vehicle;  // the kit aircraft
    float min_JETT_AGL = 20.0f;         // m
    std::vector<engine::Ref<WeaponDrop>> weaponDrops;

    void Start() override;
    void InteractableObjectUpdate();
    void InteractableObjectUpdate(engine::GameObject* /*sender*/) { InteractableObjectUpdate(); }
};

}  // namespace sortie
