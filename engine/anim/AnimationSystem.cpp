/*
 * Holds references to one world's animations and animators and advances them once per frame,
 * animations before animators. Components are added and removed through Add and Remove, and
 * BeforeLateUpdate records the frame count so that a second call in the same frame does nothing.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace sortie::engine {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return world.AddSystem<AnimationSystem>(world);
}

void AnimationSystem::Add(Animation* a) {
    AddOnce(animations_, a);
}
void AnimationSystem::Remove(Animation* a) {
    RemoveItem(animations_, a);
}
void AnimationSystem::Add(Animator* a) {
    AddOnce(animators_, a);
}
void AnimationSystem::Remove(Animator* a) {
    RemoveItem(animators_, a);
}

void AnimationSystem::BeforeLateUpdate(float dt) {
    if (lastFrame_ == world_.frameCount()) return;
    lastFrame_ = world_.frameCount();
    // Index loops: an event handler may enable or disable another animation meanwhile.
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        // The enabled state is read per item, since a handler run earlier in this pass may have
        // switched it off.
        Animation* a = animations_[i].get();
        if (a != nullptr && a->isActiveAndEnabled()) a->Advance(dt);
    }
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (a != nullptr && a->isActiveAndEnabled()) a->Advance(dt);
    }
}

}  // namespace sortie::engine
