/*
 * Turns the rigid body's motion into the flight data other code reads: airspeeds, Mach, altitude,
 * climb rate, attitude and height above ground. FixedUpdate derives the velocities each physics
 * step, while SlowUpdate handles drag, centre of mass, angles and the ground ray at a slower rate.
 * Start must first cache the transform and atmosphere, and altitude stays unchanged until
 * SlowUpdate has found the sea-level object. Pausing freezes the body and keeps its velocity for
 * the resume.
 */
#include "game/aircraft/flightmodel/SimAircraft.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/foundation/GlobalInput.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

namespace {
// Maps an Euler angle of 0 to 360 onto -180 to 180: 350 becomes -10, and exactly 180 stays 180.
float Signed180(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
}  // namespace

void SimAircraft::Awake() {
    topSpeed_ms = topSpeed_kmh * kKmhToMs;
}

void SimAircraft::Start() {
    // The limit is scaled in place, and isAI is read here once, so SetAIAircraft has to arrive
    // before Start for the factor to apply. The other branch writes a global that is shared beyond
    // this aircraft.
    if (isAI || GlobalInput::easyFlightModel)
        airfoil_G_limit *= 1.5f;
    else
        GlobalInput::heliStabConstant = 20.0f;
    atm = GetComponent<SimAtmosphere>();
    t = transform();
    const std::string& name = gameObject()->name;
    if (!myRigid) engine::Debug::LogError("SimAircraft on " + name + ": no rigid body set; the aircraft is not flown");
    if (!transformCG) engine::Debug::LogError("SimAircraft on " + name + ": no centre-of-gravity transform set");
    if (!alphaProbe && !isAI && !isHeli)
        engine::Debug::LogError("SimAircraft on " + name + ": no angle-of-attack probe surface set");
}

void SimAircraft::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void SimAircraft::OnDisable() {
    // Ends the repeat started in OnEnable, so switching the component off and on does not leave
    // two running.
    CancelInvoke("SlowUpdate");
}

void SimAircraft::FixedUpdate() {
    engine::Rigidbody* body = myRigid.get();
    const engine::Transform* self = t.get();
    if (body == nullptr || self == nullptr) return;
    const float dt = world().fixedDeltaTime();

    const engine::Quaternion q = self->rotation();
    // Holds only for unit rotations; it turns world vectors into the aircraft's frame, where z is
    // forward and y is up.
    const engine::Quaternion toBody(-q.x, -q.y, -q.z, q.w);  // a unit rotation's inverse is its conjugate

    vFuseAngular = body->angularVelocity();
    vFuseAngularLocal = toBody * vFuseAngular;
    vFuseGndSpeed = body->velocity();
    // The effective wind closes half the gap per second: a 0.02 s step covers 1 percent, so a new
    // 10 m/s wind adds 0.1 m/s in the first step. The clamp prevents overshoot on long steps.
    vW += (vWind - vW) * Mathf::Clamp01(0.5f * dt);
    vFuseAirSpeed = vFuseGndSpeed + vW;
    vFuseAirspeedLocal = toBody * vFuseAirSpeed;
    vFuseGndSpeedLocal = toBody * vFuseGndSpeed;

    // Moving backwards through the air reads as 0, while the ground speed below keeps its sign.
    fwdAirspeed = Mathf::Max(vFuseAirspeedLocal.z, 0.0f);
    fwdGndspeed = vFuseGndSpeedLocal.z;
    const SimAtmosphere* air = atm.get();
    const float sound = air != nullptr ? air->speed_of_sound : 0.0f;
    // The air has no speed of sound far above the model's ceiling; Mach stays finite there.
    fwdAirspeed_mach = sound > 0.0f ? fwdAirspeed / sound : 0.0f;
    const float density = air != nullptr ? air->density : airDensity;
    // Air thinner than the floor gives an indicated speed of 0 rather than a negative one.
    fwdIndicatedAirspeed = fwdAirspeed * Mathf::Max(density - kIndicatedFloor, 0.0f);
    upAirspeed = Mathf::Max(vFuseAirspeedLocal.y, 0.0f);

    if (tSeaLevel) altitude = self->position().y - tSeaLevel->position().y;
    // A climb of 0.4 m in a 0.02 s step gives 20 m/s. The previous altitude must be replaced after
    // this line, or the difference would be zero.
    verticalSpeed = (altitude - prevAltitude) / dt;
    prevAltitude = altitude;
}

void SimAircraft::SlowUpdate() {
    engine::Rigidbody* body = myRigid.get();
    const engine::Transform* self = t.get();
    if (self == nullptr) return;
    const float dt = world().deltaTime();

    const SimLandingGear* gear = simLandingGear.get();
    const float gearDrag = gear != nullptr && gear->isGearDown ? 0.5f * landingGearDrag_coef : 0.0f;
    if (const SimAtmosphere* air = atm.get()) airDensity = air->density;
    if (body != nullptr) {
        const float target = airDensity * (bodyDragCo + gearDrag);
        // Moves part of the way to the target on each call: with dt at 0.02 it closes 8 percent of
        // the gap. The clamp stops it from passing the target once dt exceeds 0.25.
        body->drag += (target - body->drag) * Mathf::Clamp01(4.0f * dt);
        // Setting the centre rebuilds the body's mass frame, so only a change is written.
        if (const engine::Transform* cg = transformCG.get();
            cg != nullptr && body->centerOfMass() != cg->localPosition())
            body->SetCenterOfMass(cg->localPosition());
    }

    const Vector3 euler = self->eulerAngles();
    bankAngle = Signed180(euler.z);
    // A nose-up attitude is a negative turn about x, so the sign is flipped: an Euler x of 350
    // gives a pitch of +10.
    pitchAngle = -Signed180(euler.x);

    if (aircraftInstable) {
        if (body != nullptr) body->angularDrag = 0.0f;
    } else if (!isHeli && !isAI) {
        if (const SimAirfoil* probe = alphaProbe.get()) alpha = probe->alpha;
        if (body != nullptr) body->angularDrag = 0.5f;
    }

    // The search repeats on each call until the tagged object exists; the ground ray starts on the
    // call after it is found.
    if (!tSeaLevel) {
        FindSeaLevel();
        return;
    }
    engine::RaycastHit hit;
    // A miss leaves hitGND and altitudeAGL at their last values.
    if (engine::Physics::Raycast(self->position(), Vector3::down(), hit, kGroundRay, kGroundMask)) {
        hitGND = hit;
        altitudeAGL = hit.distance;
    }
}

// Uses t without a check, so it relies on SlowUpdate having tested it first.
void SimAircraft::FindSeaLevel() {
    engine::GameObject* seaLevel = world().FindWithTag(seaLevelTag);
    if (seaLevel == nullptr) return;
    tSeaLevel = seaLevel->transform();
    // Both heights start from here, so the first climb rate is not the whole altitude over one step.
    altitude = prevAltitude = t->position().y - tSeaLevel->position().y;
}

void SimAircraft::SetAIAircraft() {
    isAI = true;
}

void SimAircraft::SetWind(Vector3 wind) {
    vWind = wind;
}

void SimAircraft::AircraftInStable() {
    aircraftInstable = true;
}

void SimAircraft::GamePause() {
    engine::Rigidbody* body = myRigid.get();
    if (body == nullptr) return;
    // Read before the freeze; GameResume lifts the constraints first and then writes the velocity
    // back, so the body is free to move when it gets it.
    savedMyVelocity = body->velocity();
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
}

void SimAircraft::GameResume() {
    engine::Rigidbody* body = myRigid.get();
    if (body == nullptr) return;
    body->constraints = engine::RigidbodyConstraints::None;
    body->SetVelocity(savedMyVelocity);
}

void SimAircraft::GameRestart() {
    // The saved velocity is cleared as well, so a resume after a restart begins at rest.
    savedMyVelocity = Vector3::zero();
    if (engine::Rigidbody* body = myRigid.get()) body->SetVelocity(Vector3::zero());
}

}  // namespace sortie

