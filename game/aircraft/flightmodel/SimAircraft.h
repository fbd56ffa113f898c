#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

class SimAirfoil;
class SimAtmosphere;
class SimLandingGear;

// The body of an aircraft on the own flight model, next to its rigid body on the root. It adds no force but body
// drag and damping; it publishes the flight state (airspeeds, Mach, altitude, attitude, angle of attack) that the
// rest of the model, the instruments, effects, weapons and AI read.
class SimAircraft : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.04f;       // s between slow ticks
    static constexpr int kGroundMask = 272;           // water and ground (layers 4 and 8)
    static constexpr float kGroundRay = 50000.0f;     // m
    static constexpr float kKmhToMs = 0.277778f;      // m/s per km/h
    static constexpr float kIndicatedFloor = 0.225f;  // kg/m^3 taken off the density for the indicated airspeed

    bool isAI = false;
    bool isHeli = false;          // the slow tick leaves angle of attack and angular damping alone
    float stallSpeed = 88.0f;     // m/s
    float topSpeed_kmh = 200.0f;  // km/h
    float topSpeed_ms = 0.0f;     // m/s, from topSpeed_kmh when created
    float airfoil_G_limit = 12.0f;
    float bodyDragCo = 0.0f;  // times the air density, the body's linear damping
    engine::Ref<engine::Rigidbody> myRigid;
    engine::Ref<engine::Transform> transformCG;  // its local position is the body's centre of mass
    float airfoils_cl_offset = 0.0f;
    float airfoils_cd_offset = 0.0f;
    engine::Vector3 vWind;
    std::string seaLevelTag = "SeaLevel";
    engine::Ref<SimLandingGear> simLandingGear;
    float landingGearDrag_coef = 0.025f;  // half of it is added while the gear is down
    engine::Ref<SimAirfoil> alphaProbe;   // the surface whose angle of attack is the aircraft's
    float maxAOA = 10.0f;                 // degrees

    // Published state.
    engine::Ref<engine::Transform> t;
    engine::Ref<SimAtmosphere> atm;
    engine::Ref<engine::Transform> tSeaLevel;
    engine::Vector3 vFuseAngular, vFuseAngularLocal;  // rad/s
    engine::Vector3 vFuseGndSpeed, vFuseGndSpeedLocal;
    engine::Vector3 vW;  // the wind applied: vWind smoothed
    engine::Vector3 vFuseAirSpeed, vFuseAirspeedLocal;
    float fwdAirspeed = 0.0f;  // m/s, never negative
    float fwdGndspeed = 0.0f;  // m/s, negative when rolling backwards
    float upAirspeed = 0.0f;   // m/s, never negative
    float fwdAirspeed_mach = 0.0f;
    float fwdIndicatedAirspeed = 0.0f;  // m/s
    float altitude = 0.0f;              // m above the sea-level reference
    float prevAltitude = 0.0f;
    float verticalSpeed = 0.0f;  // m/s
    float airDensity = 1.0f;     // kg/m^3
    float bankAngle = 0.0f;      // degrees, -180..180
    float pitchAngle = 0.0f;     // degrees, nose up positive
    float alpha = 0.0f;          // degrees
    float altitudeAGL = 0.0f;    // m
    engine::RaycastHit hitGND;
    bool aircraftInstable = false;  // a surface was lost: the body's rotation is free
    engine::Vector3 savedMyVelocity;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void SetAIAircraft();
    void GamePause();
    void GameResume();
    void GameRestart();
    void SetWind(engine::Vector3 wind);
    void AircraftInStable();
    void SlowUpdate();

private:
    void FindSeaLevel();
};

}  // namespace sortie
