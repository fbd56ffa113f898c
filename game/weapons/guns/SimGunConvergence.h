#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class SimMachineGun;

// Points an aircraft's barrels at one aim point, 10 s after start and whenever the convergence is set again.
class SimGunConvergence : public engine::Component {
public:
    static constexpr float kLateStartSeconds = 10.0f;
    static constexpr float kDefaultDistance = 1000.0f;  // m, announced upward for the state relay

    engine::Ref<engine::Transform> tGunAim;
    std::vector<engine::Ref<SimMachineGun>> simGuns;
    bool isAI = false;

    void Start() override;
    void LateStart();
    void _SetGunConvergence(float distance);  // the distance is not used: the aim point is where it is
    void SetAIAircraft() { isAI = true; }
};

}  // namespace sortie
