/*
 * Polls the gear animation four times a second and sets act on each listed wheel animator, which
 * gates their compression, spin and spring work but not their animation playback.
 */
#include "game/flightkit/VantoSkyra_WheelSuspenstionOptimize.h"

#include "engine/anim/Animator.h"
#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_WheelSuspensionAnimator.h"

namespace sortie {

void VantoSkyra_WheelSuspenstionOptimize::Start() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void VantoSkyra_WheelSuspenstionOptimize::SlowUpdate() {
    const engine::Animator* a = animator.get();
    if (a == nullptr) return;
    gearAnimationTime = a->GetCurrentAnimatorStateInfo(gearAnimationLayer).normalizedTime;
    // With reverse off, a gear time of 0.5 gives act false and 0.0 gives act true; reverse swaps
    // the two.
    const bool moved = gearAnimationTime > kDownPose;
    for (const auto& leg : wheelCodes)
        if (leg) leg->act = moved ? reverse : !reverse;
}

}  // namespace sortie

using sortie::VantoSkyra_WheelSuspenstionOptimize;
SORTIE_REGISTER(VantoSkyra_WheelSuspenstionOptimize) {
    using W = VantoSkyra_WheelSuspenstionOptimize;
    c.Field("animator", &W::animator);
    c.Field("wheelCodes", &W::wheelCodes);
    c.Field("gearAnimationLayer", &W::gearAnimationLayer);
    c.Field("reverse", &W::reverse);
    c.Method("SlowUpdate", &W::SlowUpdate);
}
