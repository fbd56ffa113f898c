/*
 * Measures the height once with a downward ray, picks a ground or an air start from it, and then
 * overrides the rigid body in each physics step until timed calls end the hold. Two flags drive
 * FixedUpdate: _lock forces the velocity and keeps the inputs off, ground_mode places the aircraft
 * on the surface. Both kinds of start queue StopLockRigid, which is the step that gives the inputs
 * back.
 */
#include "game/flightkit/VantoSkyra_SnapOnTerrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/VantoSkyra_GearControl.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/foundation/SnapOnTerrain.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

// At creation, so the start mode is in place before the engines read it when they start.
void VantoSkyra_SnapOnTerrain::Awake() {
    if (!m_vehicle) m_vehicle = GetComponent<Controller>();
    if (!aircraftRig) aircraftRig = GetComponent<engine::Rigidbody>();
    if (!gearControl) gearControl = GetComponentInChildren<VantoSkyra_GearControl>(true);

    _lock = false;
    RaycastHit hit;
    // Starting 1 m up lets an origin lying right on the surface still hit it. The distance
    // includes that metre, so an origin 49 m up measures 50 and gets an air start.
    const Vector3 origin = transform()->position() + Vector3::up() * kHeightRayLift;
    // On a miss altitude_AGL keeps its earlier value; the default of 0 selects the ground start.
    if (Physics::Raycast(origin, Vector3::down(), hit, kHeightRayLength, kGroundLayers)) altitude_AGL = hit.distance;
    if (altitude_AGL < kAirStartHeight) {
        GroundStart();
        return;
    }
    if (gearControl && gearControl->gearLever) gearControl->gearLever->UpdateRender(1);
    AirStart();
}

void VantoSkyra_SnapOnTerrain::GroundStart() {
    if (m_vehicle)
        m_vehicle->m_startMode =
            GamePlaySettingsController::enableColdStart ? Controller::StartMode::Cold : Controller::StartMode::Hot;
    _lock = true;
    ground_mode = true;
    HoldInputs();
    // For the 8 s between these two calls the aircraft is no longer placed on the surface, but its
    // velocity is still overwritten each step.
    Invoke("StopGroundMode", kGroundHoldTime);
    Invoke("StopLockRigid", kGroundLockTime);
    SetTouchThrottle(kGroundThrottle);
}

void VantoSkyra_SnapOnTerrain::AirStart() {
    // The direction is fixed once, here; a later change of heading does not bend the path.
    lockVelocity = transform()->forward() * cruiseSpeed_ms;
    _lock = true;
    HoldInputs();
    // An aircraft that begins in flight needs its engines, so the cold-start setting is not
    // consulted.
    if (m_vehicle) m_vehicle->m_startMode = Controller::StartMode::Hot;
    Invoke("GearUp", kAirGearUpTime);
    Invoke("StopLockRigid", kAirLockTime);
    SetTouchThrottle(kAirThrottle);
}

// Off at once as well as every physics step: a frame may pass before the first step, and the hub must not
// publish in it.
void VantoSkyra_SnapOnTerrain::HoldInputs() {
    VantoSkyra_Input::enableControlInputs = false;
}

void VantoSkyra_SnapOnTerrain::FixedUpdate() {
    engine::Rigidbody* body = aircraftRig.get();
    if (_lock) {
        VantoSkyra_Input::enableControlInputs = false;
        if (body != nullptr) {
            body->SetVelocity(lockVelocity);
            body->SetAngularVelocity(Vector3::zero());
        }
    }
    if (!ground_mode) return;
    RaycastHit hit;
    // Cast from 100 m above, so the surface is found even when the origin is below it. With the
    // default offset, ground at height 12 puts the origin at 15.
    const Vector3 origin = transform()->position() + Vector3::up() * kSnapRayLift;
    if (!Physics::Raycast(origin, Vector3::down(), hit, kSnapRayLength, kGroundLayers)) return;
    if (body != nullptr)
        body->SetPosition(hit.point + _offset);
    else
        transform()->SetPosition(hit.point + _offset);
}

void VantoSkyra_SnapOnTerrain::StopGroundMode() {
    ground_mode = false;
}

void VantoSkyra_SnapOnTerrain::StopLockRigid() {
    // Both flags are cleared before the removal, so a physics step that still came in between
    // would change nothing.
    _lock = false;
    ground_mode = false;
    VantoSkyra_Input::enableControlInputs = true;
    engine::Object::Destroy(this);
}

void VantoSkyra_SnapOnTerrain::GearUp() {
    if (gearControl) gearControl->RunGearUP();
}

}  // namespace sortie

using sortie::VantoSkyra_SnapOnTerrain;
SORTIE_REGISTER(VantoSkyra_SnapOnTerrain) {
    using S = sortie::VantoSkyra_SnapOnTerrain;
    c.Field("m_vehicle", &S::m_vehicle);
    c.Field("aircraftRig", &S::aircraftRig);
    c.Field("gearControl", &S::gearControl);
    c.Field("_offset", &S::_offset);
    c.Field("altitude_AGL", &S::altitude_AGL);
    c.Field("cruiseSpeed_ms", &S::cruiseSpeed_ms);
    c.Method("StopGroundMode", &S::StopGroundMode);
    c.Method("StopLockRigid", &S::StopLockRigid);
    c.Method("GearUp", &S::GearUp);
}
