#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class PointSteeringScript;
class SimAircraft;
class VR_Control_Input;

// Gives the pointer steering its origin: the player's aircraft on the own flight model, once it exists.
class PointSteeringPlaneControl : public engine::Component {
public:
    static inline bool act = true;

    engine::Ref<VR_Control_Input> vrControlInput;
    engine::Ref<PointSteeringScript> pointSteeringScript;
    engine::Ref<engine::GameObject> player;
    engine::Ref<SimAircraft> acf;

    void Update() override;
};

}  // namespace sortie
