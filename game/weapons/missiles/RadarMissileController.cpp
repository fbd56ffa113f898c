/*
 * Flies a missile that depends on the carrier's radar for its target. Fire arms it and schedules
 * the start of tracking, the camera and the end of guidance. From then on FixedUpdate sets the
 * drag, copies the radar's single-target track, checks the gimbal and steers through
 * MissileGuidance. SlowUpdate handles the read-out and the target's warning at a slower rate,
 * using the speed, altitude and target that FixedUpdate stored. Remote copies leave FixedUpdate at
 * once, so they do no steering of their own.
 */
#include "game/weapons/missiles/RadarMissileController.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/missiles/MissileGuidance.h"
#include "game/weapons/missiles/MissileWeaponView.h"

namespace sortie {

void RadarMissileController::Awake() {
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    // The identity object stays hidden while the missile hangs; Fire shows it and gives it its
    // side and layer.
    if (identityGameObject) identityGameObject->SetActive(false);
    if (textUI_speed) textUI_speed->gameObject()->SetActive(false);
}

void RadarMissileController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowSeconds, kSlowSeconds);
}

void RadarMissileController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void RadarMissileController::Start() {
    if (!tSeaLevel)
        if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    if (!rigMissile) rigMissile = GetComponentInParent<engine::Rigidbody>(true);
    tMissile = rigMissile ? rigMissile->transform() : transform();
    // The search starts at the parent because one from the missile itself would find the missile's
    // own body first.
    if (engine::Transform* parent = tMissile->parent())
        ownerRig = parent->gameObject()->GetComponentInParent<engine::Rigidbody>(true);
    if (!flirScreen)
        if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>()) flirScreen = manager->flirScreen;
}

// Both references go together: the warning and the splash call test targetRig, while steering
// tests tTarget.
void RadarMissileController::ClearTarget() {
    tTarget.reset();
    targetRig.reset();
}

void RadarMissileController::Fire() {
    // The launch warning reaches the tracked target before the missile leaves the rail.
    if (controllerRadar) controllerRadar->SendRadarMissileLaunch();
    if (LocalHuman() && textUI_speed) textUI_speed->gameObject()->SetActive(true);
    if (engine::GameObject* id = identityGameObject.get()) {
        id->SetActive(true);
        id->BroadcastMessage("SetSide", myTeamId);
        id->SetLayer(myTeamId == 1 ? MainGamePlay::team1_layer_id : MainGamePlay::team2_layer_id);
    }
    // The two flags part later: StopActive clears isAct, but fired stays set, so the drag is still
    // updated while the missile coasts.
    isAct = fired = true;
    if (isAI && rigMissile) rigMissile->angularDrag = MissileGuidance::kAIAngularDrag;
    launchTime = static_cast<float>(world().time());
    ChatPilotSpeak::SendSpeakCommand(isRemote, myTeamId, fireSpeakCommand, isAI, ownerName);
    // This must precede the timers below, which read the delay. With a delay of 2 s and a duration
    // of 50 s, tracking starts at 2 s and ends at 52 s; an AI carrier's missile would track from 0
    // to 50 s.
    if (isAI) guidanceDelay = 0.0f;
    // As the heat seeker: all three from the launch.
    Invoke("SlowTrack", guidanceDelay);
    Invoke("SlowCamera", guidanceDelay + kCameraSeconds);
    Invoke("StopActive", guidanceDuration + guidanceDelay);
}

void RadarMissileController::SlowTrack() {
    // Guidance ended by the gimbal limit cannot be started again by this call.
    if (!guidanceLost_) isTrack = true;
}

MissileWeaponView RadarMissileController::View() const {
    return {cameraOutside.get(), flirScreen.get(), textUI_speed.get()};
}

void RadarMissileController::SlowCamera() {
    if (LocalHuman()) View().Open(*this);
}

void RadarMissileController::KeepWeaponViewOpen() {
    View().KeepOpen();
}

void RadarMissileController::StopActive() {
    isAct = false;
    isTrack = false;
    View().Close(*this, LocalHuman());
}

void RadarMissileController::SlowUpdate() {
    if (!isAct) return;
    if (LocalHuman()) {
        speed_mach = View().ReadMach(speed, altitude, topSpeed);
        if (fired && speed_mach < kCameraOffMach) {
            // The repeating call has to stop first, or it would switch the screen on again after
            // the view is closed.
            CancelInvoke("KeepWeaponViewOpen");
            View().Show(false);
        }
    }
    // The warning is repeated on each slow update while the radar holds the track; it stops when
    // targetRig is cleared.
    if (isTrack && targetRig) targetRig->gameObject()->BroadcastMessage("IncomingMissileRadar", rigMissile.get());
}

