/*
 * Start measures the height above ground and chooses between an air start and a ground start. An
 * air start gives forward speed and soon raises gear and flaps; a ground start sets the aircraft
 * on the surface. The player, known by its tag, also gets its throttle set and its engines started
 * by broadcast messages. Later steps run as delayed named calls.
 */
#include "game/foundation/SnapOnTerrain.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/text/Format.h"
#include "game/foundation/UISliderLock.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

// Works on the touch slider found in the current world; without a manager, its control or the
// slider, nothing happens.
void SetTouchThrottle(float value) {
    auto* manager = engine::World::Current()->FindObjectOfType<BasicTouchControlManager>();
    if (manager == nullptr || !manager->advTouchControl || !manager->advTouchControl->sldThrottle) return;
    engine::Slider* slider = manager->advTouchControl->sldThrottle;
    // Through the lock, so its next check keeps the value instead of undoing it.
    if (auto* lock = slider->GetComponent<UISliderLock>()) {
        lock->SetSliderValue(value);
        return;
    }
    slider->SetValue(value);
}

bool SnapOnTerrain::isPlayer() const {
    return CompareTag("Player");
}

void SnapOnTerrain::Start() {
    rig = GetComponent<engine::Rigidbody>();
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), Vector3::down(), hit, kHeightRayLength, kHeightLayers)) {
        engine::Debug::Log("Snap On Terrain AGL: " + engine::Format::Number(altitudeAGL));
        // When the ray hits nothing, altitudeAGL keeps the value it had, and that value decides
        // the start below.
        altitudeAGL = hit.distance;
    }
    // Instant combat starts in the air at any height.
    if (MainGamePlay::gameMode == MainGamePlay::GameMode::InstantCombat || altitudeAGL > kAirStartHeight)
        AirStartRun();
    else
        GroundStartRun();
}

void SnapOnTerrain::AirStartRun() {
    engine::Debug::Log("Snap On Terrain AirStart");
    // Scaled by height: nothing on the ground, full speed from 2000 m up (higher starts are not pushed faster).
    const float share = engine::Mathf::Min(altitudeAGL / kFullSpeedHeight, 1.0f);
    // The speed replaces any earlier velocity. At 500 m the share is 0.25, so a startForwardSpeed
    // of 200 gives 50.
    if (rig) rig->SetVelocity(transform()->forward() * startForwardSpeed * share);
    if (isPlayer()) {
        SetTouchThrottle(0.75f);
        BroadcastMessage("AirStart");
        BroadcastMessage("EngineQuickStartNow");
    }
    // Applies to every aircraft, not just the player, one second after the speed is set.
    Invoke("LateGearUp", 1.0f);
}

void SnapOnTerrain::LateGearUp() {
    BroadcastMessage("ToggleGear", true);
    BroadcastMessage("RetractFlaps");
    BroadcastMessage("RePair");
    BroadcastMessage("RePair");
}

void SnapOnTerrain::GroundStartRun() {
    engine::Debug::Log("Snap On Terrain GroundStart");
    if (!isPlayer()) {
        // Others settle by a delayed call and get no throttle or engine messages; the player is
        // placed at once.
        Invoke("SnapOn", 4.0f);
        return;
    }
    SetTouchThrottle(0.0f);
    SnapOn();
    // With cold start on, the engines are left as they are and no power update is scheduled.
    if (!GamePlaySettingsController::enableColdStart) {
        BroadcastMessage("EngineQuickStartNow");
        Invoke("Late_PowerSourceUpdate", 10.0f);
    }
}

void SnapOnTerrain::Late_PowerSourceUpdate() {
    BroadcastMessage("PowerSourceUpdate");
}

// Moves the aircraft to the surface under it, or leaves it alone when the ray finds none.
void SnapOnTerrain::SnapOn() {
    engine::Transform* t = transform();
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), Vector3::down(), hit, kSnapRayLength, kSnapLayers)) return;
    // Read before the rotation is replaced, since the surface rotation below does not carry the
    // heading.
    const float heading = t->eulerAngles().y;
    // Subtracting offset.y means a negative offset raises the aircraft: -1.5 sets it 1.5 higher.
    // The x and z parts of offset are not used.
    t->SetPosition({hit.point.x, hit.point.y + kSnapLift - offset.y, hit.point.z});
    t->SetRotation(Quaternion::FromToRotation(Vector3::up(), hit.normal));
    // Other aircraft stop here, with the heading that the surface rotation gives and their
    // velocity unchanged.
    if (!isPlayer()) return;
    // The player keeps the heading it was placed with; pitch and roll follow the surface.
    const Vector3 e = t->eulerAngles();
    t->SetEulerAngles({e.x, heading, e.z});
    // A moving deck carries the aircraft along. The hit object is the body's when the collider belongs to one.
    if (hit.transform != nullptr && rig) {
        // Searches the hit object and its children; ground without a body leaves the velocity
        // alone. It is copied once, at the snap.
        if (auto* deck = hit.transform->GetComponentInChildren<engine::Rigidbody>()) rig->SetVelocity(deck->velocity());
    }
}

}  // namespace sortie

using sortie::SnapOnTerrain;
SORTIE_REGISTER(SnapOnTerrain) {
    c.Field("offset", &SnapOnTerrain::offset);
    c.Field("startForwardSpeed", &SnapOnTerrain::startForwardSpeed);
    c.Field("altitudeAGL", &SnapOnTerrain::altitudeAGL);
    c.Field("rig", &SnapOnTerrain::rig);
    c.Method("AirStartRun", &SnapOnTerrain::AirStartRun);
    c.Method("SnapOn", &SnapOnTerrain::SnapOn);
    c.Method("LateGearUp", &SnapOnTerrain::LateGearUp);
    c.Method("Late_PowerSourceUpdate", &SnapOnTerrain::Late_PowerSourceUpdate);
}
