#pragma once

#include "engine/core/Component.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

// Sets its mode on the scene's touch control manager when it is created.
class InitControlMode : public engine::Component {
public:
    BasicTouchControlManager::ControlMode controlMode = BasicTouchControlManager::ControlMode::VEHICLE;

    void Awake() override;
};

}  // namespace sortie
