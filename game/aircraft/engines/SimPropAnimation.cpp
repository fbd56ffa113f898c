/*
 * Reads the engine's RPM and the forward ground speed ten times a second, and sets from them the
 * clip's speed and which of the two renderer sets is shown. A missing clip does not stop the
 * renderers from switching, but a missing engine leaves everything as it was.
 */
#include "game/aircraft/engines/SimPropAnimation.h"

#include "engine/core/Register.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"

namespace sortie {

namespace {
engine::AnimationState* ClipState(engine::Animation* anim, const std::string& name) {
    return anim != nullptr ? anim->GetState(name) : nullptr;
}
}  // namespace

void SimPropAnimation::Start() {
    if (engine::AnimationState* state = ClipState(propAnimation.get(), propAnimationClip)) {
        state->blendMode = engine::AnimationBlendMode::Blend;
        // A state was found, so propAnimation is known to be set here.
        propAnimation->Blend(propAnimationClip, 1.0f, 0.0f);
    }
}

void SimPropAnimation::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimPropAnimation::OnDisable() {
    CancelInvoke("SlowUpdate");
}

// The two sets are always opposite; empty references in either list are skipped.
void SimPropAnimation::ShowSpinning(bool spinning) {
    for (const engine::Ref<engine::Renderer>& r : propSpinRender)
        if (r) r->SetEnabled(spinning);
    for (const engine::Ref<engine::Renderer>& r : propStaticRender)
        if (r) r->SetEnabled(!spinning);
}

void SimPropAnimation::SlowUpdate() {
    const SimTurbineEngine* engineModel = propEngine.get();
    if (engineModel == nullptr) return;
    engine::AnimationState* state = ClipState(propAnimation.get(), propAnimationClip);
    if (engineModel->engineDestroyed) {
        // A destroyed engine gets no windmilling share and shows still blades at any RPM.
        propRPM = engineModel->engineRPM;
        ShowSpinning(false);
    } else {
        const SimAircraft* body = aircraft.get();
        // With the engine stopped, 30 m/s gives 120 RPM, above the default limit of 100, so the
        // disc shows; 25 m/s gives exactly 100 and keeps the still blades.
        propRPM = engineModel->engineRPM + kWindmillPerMs * (body != nullptr ? body->fwdGndspeed : 0.0f);
        ShowSpinning(propRPM > propMaxRenderStaticRPM);
    }
    if (state != nullptr) state->speed = propRPM * propAnimationFactor;
}

}  // namespace sortie

using sortie::SimPropAnimation;
SORTIE_REGISTER(SimPropAnimation) {
    using P = SimPropAnimation;
    c.Field("aircraft", &P::aircraft);
    c.Field("propEngine", &P::propEngine);
    c.Field("propAnimation", &P::propAnimation);
    c.Field("propAnimationClip", &P::propAnimationClip);
    c.Field("propSpinRender", &P::propSpinRender);
    c.Field("propStaticRender", &P::propStaticRender);
    c.Field("propMaxRenderStaticRPM", &P::propMaxRenderStaticRPM);
    c.Field("propAnimationFactor", &P::propAnimationFactor);
    c.Method("SlowUpdate", &P::SlowUpdate);
}
