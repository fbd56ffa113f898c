#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class GenericRadarController;
class RadarUIController;

// The lock button of the radar screen: in search it locks the blip under the cursor, in track it breaks the lock;
// a press is followed by a 2 s lockout. It also shows the screen page of the radar's mode.
class RadarTDCLockController : public engine::Component {
public:
    static constexpr float kLockout = 2.0f;  // s

    engine::Ref<GenericRadarController> radarController;
    engine::Ref<RadarUIController> radarUIController;
    engine::Ref<engine::Transform> tTDC_raycast;  // on the cursor, forward into the screen
    engine::Ref<engine::GameObject> TDC_target;   // the object the cursor ray hit last
    float raycast_Len = 0.004f;
    int raycast_LayerMask = 0;  // the blips' layers
    engine::Ref<engine::GameObject> MAIN_Screen, RWS_screen, STT_screen, BORE_screen, IRST_screen;
    bool lockLockButton = false;

    void Awake() override;

    void LockButtonTap();
    void UpdateRadarMode();
    void UnlockLockButton();

private:
    void HideAll();
};

}  // namespace sortie
