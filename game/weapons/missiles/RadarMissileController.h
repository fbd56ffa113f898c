#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/network/ChatPilotSpeak.h"
#include "game/weapons/missiles/MissileWeaponView.h"

namespace sortie::engine {
class Camera;
class Rigidbody;
class TextMesh;
}  // namespace sortie::engine

namespace sortie {

class GenericRadarController;

// The guidance of a semi-active radar air-to-air missile. It has no search of its own: it steers to the target the
// launching aircraft's fire-control radar holds in single-target track, and only while the radar holds one; out of
// track it flies straight on and resumes on any new track. The steering law is the heat seeker's (MissileGuidance);
// a target beyond the gimbal limit while tracking ends the guidance for good.
class RadarMissileController : public engine::Component {
public:
    static constexpr float kSlowSeconds = 0.5f;     // read-out and warning period
    static constexpr float kCameraSeconds = 0.25f;  // after tracking starts
    static constexpr float kCameraOffMach = 0.2f;   // a spent missile closes the weapon view

    engine::Ref<GenericRadarController> controllerRadar;  // the carrier's radar, set by the display or the AI
    engine::Ref<engine::Rigidbody> rigMissile;            // found in the parents when unset
    int myTeamId = 0;
    std::string ownerName;
    // What every fixed step reads first, side by side: a store hanging with its seeker off stops at them.
    bool isAct = false;
    bool isRemote = false;
    bool fired = false;
    bool isTrack = false;
    bool isAI = false;
    float gimbalMax = 40.0f;         // degrees
    float guidanceDuration = 75.0f;  // s of guidance once tracking starts
    float loftFactor = 0.0f;
    float fuseTriggerRadius = 50.0f;
    bool leadTarget = true;  // steer to the intercept point; false: straight at the target
    float turningGForce = 15.0f;
    float missileBaseDrag = 0.14f;
    float guidanceDelay = 2.0f;  // s from launch to tracking (0 on AI carriers)
    float manuever_drag_factor = 0.2f;
    float maxRange_non_manuever = 33336.0f;  // m, shown by the radar as the maximum range
    float maxRange_manuever = 12964.0f;      // m, shown as the effective range
    float minRange = 1500.0f;                // m
    engine::Ref<engine::Camera> cameraOutside;
    engine::Ref<engine::Transform> tGimbal;
    engine::Ref<engine::Transform> tSteering;  // kept level at the missile's heading, pointed at the target
    engine::Ref<engine::GameObject> identityGameObject;
    engine::Ref<engine::TextMesh> textUI_speed;
    engine::Ref<engine::Transform> tTarget;  // the radar's track
    engine::Ref<engine::Rigidbody> targetRig;
    float speed = 0.0f;
    float maxTurnRate = 0.0f;
    float altitude = 0.0f;
    ChatPilotSpeak::SpeakCommand fireSpeakCommand = ChatPilotSpeak::SpeakCommand::FOX1;
    ChatPilotSpeak::SpeakCommand splashSpeakCommand = ChatPilotSpeak::SpeakCommand::SPLASH1;
    engine::Ref<engine::GameObject> flirScreen;
    engine::Ref<engine::Transform> tMissile;
    engine::Ref<engine::Transform> tSeaLevel;
    float launchTime = 0.0f;
    engine::Ref<engine::Rigidbody> ownerRig;
    engine::Vector3 interceptPos;
    float gimbal_X = 0.0f;
    float gimbal_Y = 0.0f;
    float topSpeed = 0.0f;  // Mach
    float speed_mach = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Messages.
    void SetRemoteMode() { isRemote = true; }
    void SetAIAircraft() { isAI = true; }
    void SetSide(int side) { myTeamId = side; }
    void SetOwnerName(const std::string& name) { ownerName = name; }
    void SetAct(bool act) { isAct = act; }
    void Fire();

    // Named calls.
    void SlowUpdate();
    void SlowTrack();
    void SlowCamera();
    void StopActive();
    void KeepWeaponViewOpen();

    // Guidance ended for good: the target left the gimbal limit while tracking.
    bool guidanceLost() const { return guidanceLost_; }

private:
    bool LocalHuman() const { return !isRemote && !isAI; }
    MissileWeaponView View() const;
    void ClearTarget();

    bool guidanceLost_ = false;
};

}  // namespace sortie
