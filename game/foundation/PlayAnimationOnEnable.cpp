/*
 * Enable and disable each prepare the clip's animation state, speed and start time, then leave the
 * start itself to PlayClip through a delayed named call. State looks the state up afresh each
 * time, and without one neither schedules anything.
 */
#include "game/foundation/PlayAnimationOnEnable.h"

#include "engine/core/Register.h"

namespace sortie {

engine::AnimationState* PlayAnimationOnEnable::State() const {
    if (!targetAnimation || !animationClip) return nullptr;
    return targetAnimation->GetState(animationClip->name);
}

void PlayAnimationOnEnable::OnEnable() {
    engine::AnimationState* state = State();
    if (state == nullptr) return;
    // Set again on each enable, because a reverse play leaves the speed negative.
    state->speed = animationSpeed;
    Invoke("PlayClip", delay);
}

void PlayAnimationOnEnable::OnDisable() {
    if (!playReverseWhenDisable) return;
    engine::AnimationState* state = State();
    if (state == nullptr) return;
    // A negative speed runs towards zero, so the play head has to begin at the end of the clip.
    state->time = state->length();
    state->speed = -animationSpeed;
    // Named calls outlive the disable, so the reverse play still comes.
    Invoke("PlayClip", delay);
}

void PlayAnimationOnEnable::PlayClip() {
    // Checked again because the references may have emptied during the delay.
    if (!targetAnimation || !animationClip) return;
    targetAnimation->clip = animationClip;
    targetAnimation->Play(animationClip->name);
}

}  // namespace sortie

using sortie::PlayAnimationOnEnable;
SORTIE_REGISTER(PlayAnimationOnEnable) {
    c.Field("targetAnimation", &PlayAnimationOnEnable::targetAnimation);
    c.Field("animationClip", &PlayAnimationOnEnable::animationClip);
    c.Field("delay", &PlayAnimationOnEnable::delay);
    c.Field("animationSpeed", &PlayAnimationOnEnable::animationSpeed);
    c.Field("playReverseWhenDisable", &PlayAnimationOnEnable::playReverseWhenDisable);
    c.Method("PlayClip", &PlayAnimationOnEnable::PlayClip);
}
