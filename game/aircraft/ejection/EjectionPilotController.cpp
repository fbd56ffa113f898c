/*
 * Takes an ejected pilot from launch to touchdown. Start queues four timed steps: view and
 * controls, canopy, rocket kick and end of burn. After the burn, Update watches the height and
 * calls Separate below the deployment altitude; this drops the seat and broadcasts DeployChute,
 * which opens the chute and starts the swing. The steps steer Update through shared flags such as
 * isMotorAct, isSeatDetach and isActiveStab. Landing destroys the object, and a fixed lifetime
 * does so if no landing comes.
 */
#include "game/aircraft/ejection/EjectionPilotController.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr const char* kCameraRigs[] = {"CamPivot1", "CamPivot2", "CamPivot3"};

// A part thrown off the seat: its own body, the seat's velocity, a push and a spin; it goes after a while.
void ThrowOff(GameObject* part, const Vector3& velocity, const Vector3& push, engine::World& world, float lifetime) {
    // Detached first, so the part no longer follows the seat once it has its own velocity.
    part->transform()->SetParent(nullptr, true);
    auto* body = part->GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = part->AddComponent<engine::Rigidbody>();
    body->SetVelocity(velocity);
    body->AddForce(push);
    world.Destroy(part, lifetime);
}
}  // namespace

void EjectionPilotController::Report(const std::string& what) const {
    // The player's own pilot only: an AI battle ejects many.
    if (!local()) return;
    engine::Debug::Log("ejected pilot: " + what);
}

void EjectionPilotController::Start() {
    // The first swing amplitude in degrees, which Update later shrinks toward kSwingRest. The
    // random start below shifts the phase, so pilots ejected together do not swing in step.
    swingFactor = engine::Random::Range(90.0f, 120.0f);
    randomSwingStartTime = engine::Random::Range(0.0f, 3.14f);
    if (auto* rocket = GetComponent<engine::AudioSource>()) rocket->Play();
    if (goFlames) goFlames->SetActive(false);
    flightENV = world().FindWithTag("FlightEnvironment");
    if (GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    Invoke("SlowStart1", 0.0f);
    Invoke("SlowStart2", 0.0f);
    Invoke("SlowStart3", kRocketKickDelay);
    // Both this delay and the kick delay count from Start, so 2.0 s and 0.5 s would give a burn of
    // 1.5 s. rocketMotorTime must be the longer one, or SlowStart3 would switch the motor on after
    // SlowStart4 had switched it off.
    Invoke("SlowStart4", rocketMotorTime);
    world().Destroy(gameObject(), kLifetime);
}

// Moves the player's view and controls from the aircraft to the pilot. AI and remote pilots leave
// here, as the camera rigs and the control mode belong to the player.
void EjectionPilotController::SlowStart1() {
    if (!local()) return;
    if (tCamMount) tCamMount->gameObject()->tag = "EjectedPilot";
    for (const char* tag : kCameraRigs)
        if (GameObject* rigObject = world().FindWithTag(tag)) world().Destroy(rigObject);
    // Without a manager in the world, the static mode is set directly, so the flight controls
    // still read NONE.
    if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
        manager->SetControlMode(BasicTouchControlManager::ControlMode::NONE);
    else
        BasicTouchControlManager::currentControlMode = BasicTouchControlManager::ControlMode::NONE;
    if (const GameObject* prefab = CameraPivot_template_3.get()) {
        GameObject* pivot = world().Instantiate(prefab, transform()->position(), Quaternion::identity());
        camPivot = pivot;
        // In first person the pivot rides on the head mount with no offset or turn of its own.
        // Otherwise it is left unparented, where the pilot was when it was made.
        if (isFPVMode && tFPV_HeadMount) {
            pivot->transform()->SetParent(tFPV_HeadMount.get(), false);
            pivot->transform()->SetLocalPosition(Vector3::zero());
            pivot->transform()->SetLocalRotation(Quaternion::identity());
        }
    }
}

void EjectionPilotController::SlowStart2() {
    if (GameObject* canopy = goCanopy.get()) {
        const engine::Transform* t = transform();
        // Thrown 30000 N up and 5000 N backward along the pilot's own axes, so the direction
        // follows the aircraft's attitude at ejection.
        ThrowOff(canopy, velocity, t->up() * 30000.0f - t->forward() * 5000.0f, world(), kPartLifetime);
        // Needs no null check: ThrowOff has just added a body if the canopy had none.
        auto* body = canopy->GetComponent<engine::Rigidbody>();
        body->mass = 30.0f;
        body->drag = 1.0f;
        // The spin is given about the canopy's own x axis and turned into world axes.
        body->SetAngularVelocity(canopy->transform()->TransformDirection({40.0f, 0.0f, 0.0f}));
    }
    if (go_1_PilotSeated) go_1_PilotSeated->SetActive(true);
    if (go_2_ChuteOpen) go_2_ChuteOpen->SetActive(false);
}

// Gives the pilot a body of its own and cuts it loose from its parent. The later steps reach that
// body through rig, which they test for null because it may not be set yet.
void EjectionPilotController::SlowStart3() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = gameObject()->AddComponent<engine::Rigidbody>();
    rig = body;
    body->mass = mass;
    body->drag = drag;
    body->angularDrag = angularDrag;
    // Takes the platform's velocity at the moment of the kick and falls back to the stored one.
    // Without it the pilot would leave the aircraft without its forward motion.
    body->SetVelocity(platformRig ? platformRig->velocity() : velocity);
    if (tCG) body->SetCenterOfMass(tCG->localPosition());
    transform()->SetParent(nullptr, true);
    // A single kick; while isMotorAct is set, Update supplies the lasting thrust.
    body->AddForce(transform()->up() * initialForce);
    isMotorAct = true;
    if (goFlames) goFlames->SetActive(true);
    // Acts on the whole world, so any changed time scale ends with the kick.
    world().SetTimeScale(1.0f);
}

