#pragma once

#include "engine/core/Component.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

// Sets its mode on the scene's touch control manager when it is created, unless it belongs to a remote copy of
// another client's aircraft.
class InitControlMode : public engine::Component {
public:
    // The registered name of the state relay above every remote copy.
    static constexpr const char* kRemoteRelay = "StateSyncRemoteNET";

    BasicTouchControlManager::ControlMode controlMode = BasicTouchControlManager::ControlMode::VEHICLE;

    void Awake() override;
};

}  // namespace sortie
