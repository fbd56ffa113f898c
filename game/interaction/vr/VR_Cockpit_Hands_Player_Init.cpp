/*
 * Keeps the pilot's hand models on the tracked controllers. Awake has the rig make new controllers
 * and hangs the models on them; five seconds after Start the models move under this object
 * instead. Update copies the pose to follow onto the models all along, whichever parent they have.
 * An attach transform takes the place of the controller until HandReleaseAction clears it.
 */
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Init.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/vr/VR_Cockpit_Hands.h"

namespace sortie {

namespace {

// Parents the hand to the controller and zeroes its local position and rotation, so the two
// coincide. A missing hand or controller leaves things as they are.
void Hang(engine::Transform* hand, engine::Component* controller) {
    if (hand == nullptr || controller == nullptr) return;
    hand->SetParent(controller->transform(), false);
    hand->SetLocalPosition(engine::Vector3::zero());
    hand->SetLocalEulerAngles(engine::Vector3::zero());
}

}  // namespace

void VR_Cockpit_Hands_Player_Init::Awake() {
    if (!handsXRController) handsXRController = world().FindObjectOfType<VR_Cockpit_Hands>(true);
    VR_Cockpit_Hands* hands = handsXRController.get();
    if (hands == nullptr) return;
    // Init must come before the two Hang calls, because it replaces the controllers they hang the
    // hands on.
    hands->Init();
    Hang(leftPlayerHand.get(), hands->leftController.get());
    Hang(rightPlayerHand.get(), hands->rightController.get());
}

void VR_Cockpit_Hands_Player_Init::Start() {
    Invoke("LateStart", kLateStart);
}

// Takes the hands off the controllers; from here on it is Follow alone that moves them with the
// devices.
void VR_Cockpit_Hands_Player_Init::LateStart() {
    if (leftPlayerHand) leftPlayerHand->SetParent(transform());
    if (rightPlayerHand) rightPlayerHand->SetParent(transform());
}

void VR_Cockpit_Hands_Player_Init::Follow(engine::Transform* hand, const engine::Transform* pose, Followed& last) {
    if (hand == nullptr || pose == nullptr) return;
    // Every edit of a transform or above it moves its poseVersion() on: equal versions, equal values. The pose is
    // read with its version, in one walk up its chain, whether or not it moved: most frames it did.
    engine::Vector3 position;
    engine::Quaternion rotation;
    const std::uint64_t poseAt = pose->ReadWorldPose(position, rotation);
    const engine::Transform* under = hand->parent();
    const int underId = under != nullptr ? under->GetInstanceID() : 0;
    // Skips the write when hand, pose and parent are the same objects as last time and neither
    // version has moved. Anything else that moved the hand changes its version, so the pose is
    // written again.
    if (last.hand == hand->GetInstanceID() && last.pose == pose->GetInstanceID() && last.under == underId &&
        last.poseAt == poseAt && last.handAt == hand->poseVersion())
        return;
    hand->SetPositionAndRotation(position, rotation);
    // The hand's version is read after the write. Read before it, the write itself would look like
    // a movement in the next frame and the skip would never happen.
    last = {hand->GetInstanceID(), pose->GetInstanceID(), underId, poseAt, hand->poseVersion()};
}

void VR_Cockpit_Hands_Player_Init::Update() {
    const VR_Cockpit_Hands* hands = handsXRController.get();
    const engine::Transform* leftDevice = hands && hands->leftController ? hands->leftController->transform() : nullptr;
    const engine::Transform* rightDevice =
        hands && hands->rightController ? hands->rightController->transform() : nullptr;
    // The sides are chosen independently: one hand can hold an attach pose while the other follows
    // its device. With neither available Follow gets null and leaves the hand where it is.
    Follow(leftPlayerHand.get(), leftHandAttachTransform ? leftHandAttachTransform.get() : leftDevice, left_);
    Follow(rightPlayerHand.get(), rightHandAttachTransform ? rightHandAttachTransform.get() : rightDevice, right_);
}

// Clears the attach pose of the releasing side alone, so the next Update returns that hand to its
// controller.
void VR_Cockpit_Hands_Player_Init::HandReleaseAction(engine::Transform*, bool isLeftHandGrabbed) {
    if (isLeftHandGrabbed && leftHandAttachTransform)
        leftHandAttachTransform = nullptr;
    else if (!isLeftHandGrabbed && rightHandAttachTransform)
        rightHandAttachTransform = nullptr;
}

void VR_Cockpit_Hands_Player_Init::HandGrabAction(engine::Transform*, engine::GameObject*) {
    // Grabbing does not attach the hand: the models keep following the controllers.
}

}  // namespace sortie

using sortie::VR_Cockpit_Hands_Player_Init;
SORTIE_REGISTER(VR_Cockpit_Hands_Player_Init) {
    c.Field("leftPlayerHand", &VR_Cockpit_Hands_Player_Init::leftPlayerHand);
    c.Field("rightPlayerHand", &VR_Cockpit_Hands_Player_Init::rightPlayerHand);
    c.Field("leftHandAttachTransform", &VR_Cockpit_Hands_Player_Init::leftHandAttachTransform);
    c.Field("rightHandAttachTransform", &VR_Cockpit_Hands_Player_Init::rightHandAttachTransform);
    c.Field("handsXRController", &VR_Cockpit_Hands_Player_Init::handsXRController);
    // Start passes this same string to Invoke, so the two have to be changed together.
    c.Method("LateStart", &VR_Cockpit_Hands_Player_Init::LateStart);
}