void EjectionPilotController::SlowStart4() {
    // From the end of the burn the seat collides.
    for (engine::Collider* collider : GetComponents<engine::Collider>())
        collider->isTrigger = false;
    isMotorAct = false;
    if (goFlames) world().Destroy(goFlames.get());
    // Arms the altitude test in Update. Until the burn ends the seat stays on, however low the
    // pilot is.
    isSeatDetach = true;
}

void EjectionPilotController::PushForward() {
    if (engine::Rigidbody* body = rig.get())
        body->AddForce(transform()->forward() * (kPushForwardShare * durationForce));
    // Update starts to level the seat from the first of these calls, so the launch itself keeps
    // the aircraft's attitude.
    enableEarlyStabilize = true;
}

// Schedules the seat's removal. Counted from separation, the seat lasts kSeatCollider plus
// kPartLifetime.
void EjectionPilotController::AddColliderForSeat() {
    if (goSeat) world().Destroy(goSeat.get(), kPartLifetime);
}

void EjectionPilotController::Separate() {
    // Cleared first, so Update separates the seat only once.
    isSeatDetach = false;
    separatedAt = world().time();
    Report("seat away at " + engine::Format::Number(ASL, "0") + " m above sea level");
    if (GameObject* seatModel = goSeat.get()) {
        const engine::Rigidbody* pilot = rig.get();
        seatModel->transform()->SetParent(nullptr, true);
        auto* body = seatModel->GetComponent<engine::Rigidbody>();
        if (body == nullptr) body = seatModel->AddComponent<engine::Rigidbody>();
        rigSeat = body;
        body->mass = kSeatMass;
        // Shares the pilot's drag, or the configured one when the pilot has no body yet.
        body->drag = pilot != nullptr ? pilot->drag : drag;
        body->angularDrag = 0.5f;
        if (pilot != nullptr) {
            // The seat starts with the pilot's motion and spin, so the two part through the
            // backward push below and not by a jump.
            body->SetVelocity(pilot->velocity());
            body->SetAngularVelocity(pilot->angularVelocity());
        }
        body->AddForce(-transform()->forward() * kSeatPush);
        Invoke("AddColliderForSeat", kSeatCollider);
    }
    // Sent by name to this object and those below it, so DeployChute must stay registered under
    // this name.
    BroadcastMessage("DeployChute", {}, engine::SendMessageOptions::RequireReceiver);
}

// Waits first, then changes models and drag. A pilot who touches down during the wait counts as
// landed without a chute.
engine::Routine EjectionPilotController::DeployChute() {
    co_await engine::Seconds(kChuteDelay);
    // isActiveStab hands the rotation to the swing in Update, while isChuteOpen decides what
    // Landing reports and requests.
    isChuteOpen = isActiveStab = true;
    chuteOpenedAt = world().time();
    Report("chute open");
    if (go_1_PilotSeated) go_1_PilotSeated->SetActive(false);
    if (go_2_ChuteOpen) go_2_ChuteOpen->SetActive(true);
    if (engine::Rigidbody* body = rig.get()) {
        body->drag = 1.0f;
        body->angularDrag = 0.1f;
    }
}

