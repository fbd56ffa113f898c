#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class VR_Cockpit_Hands;

// The pilot's hand models in a VR cockpit: they follow the tracked controllers, or a pose they were attached to.
class VR_Cockpit_Hands_Player_Init : public engine::Component {
public:
    static constexpr float kLateStart = 5.0f;  // s

    engine::Ref<engine::Transform> leftPlayerHand, rightPlayerHand;
    engine::Ref<engine::Transform> leftHandAttachTransform, rightHandAttachTransform;
    engine::Ref<VR_Cockpit_Hands> handsXRController;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LateStart();
    void HandReleaseAction(engine::Transform* grabPointTransform, bool isLeftHandGrabbed);
    void HandGrabAction(engine::Transform* grabPointTransform, engine::GameObject* lever);

private:
    // What a hand last followed: while neither the pose nor anything above the hand has moved since, following
    // again would write the hand the very values it holds. The transforms are told by instance id, not address: a
    // transform made where a destroyed one was is another.
    struct Followed {
        int hand = 0;
        int pose = 0;
        int under = 0;             // the hand's parent then (0: none)
        std::uint64_t poseAt = 0;  // the pose's poseVersion() it read
        std::uint64_t handAt = 0;  // the hand's poseVersion() it left
    };
    static void Follow(engine::Transform* hand, const engine::Transform* pose, Followed& last);

    Followed left_, right_;
};

}  // namespace sortie
