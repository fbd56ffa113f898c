#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sortie::engine {

class Animation;
class Animator;

// Advances every enabled animation component once a frame, after Update and routines and before LateUpdate.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(world) {}
    // The world's system, made on first use.
    static AnimationSystem& Of(World& world);

    int order() const override { return 100; }
    void BeforeLateUpdate(float dt) override;

    void Add(Animation* a);
    void Remove(Animation* a);
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    World& world_;
    int lastFrame_ = -1;  // a system made inside another's hook can be called twice in a frame; once is enough
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace sortie::engine
