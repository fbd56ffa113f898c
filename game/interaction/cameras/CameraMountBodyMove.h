#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class CameraMountZoomPan;
class SimLandingGear;

// Moves the pilot's head a little: a higher seat with the gear down, leaning forward into side looks and down
// into looks at the floor, and forward as the view zooms in.
class CameraMountBodyMove : public engine::Component {
public:
    engine::Ref<SimLandingGear> simLandingGear;
    engine::Ref<engine::Component> simHookControl;  // any hook control: its presence raises the seat
    float gearDownSeatHeightIncrease = 0.05f;       // m
    float defaultSeatHeight = 0.0f;                 // m
    float fwdSense = 0.01f;                         // m per degree of turn
    float fwdLimit = 0.25f;                         // m
    float upSenseTurning = 0.0f;                    // m per degree of turn
    float upLimitTurning = 0.075f;                  // m
    float smoothUp = 0.5f;                          // 1/s
    bool ignoreSeatHeightIncrease = false;
    float side_look_threshold_angle = 45.0f;  // degrees
    float down_look_threshold_angle = 20.0f;
    float up_look_threshold_angle = -15.0f;
    float side_look_default_lean_factor = 0.85f;
    float down_look_factor = 0.5f;
    float fwd_look_lean_factor = 1.5f;
    std::vector<engine::Ref<engine::GameObject>> look_down_disable_objects;  // hidden while looking down
    float smoothFwd = 8.0f;                                                  // 1/s
    float upMove = 0.0f, fwdMove = 0.0f, Zmove = 0.0f, dnMove = 0.0f;        // m
    float turnAngle = 0.0f, pitchAngle = 0.0f;                               // degrees, of the last frame
    engine::Ref<CameraMountZoomPan> camZoomPan;

    void Update() override;

private:
    void ShowLookDownObjects(bool show);
};

}  // namespace sortie
