/*
 * Turns look input into a limited pitch and yaw for a camera mount. Each update sets the turn
 * gains, derives the pitch limits from the height above ground, adds drag and axis input to x and
 * y, and writes the result on top of the angles recorded in Start. The pinch changes the shared
 * field of view, which CameraZoomController clamps and gives to its cameras. That same value
 * scales the turn gain for the next frame, so a zoomed-in view turns more slowly.
 */
#include "game/interaction/cameras/CameraMountZoomPan.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/input/InputName.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/frontend/InputSettingsController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/CameraZoomController.h"
#include "game/interaction/cameras/CameraZoomPanTouchController.h"

namespace sortie {

namespace {

// A gain the settings page never wrote turns at 1, as the stick gains do in a run without that page.
float Gain(float setting) {
    // Only an exact 0 counts as unset; a negative setting passes through and reverses the turn.
    return setting != 0.0f ? setting : 1.0f;
}

// An undeclared axis reads as 0, leaving the drag to work alone. There must be a current world, as
// the pointer is dereferenced unchecked.
float Axis(const engine::InputName& name) {
    engine::InputSystem& input = engine::InputSystem::Of(*engine::World::Current());
    return input.IsDeclared(name) ? input.GetAxis(name) : 0.0f;
}

// Read every frame: interned once, not looked up by text each time.
const engine::InputName& LookPitch() {
    static const engine::InputName name("Look Pitch");
    return name;
}

const engine::InputName& LookYaw() {
    static const engine::InputName name("Look Yaw");
    return name;
}

}  // namespace

void CameraMountZoomPan::Start() {
    // Shared by all mounts, so the start of any one of them undoes a telescope's reduction.
    telescopeHeadTurnSense = 1.0f;
    x = OffsetX;
    y = OffsetY;
    if (!camZoomPanTouch) camZoomPanTouch = world().FindObjectOfType<CameraZoomPanTouchController>();
    if (CameraZoomPanTouchController* touch = camZoomPanTouch.get()) {
        if (SimAircraft* own = ref_simaircraft_for_tail_cam_only.get())
            if (own->myRigid) touch->cameraMountController = own->myRigid->gameObject();
        // Written last, so the tagged player wins over the aircraft's own body when both exist.
        if (engine::GameObject* player = world().FindWithTag("Player")) touch->cameraMountController = player;
    }
    // The base that Turn's angles are added to, and the pose that ResetZoomPan restores.
    v3Org = transform()->localEulerAngles();
    transform()->SetLocalScale(engine::Vector3::one());
}

// Returns the mount to its start angles at once but leaves the field of view alone. With non-zero
// offsets, the next working Update adds them again.
void CameraMountZoomPan::ResetZoomPan() {
    transform()->SetLocalEulerAngles(v3Org);
    x = OffsetX;
    y = OffsetY;
}

// Only stores the angles: the next working Update clamps them and turns the mount.
void CameraMountZoomPan::SetXYRotation(const engine::Vector2& xyRotation) {
    x = xyRotation.x;
    y = xyRotation.y;
}

// Finds the height first and picks the limits from it afterwards. A spectated unit's ray result
// replaces the aircraft's own altitude; with neither, gndDist keeps its initial value and counts
// as unknown.
void CameraMountZoomPan::UpdateLimits() {
    if (SimAircraft* own = ref_simaircraft_for_tail_cam_only.get()) {
        gndDist = own->altitudeAGL;
    } else if (groundMode) {
        // These hold away from the ground too, since the later branches skip the wide limits in
        // ground mode.
        maxX_neg = -20.0f;
        maxX_pos = 90.0f;
    }
    if (engine::Transform* spectated = ref_for_spect_mode.get()) {
        engine::RaycastHit down;
        // The ray is 50 m long and starts 1 m up, so it finds ground down to 49 m below the unit.
        if (!engine::Physics::Raycast(spectated->position() + engine::Vector3::up(), engine::Vector3::down(), down,
                                      kGroundNear, kGroundLayers)) {
            gndDist = kGroundNear;
            if (!groundMode) {
                maxX_neg = -maxX;
                maxX_pos = maxX;
            }
            return;
        }
        // The ray starts a metre up so that a unit on the ground still finds it; the limits go by the unit's own
        // height above the ground.
        hit = down;
        gndDist = down.distance - 1.0f;
    }
    // The marker for an unknown height, -100, is itself below kGroundNear and has to be ruled out
    // separately.
    if (gndDist != kNoGroundDistance && gndDist < kGroundNear) {
        if (ref_for_spect_mode) {
            // The upward limit opens with height: 1.5 at 2 m, which forces a slight look down, 0
            // at 8 m and -8 at 40 m.
            maxX_neg = -0.25f * gndDist + 2.0f;
            maxX_pos = 162.0f;
        } else {
            maxX_neg = -5.0f;
            maxX_pos = 90.0f;
        }
    } else if (!groundMode) {
        maxX_neg = -maxX;
        maxX_pos = maxX;
    }
}

void CameraMountZoomPan::Turn(const engine::Vector3& angles) {
    using engine::SameBits;
    engine::Transform* t = transform();
    // Bit for bit, -0 and 0 apart: the same angles give the same rotation, and a rotation written since by anyone
    // else shows in the rotation or in the angles it reads back as.
    if (written_.made && SameBits(angles, written_.angles) && SameBits(t->localRotation(), written_.rotation) &&
        SameBits(t->localEulerAngles(), written_.readBack))
        return;
    t->SetLocalEulerAngles(angles);
    // Keeps what the transform returns after the write, because the next call compares against
    // those values, not just the angles passed in.
    written_ = {angles, t->localRotation(), t->localEulerAngles(), true};
}

void CameraMountZoomPan::Update() {
    if (MainUICanvasController::_isVR) return;
    // Also keeps a mount tied to another view from taking the same pinch off the shared field of
    // view.
    if (mainCameraIndex >= 0 && mainCameraIndex != CameraManager::index) return;
    // The names cross over: rotationXSense scales the yaw in y, rotationYSense the pitch in x.
    rotationXSense = Gain(InputSettingsController::Look_Hor_Sens) * telescopeHeadTurnSense * zoomHeadTurnSenseFactor;
    rotationYSense = Gain(InputSettingsController::Look_Ver_Sens) * telescopeHeadTurnSense * zoomHeadTurnSenseFactor;
    // Must come before the clamp on x, so that limits closing in near the ground move the look
    // even without input.
    UpdateLimits();
    const CameraZoomPanTouchController* touch = camZoomPanTouch.get();
    const engine::Vector3 drag = touch ? touch->AdjDelta : engine::Vector3::zero();
    // "Look Pitch" turns left and right, "Look Yaw" up and down: the input settings name them that way round.
    const float h = drag.x - Axis(LookPitch());
    const float v = Axis(LookYaw()) - drag.y;
    // The stored offset itself is clamped, so pushing against a limit builds up nothing that must
    // be unwound later.
    x = engine::Mathf::Clamp(x + v * rotationYSense, maxX_neg, maxX_pos);
    y = engine::Mathf::Clamp(y + h * rotationXSense, -maxY, maxY);
    // Roll is written as 0; v3Org.z is not carried over.
    Turn({x + v3Org.x, y + v3Org.y, 0.0f});
    if (touch) CameraZoomController::currentFOV -= touch->zoomMagnitude;
    // At 35 degrees the factor is 35 / 70 = 0.5, half the turn speed.
    if (!ignoreZoomHeadTurnSense) zoomHeadTurnSenseFactor = CameraZoomController::currentFOV / kFovPerTurnSense;
}

}  // namespace sortie