void EjectionPilotController::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    if (isMotorAct) {
        // Per rendered frame, as the motor was tuned: more frames push harder.
        if (engine::Rigidbody* body = rig.get()) body->AddForce(t->up() * durationForce);
        // Queued anew on each motor frame, so the forward pushes trail the upward ones by the
        // delay and go on briefly after the burn.
        Invoke("PushForward", kPushForwardDelay);
    }
    if (earlyStabFact > 0.0f && enableEarlyStabilize) {
        // Keeps the heading and drops pitch and roll. The turn covers a share of what is left: a
        // dt of 0.02 s and a factor of 2 close 4 percent of the gap per frame.
        const Quaternion upright = Quaternion::Euler({0.0f, t->eulerAngles().y, 0.0f});
        t->SetRotation(Quaternion::Slerp(t->rotation(), upright, dt * earlyStabFact));
    }
    // Without a sea-level object the world's own y serves as the height.
    ASL = t->position().y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);
    if (isActiveStab) {
        swingTime = static_cast<float>(world().time()) + randomSwingStartTime;
        // Closes a quarter of the gap to kSwingRest per second, or 0.5 percent in a 0.02 s frame.
        // The clamp stops a very long frame from overshooting.
        swingFactor += (kSwingRest - swingFactor) * engine::Mathf::Clamp01(dt * 0.25f);
        const float swing = swingFactor * std::sin(swingTime * swingSpeed);
        // Pitch and roll get the same angle and the heading is kept. Being written last, it
        // replaces the levelling done above in the same frame.
        t->SetRotation(Quaternion::Euler({swing, t->eulerAngles().y, swing}));
    }
    // Tested after ASL is renewed. A pilot already below the altitude when the burn ends separates
    // on the next update.
    if (isSeatDetach && ASL < chuteDeployAlt) Separate();
}

// Judges only the first contact point of a collision. A collision without contacts or a collider,
// or on a layer other than water or ground, is ignored and the fall goes on.
void EjectionPilotController::Landing(const engine::Collision& collision) {
    if (isTouchGround || collision.contacts.empty()) return;
    const engine::Collider* ground = collision.contacts.front().otherCollider;
    if (ground == nullptr) return;
    const int layer = ground->gameObject()->layer();
    if (layer != kWaterLayer && layer != kGroundLayer) return;
    // Set before anything is sent, so a further contact before the object is gone cannot report or
    // request twice.
    isTouchGround = true;
    Report(isChuteOpen ? "landed under the chute" : "hit the ground without a chute");
    if (isChuteOpen && !isRemote && !downedPilotTemplateName.empty() && flightENV) {
        // Nobody handles the downed-pilot request yet; it must not be an error.
        const Vector3 sea = tSeaLevel ? tSeaLevel->position() : Vector3::zero();
        // The record has no field names, so its order is the contract: rotation, position relative
        // to the sea, template name, side code.
        std::vector<engine::Value> request{transform()->rotation(), transform()->position() - sea,
                                           downedPilotTemplateName, PrimarySideCode};
        flightENV->BroadcastMessage("RequestSpawnSceneObject", engine::Value::Record(std::move(request)));
        flightENV->BroadcastMessage("PlayerParachuteLanded");
    }
    // Also reached without an open chute, when no downed pilot is requested.
    world().Destroy(gameObject());
}

}  // namespace sortie

using sortie::EjectionPilotController;
SORTIE_REGISTER(EjectionPilotController) {
    using P = EjectionPilotController;
    c.Field("isRemote", &P::isRemote);
    c.Field("isAI", &P::isAI);
    c.Field("PrimarySideCode", &P::PrimarySideCode);
    c.Field("downedPilotTemplateName", &P::downedPilotTemplateName);
    c.Field("mass", &P::mass);
    c.Field("drag", &P::drag);
    c.Field("angularDrag", &P::angularDrag);
    c.Field("tCG", &P::tCG);
    c.Field("initialForce", &P::initialForce);
    c.Field("durationForce", &P::durationForce);
    c.Field("rocketMotorTime", &P::rocketMotorTime);
    c.Field("chuteDeployAlt", &P::chuteDeployAlt);
    c.Field("earlyStabFact", &P::earlyStabFact);
    c.Field("swingSpeed", &P::swingSpeed);
    c.Field("tCamMount", &P::tCamMount);
    c.Field("CameraPivot_template_3", &P::CameraPivot_template_3);
    c.Field("isFPVMode", &P::isFPVMode);
    c.Field("tFPV_HeadMount", &P::tFPV_HeadMount);
    c.Field("goCanopy", &P::goCanopy);
    c.Field("goFlames", &P::goFlames);
    c.Field("goSeat", &P::goSeat);
    c.Field("go_1_PilotSeated", &P::go_1_PilotSeated);
    c.Field("go_2_ChuteOpen", &P::go_2_ChuteOpen);
    // The names given to Invoke and to the chute broadcast must match these strings, so a renamed
    // step has to change in both places.
    c.Method("SlowStart1", &P::SlowStart1);
    c.Method("SlowStart2", &P::SlowStart2);
    c.Method("SlowStart3", &P::SlowStart3);
    c.Method("SlowStart4", &P::SlowStart4);
    c.Method("PushForward", &P::PushForward);
    c.Method("AddColliderForSeat", &P::AddColliderForSeat);
    c.Method("DeployChute", &P::DeployChute);
}