void RadarMissileController::FixedUpdate() {
    // A store that hangs with its seeker off neither flies nor looks: it ends here without reading its body.
    if (isRemote || (!fired && !isAct)) return;
    engine::Rigidbody* body = rigMissile.get();
    if (fired && body != nullptr) {
        // Without a sea-level object the altitude is the plain world height.
        altitude = body->position().y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);
        body->drag = MissileGuidance::AirDrag(altitude, missileBaseDrag);
    }
    if (!isAct) return;
    if (body == nullptr) {
        rigMissile = GetComponentInParent<engine::Rigidbody>(true);
        return;
    }
    const engine::Transform* missile = tMissile ? tMissile.get() : transform();
    // Heading only, with pitch and roll at zero; this is the attitude that remains when no target
    // is found below.
    if (tSteering) tSteering->SetEulerAngles({0.0f, missile->eulerAngles().y, 0.0f});
    speed = body->velocity().magnitude();

    // Semi-active: only the radar's single-target track lights the target.
    const GenericRadarController* radar = controllerRadar.get();
    // Losing the single-target track drops the target but leaves isTrack set, so steering resumes
    // if the radar regains a track before guidance time runs out.
    if (radar == nullptr || radar->current_mode != GenericRadarController::RADAR_MODE::STT) {
        ClearTarget();
        return;
    }
    tTarget = radar->STT_target;
    targetRig = radar->STT_target_rig;
    engine::Transform* target = tTarget.get();
    if (target == nullptr) return;
    const engine::Vector3 targetPos = target->position();
    if (tSteering) tSteering->LookAt(targetPos);
    if (!isTrack) return;

    if (tGimbal) {
        tGimbal->LookAt(targetPos);
        // During the grace period the limit check is not called at all, so the gimbal is neither
        // clamped nor read back. A missile fired at 100 s is first checked at 103 s.
        const bool grace =
            isAI && static_cast<float>(world().time()) - launchTime < MissileGuidance::kAIGimbalGraceSeconds;
        if (!grace && MissileGuidance::GimbalExceeded(*tGimbal, gimbalMax, gimbal_X, gimbal_Y)) {
            isTrack = false;
            // Unlike a lost radar track, this loss is final: isTrack is cleared and SlowTrack will
            // not set it again.
            guidanceLost_ = true;
            ClearTarget();
            tGimbal->SetLocalRotation(engine::Quaternion::identity());
            return;
        }
    }
    const engine::Rigidbody* tr = targetRig.get();
    // Leading needs the target's velocity, so without a body, or with leadTarget off, the missile
    // aims at the target's present position.
    interceptPos = tr != nullptr && leadTarget ? Utilities::FirstOrderIntercept(body->position(), body->velocity(),
                                                                                speed, targetPos, tr->velocity())
                                               : targetPos;
    // At zero speed the last turn rate is kept.
    if (speed > 0.0f) maxTurnRate = MissileGuidance::MaxTurnRate(turningGForce, speed);
    MissileGuidance::Steer(*body, interceptPos, speed, maxTurnRate, world().fixedDeltaTime());
}

void RadarMissileController::OnDestroy() {
    // The splash call is made only if a target body is still held at the end; a missile that lost
    // its target goes silently.
    if (targetRig) ChatPilotSpeak::SendSpeakCommand(isRemote, myTeamId, splashSpeakCommand, isAI, ownerName);
    // The missile may be destroyed before StopActive runs, so the pilot's view is closed here too.
    if (LocalHuman()) View().Show(false);
}

}  // namespace sortie

using sortie::RadarMissileController;
// The method names must match the strings used by the timers, including "KeepWeaponViewOpen",
// which MissileWeaponView starts on this component.
SORTIE_REGISTER(RadarMissileController) {
    using R = RadarMissileController;
    c.Field("controllerRadar", &R::controllerRadar);
    c.Field("rigMissile", &R::rigMissile);
    c.Field("myTeamId", &R::myTeamId);
    c.Field("ownerName", &R::ownerName);
    c.Field("isRemote", &R::isRemote);
    c.Field("isAI", &R::isAI);
    c.Field("gimbalMax", &R::gimbalMax);
    c.Field("guidanceDuration", &R::guidanceDuration);
    c.Field("loftFactor", &R::loftFactor);
    c.Field("fuseTriggerRadius", &R::fuseTriggerRadius);
    c.Field("leadTarget", &R::leadTarget);
    c.Field("turningGForce", &R::turningGForce);
    c.Field("missileBaseDrag", &R::missileBaseDrag);
    c.Field("guidanceDelay", &R::guidanceDelay);
    c.Field("manuever_drag_factor", &R::manuever_drag_factor);
    c.Field("maxRange_non_manuever", &R::maxRange_non_manuever);
    c.Field("maxRange_manuever", &R::maxRange_manuever);
    c.Field("minRange", &R::minRange);
    c.Field("cameraOutside", &R::cameraOutside);
    c.Field("tGimbal", &R::tGimbal);
    c.Field("tSteering", &R::tSteering);
    c.Field("identityGameObject", &R::identityGameObject);
    c.Field("textUI_speed", &R::textUI_speed);
    c.Field("fireSpeakCommand", &R::fireSpeakCommand);
    c.Field("splashSpeakCommand", &R::splashSpeakCommand);
    c.Method("SetRemoteMode", &R::SetRemoteMode);
    c.Method("SetAIAircraft", &R::SetAIAircraft);
    c.Method("SetSide", &R::SetSide);
    c.Method("SetOwnerName", &R::SetOwnerName);
    c.Method("SetAct", &R::SetAct);
    c.Method("Fire", &R::Fire);
    c.Method("SlowUpdate", &R::SlowUpdate);
    c.Method("SlowTrack", &R::SlowTrack);
    c.Method("SlowCamera", &R::SlowCamera);
    c.Method("StopActive", &R::StopActive);
    c.Method("KeepWeaponViewOpen", &R::KeepWeaponViewOpen);
}