using sortie::CameraMountZoomPan;
SORTIE_REGISTER(CameraMountZoomPan) {
    c.Field("mainCameraIndex", &CameraMountZoomPan::mainCameraIndex);
    c.Field("ref_simaircraft_for_tail_cam_only", &CameraMountZoomPan::ref_simaircraft_for_tail_cam_only);
    c.Field("ref_for_spect_mode", &CameraMountZoomPan::ref_for_spect_mode);
    c.Field("rotationXSense", &CameraMountZoomPan::rotationXSense);
    c.Field("rotationYSense", &CameraMountZoomPan::rotationYSense);
    c.Field("OffsetX", &CameraMountZoomPan::OffsetX);
    c.Field("OffsetY", &CameraMountZoomPan::OffsetY);
    c.Field("groundMode", &CameraMountZoomPan::groundMode);
    c.Field("ignoreZoomHeadTurnSense", &CameraMountZoomPan::ignoreZoomHeadTurnSense);
    c.Field("zoomHeadTurnSenseFactor", &CameraMountZoomPan::zoomHeadTurnSenseFactor);
    c.Field("maxX", &CameraMountZoomPan::maxX);
    c.Field("maxY", &CameraMountZoomPan::maxY);
    c.Field("camZoomPanTouch", &CameraMountZoomPan::camZoomPanTouch);
    c.Field("terrainWaterlayer", &CameraMountZoomPan::terrainWaterlayer);
    c.Field("enableZoom", &CameraMountZoomPan::enableZoom);
    c.Field("extraZoomSense", &CameraMountZoomPan::extraZoomSense);
    c.Field("reverseX", &CameraMountZoomPan::reverseX);
    c.Field("reverseY", &CameraMountZoomPan::reverseY);
    c.Method("ResetZoomPan", &CameraMountZoomPan::ResetZoomPan);
    c.Method("SetXYRotation", &CameraMountZoomPan::SetXYRotation);
}
