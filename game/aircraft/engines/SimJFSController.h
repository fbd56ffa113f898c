#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace sortie {

class Interactable_Object;
class SimTurbineEngine;

// The jet fuel starter: both its switches at 1 spool it up, and its ready light comes on once it turns at
// ready_RPM. The light is checked once a second while the starter runs.
class SimJFSController : public engine::Component {
public:
    static constexpr float kForcedOffDelay = 3.0f;  // s from start
    static constexpr float kReadyPeriod = 1.0f;     // s between ready checks
    static constexpr float kShakeAmplitude = 0.0015f;
    static constexpr const char* kLightKeyword = "_EMISSION";

    engine::Ref<SimTurbineEngine> simJFS_Engine;
    engine::Ref<Interactable_Object> switch_JFS_ON, switch_JFS_Starter;
    engine::Ref<engine::Renderer> starter_ready_light;
    float ready_RPM = 9000.0f;
    bool isReady = false;
    engine::Ref<engine::GameObject> cockpitCameraPivot;  // optional
    float shakeDelay = 0.0f;                             // s from the start to the shake

    void Start() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void JFSForcedOff();
    void SlowUpdate();
    void ShakeCamera();

private:
    void SetLight(bool on);
};

}  // namespace sortie
