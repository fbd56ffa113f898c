#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class GenericRadarController;
class IRSTSensor;

// The IRST pages and their lock button: in the radar's IRST mode a press locks the blip under the cursor or drops
// the lock, with a 2 s lockout; the lock page shows while the sensor tracks.
class IRST_Screen_Controller : public engine::Component {
public:
    static constexpr float kLockout = 2.0f;     // s
    static constexpr float kPagePeriod = 0.1f;  // s

    engine::Ref<GenericRadarController> radarController;
    engine::Ref<IRSTSensor> sensor;
    engine::Ref<engine::GameObject> IRST_Search_Screen;
    engine::Ref<engine::GameObject> IRST_Lock_Screen;
    engine::Ref<engine::Transform> IRST_TDC_raycast;
    int IRST_TDC_raycast_layer = 0;
    float raycast_Len = 0.004f;
    bool lockLockButton = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LockButtonTap();
    void UnlockLockButton();
    void PageUpdate();

private:
    void ShowPages(bool search, bool lock);
};

}  // namespace sortie
