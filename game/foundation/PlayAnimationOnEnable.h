#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// Plays a clip when enabled, after `delay`; played backwards from its end when disabled, if asked.
class PlayAnimationOnEnable : public engine::Component {
public:
    engine::Ref<engine::Animation> targetAnimation;
    engine::ClipRef animationClip;
    float delay = 0.0f;  // s
    float animationSpeed = 1.0f;
    bool playReverseWhenDisable = false;

    void OnEnable() override;
    void OnDisable() override;

    void PlayClip();

private:
    engine::AnimationState* State() const;
};

}  // namespace sortie
