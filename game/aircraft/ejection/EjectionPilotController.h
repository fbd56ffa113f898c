#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
struct Collision;
}  // namespace sortie::engine

namespace sortie {

// The ejected seat and its pilot: a rocket kick and burn out of the aircraft, the seat's separation below the
// chute-opening height, the parachute with a swing that dies down, and the landing on ground or water, where the pilot
// object goes and the local player asks the flight environment for a downed pilot. For the local player it also
// takes over the view from the aircraft's camera rigs.
class EjectionPilotController : public engine::Component {
public:
    static constexpr float kRocketKickDelay = 0.25f;  // s after creation
    static constexpr float kLifetime = 600.0f;        // s
    static constexpr float kPushForwardDelay = 0.5f;  // s
    static constexpr float kPushForwardShare = 0.3f;  // of durationForce
    static constexpr float kChuteDelay = 0.5f;        // s from separation to an open chute
    static constexpr float kSwingRest = 5.0f;         // degrees the swing decays to
    static constexpr float kSeatMass = 150.0f;        // kg of the separated seat
    static constexpr float kSeatPush = 20000.0f;      // N backward
    static constexpr float kSeatCollider = 2.0f;      // s before the separated seat is set to go
    static constexpr float kPartLifetime = 20.0f;     // s of a thrown-off part
    static constexpr int kWaterLayer = 4;
    static constexpr int kGroundLayer = 8;

    engine::Ref<engine::Rigidbody> platformRig;
    engine::Vector3 velocity;
    bool isRemote = false;
    bool isAI = false;
    int PrimarySideCode = 0;
    std::string downedPilotTemplateName = "AI_US_downed_pilot_network";
    float mass = 130.0f;  // kg, seat with pilot
    float drag = 0.1f;
    float angularDrag = 0.1f;
    engine::Ref<engine::Transform> tCG;
    float initialForce = 100000.0f;  // N along the seat's up
    float durationForce = 5000.0f;   // N a rendered frame while the motor burns
    float rocketMotorTime = 1.0f;    // s
    float chuteDeployAlt = 3000.0f;  // m above the sea-level reference
    float earlyStabFact = 0.0f;
    float swingFactor = 120.0f;  // degrees
    float swingSpeed = 1.0f;
    float randomSwingStartTime = 0.0f;
    engine::Ref<engine::Transform> tCamMount;
    engine::Ref<engine::GameObject> CameraPivot_template_3;
    bool isFPVMode = false;
    engine::Ref<engine::Transform> tFPV_HeadMount;
    engine::Ref<engine::GameObject> goCanopy, goFlames, goSeat, go_1_PilotSeated, go_2_ChuteOpen;
    engine::Ref<engine::GameObject> flightENV;
    engine::Ref<engine::Transform> tSeaLevel;
    float ASL = 0.0f;
    bool isMotorAct = false, isSeatDetach = false, isChuteOpen = false, isActiveStab = false, isTouchGround = false,
         enableEarlyStabilize = false;
    engine::Ref<engine::Rigidbody> rig, rigSeat;
    engine::Ref<engine::GameObject> camPivot;
    float swingTime = 0.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override { Landing(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { Landing(collision); }

    // Named calls and the chute routine.
    void SlowStart1();
    void SlowStart2();
    void SlowStart3();
    void SlowStart4();
    void PushForward();
    void AddColliderForSeat();
    engine::Routine DeployChute();

    // When the seat left the pilot and when the chute opened, game time; -1 until then.
    double separatedAt = -1.0;
    double chuteOpenedAt = -1.0;

private:
    void Landing(const engine::Collision& collision);
    void Separate();
    bool local() const { return !isRemote && !isAI; }
    // One line in the log for the player's own pilot.
    void Report(const std::string& what) const;
};

}  // namespace sortie