using sortie::SimAircraft;
// OnEnable and OnDisable refer to SlowUpdate by this string, so a rename has to change all three
// places.
SORTIE_REGISTER(SimAircraft) {
    using A = SimAircraft;
    c.Field("isAI", &A::isAI);
    c.Field("isHeli", &A::isHeli);
    c.Field("stallSpeed", &A::stallSpeed);
    c.Field("topSpeed_kmh", &A::topSpeed_kmh);
    c.Field("airfoil_G_limit", &A::airfoil_G_limit);
    c.Field("bodyDragCo", &A::bodyDragCo);
    c.Field("myRigid", &A::myRigid);
    c.Field("transformCG", &A::transformCG);
    c.Field("airfoils_cl_offset", &A::airfoils_cl_offset);
    c.Field("airfoils_cd_offset", &A::airfoils_cd_offset);
    c.Field("vWind", &A::vWind);
    c.Field("seaLevelTag", &A::seaLevelTag);
    c.Field("simLandingGear", &A::simLandingGear);
    c.Field("landingGearDrag_coef", &A::landingGearDrag_coef);
    c.Field("alphaProbe", &A::alphaProbe);
    c.Field("maxAOA", &A::maxAOA);
    c.Method("SetAIAircraft", &A::SetAIAircraft);
    c.Method("GamePause", &A::GamePause);
    c.Method("GameResume", &A::GameResume);
    c.Method("GameRestart", &A::GameRestart);
    c.Method("SetWind", &A::SetWind);
    c.Method("AircraftInStable", &A::AircraftInStable);
    c.Method("SlowUpdate", &A::SlowUpdate);
}
