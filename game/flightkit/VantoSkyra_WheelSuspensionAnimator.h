#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {
class Animator;
class Renderer;
class WheelCollider;
}  // namespace sortie::engine

namespace sortie {

// One wheel of a kit aircraft: its suspension leg's animation follows the compression, the wheel model spins, and
// the spring softens toward its fully extended target in the air.
class VantoSkyra_WheelSuspensionAnimator : public engine::Component {
public:
    static constexpr float kRemoteExtraTravel = 0.1f;  // m more suspension on a remote copy

    engine::Ref<engine::WheelCollider> wheel;
    engine::Ref<engine::Transform> tWheel;
    engine::Ref<engine::Animator> animator;
    std::string animationName;
    int animationLayer = 0;
    float spinDirection = 1.0f;
    bool act = true;
    engine::Ref<engine::Renderer> wheelRender;  // defaults to the wheel model's
    float suspensionOutput = 0.0f;              // 0 extended .. 1 compressed
    engine::WheelHit wheelHit;
    engine::Ref<engine::Transform> t;
    bool isRemote = false;
    engine::JointSpring spring;
    float saved_targetSpringPosition = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The leg's compression from its top, the radius and the ground's height, bounded to 0..1; a zero suspension
    // distance gives 0.
    static float Compression(float legHeight, float radius, float groundHeight, float suspensionDistance);

private:
    bool Visible() const;
    int StateHash();

    // The leg state's hash, worked out again only when the name changes: the wheel plays it every frame.
    std::string hashedName_;
    int stateHash_ = 0;
    bool hashed_ = false;
};

}  // namespace sortie
