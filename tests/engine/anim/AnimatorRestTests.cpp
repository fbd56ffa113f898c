#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

// Hold rests at the end of its clip; Swing moves the door and flap and goes back to the end of Hold once its time
// is two clips long; Hold goes to Swing on Go, or by itself four clips in while Auto is set. A second layer, weighing
// nothing at first, nudges the flap.
ControllerRef RestController() {
    auto hold = std::make_shared<AnimationClip>();
    hold->name = "Hold";
    hold->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 0.25f, 3.0f));
    hold->SetCurve("Door/Flap", "localEulerAngles.x", AnimationCurve::Constant(0.0f, 0.25f, 30.0f));
    auto swing = std::make_shared<AnimationClip>();
    swing->name = "Swing";
    swing->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 20.0f));
    swing->SetCurve("Door/Flap", "localEulerAngles.x", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 90.0f));
    auto nudge = std::make_shared<AnimationClip>();
    nudge->name = "Nudge";
    nudge->SetCurve("Door/Flap", "localPosition.z", AnimationCurve::Constant(0.0f, 1.0f, 7.0f));

    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", AnimatorControllerParameterType::Float, 1.0f, 0, false},
                     {"Go", AnimatorControllerParameterType::Trigger, 0.0f, 0, false},
                     {"Auto", AnimatorControllerParameterType::Bool, 0.0f, 0, false}};
    AnimatorLayerDef base;
    base.name = "Base";
    base.defaultState = "Hold";
    base.states = {{"Hold", hold, 1.0f, "", "", false}, {"Swing", swing, 1.0f, "Speed", "", false}};
    base.transitions = {
        {"Hold", "Swing", {{"Go", AnimatorConditionMode::If, 0.0f}}, false, 1.0f, 0.1f, 0.0f},
        {"Hold", "Swing", {{"Auto", AnimatorConditionMode::If, 0.0f}}, true, 4.0f, 0.05f, 0.0f},
        {"Swing", "Hold", {}, true, 2.0f, 0.1f, 1.0f},
    };
    AnimatorLayerDef trim;
    trim.name = "Trim";
    trim.states = {{"Nudge", nudge, 1.0f, "", "", false}};
    c->layers = {base, trim};
    return c;
}

// One world with one rig, made with the quick rest check on or off.
struct Rig {
    explicit Rig(bool quick) : world(Settings(quick)), log(world) {
        root = world.CreateGameObject("Rig", nullptr, false);
        door = world.CreateGameObject("Door", root->transform());
        flap = world.CreateGameObject("Flap", door->transform());
        doorRef = door;
        flapRef = flap;
        animator = root->AddComponent<Animator>();
        animator->runtimeAnimatorController = RestController();
        root->SetActive(true);
    }
    static World::Settings Settings(bool quick) {
        World::Settings s;
        s.quickAnimatorRest = quick;
        return s;
    }

    // Everything the frame leaves that a reader can see, as bits; a part destroyed reads as one marker.
    std::vector<std::uint32_t> Seen() const {
        std::vector<std::uint32_t> out;
        auto put = [&out](float v) { out.push_back(std::bit_cast<std::uint32_t>(v)); };
        for (const GameObject* go : {doorRef.get(), flapRef.get()}) {
            if (go == nullptr) {
                out.push_back(0xdeadu);
                continue;
            }
            const Transform* t = go->transform();
            for (float v : {t->localPosition().x, t->localPosition().y, t->localPosition().z, t->localRotation().x,
                            t->localRotation().y, t->localRotation().z, t->localRotation().w})
                put(v);
        }
        for (int layer = 0; layer < animator->layerCount(); ++layer) {
            const AnimatorStateInfo now = animator->GetCurrentAnimatorStateInfo(layer);
            const AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(layer);
            out.push_back(static_cast<std::uint32_t>(now.fullPathHash));
            put(now.normalizedTime);
            out.push_back(static_cast<std::uint32_t>(next.fullPathHash));
            put(next.normalizedTime);
            put(animator->GetLayerWeight(layer));
        }
        out.push_back(animator->GetBool("Go") ? 1u : 0u);
        return out;
    }

    World world;
    test::LogCapture log;
    GameObject* root = nullptr;
    GameObject* door = nullptr;
    GameObject* flap = nullptr;
    Ref<GameObject> doorRef, flapRef;  // what Seen reads: null once destroyed
    Animator* animator = nullptr;
};

struct RestCase {
    const char* name;
    std::function<void(Rig&)> change;      // made once, before the frames
    std::function<void(Rig&)> everyFrame;  // made before each frame's step, as an actuator would
};

const RestCase kRestCases[] = {
    {"left alone", [](Rig&) {}, nullptr},
    {"a parameter the state's speed reads", [](Rig& r) { r.animator->SetFloat("Speed", 0.5f); }, nullptr},
    {"a trigger, then the exit time back", [](Rig& r) { r.animator->SetTrigger("Go"); }, nullptr},
    {"a value written as it was", [](Rig& r) { r.animator->SetFloat("Speed", 1.0f); }, nullptr},
    {"another writer moves the door",
     [](Rig& r) {
         r.door->transform()->SetLocalPosition({1.0f, 42.0f, 0.0f});
     },
     nullptr},
    {"another writer turns the flap",
     [](Rig& r) { r.flap->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f)); }, nullptr},
    {"the animator disabled and the door moved meanwhile",
     [](Rig& r) {
         r.animator->SetEnabled(false);
         r.door->transform()->SetLocalPosition({0.0f, -8.0f, 0.0f});
     },
     nullptr},
    {"the animator enabled again", [](Rig& r) { r.animator->SetEnabled(true); }, nullptr},
    {"the second layer weighs in", [](Rig& r) { r.animator->SetLayerWeight(1, 1.0f); }, nullptr},
    {"the second layer halves", [](Rig& r) { r.animator->SetLayerWeight(1, 0.5f); }, nullptr},
    {"the second layer leaves", [](Rig& r) { r.animator->SetLayerWeight(1, 0.0f); }, nullptr},
    {"played at one level every frame", nullptr, [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"played past the end every frame", nullptr, [](Rig& r) { r.animator->Play("Hold", 0, 3.0f); }},
    {"another state played from its start", [](Rig& r) { r.animator->Play("Swing", 0, 0.0f); }, nullptr},
    {"a state of the weightless layer played", [](Rig& r) { r.animator->Play("Nudge", 1, 0.0f); }, nullptr},
    {"stopped, then run on", [](Rig& r) { r.animator->speed = 0.0f; }, nullptr},
    {"run on at speed", [](Rig& r) { r.animator->speed = 1.0f; }, nullptr},
    {"cross-faded to the state it is in", [](Rig& r) { r.animator->CrossFade("Hold", 0.5f, 0); }, nullptr},
    {"a bool that lets an exit time pass", [](Rig& r) { r.animator->SetBool("Auto", true); }, nullptr},
    {"the bool cleared again", [](Rig& r) { r.animator->SetBool("Auto", false); }, nullptr},
    {"rebound", [](Rig& r) { r.animator->Rebind(); }, nullptr},
    {"given its controller anew", [](Rig& r) { r.animator->SetController(RestController()); }, nullptr},
};

// Runs the cases one after another on a pair of rigs, each from where the last left off, and compares everything
// each frame leaves, to the bit. `enter` readies a rig before anything is done to it (its world, its switches).
void SideBySide(Rig& a, Rig& b, const std::vector<RestCase>& cases, const std::function<void(Rig&)>& enter) {
    Rig* both[] = {&a, &b};
    int frame = 0;
    auto step = [&](const RestCase& c) {
        ++frame;
        for (Rig* r : both) {
            enter(*r);
            if (c.everyFrame) c.everyFrame(*r);
            r->world.Step(1.0f / 60.0f);
        }
        EXPECT_EQ(a.Seen(), b.Seen()) << "frame " << frame;
    };
    // The door moved some frame of the run (the rigs are not both frozen from the start).
    std::vector<std::uint32_t> first = b.Seen();
    bool moved = false;
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (Rig* r : both) {
            enter(*r);
            if (c.change) c.change(*r);
        }
        for (int i = 0; i < 150; ++i) {  // past every clip, fade and exit time
            step(c);
            moved = moved || b.Seen() != first;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(a.log.Count(LogLevel::Warning), b.log.Count(LogLevel::Warning));
}

// The cases follow one another on the same pair of rigs, each from where the last left off: an animator resting
// then woken every way, frame by frame the same to the bit with the quick rest check as without it.
TEST(AnimatorRest, TheQuickCheckLeavesWhatTheFullOneLeavesFrameByFrame) {
    Rig quick(true);
    Rig full(false);
    SideBySide(quick, full, std::vector<RestCase>(std::begin(kRestCases), std::end(kRestCases)),
               [](Rig& r) { r.world.MakeCurrent(); });
}

// Plays asked again and again, as actuators and wheels ask them each frame, between everything else that moves a
// layer: held still (speed 0) or running, the same level or another, signed zeros and a NaN, a state that is not
// there, fades, transitions, a new controller.
const RestCase kReplayCases[] = {
    {"held still at one level", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"held still, the time kept", nullptr, [](Rig& r) { r.animator->Play("Hold", 0, Animator::kKeepTime); }},
    {"held still, any layer", nullptr, [](Rig& r) { r.animator->Play("Hold", -1, 0.25f); }},
    {"held still at zero", nullptr, [](Rig& r) { r.animator->Play("Hold", 0, 0.0f); }},
    {"held still at minus zero", nullptr, [](Rig& r) { r.animator->Play("Hold", 0, -0.0f); }},
    {"held still at NaN", nullptr,
     [](Rig& r) { r.animator->Play("Hold", 0, std::numeric_limits<float>::quiet_NaN()); }},
    {"two levels in turn", nullptr,
     [](Rig& r) { r.animator->Play("Hold", 0, r.world.frameCount() % 2 == 0 ? 0.2f : 0.7f); }},
    {"two states in turn", nullptr,
     [](Rig& r) { r.animator->Play(r.world.frameCount() % 3 == 0 ? "Swing" : "Hold", 0, 0.4f); }},
    {"a state that is not there", nullptr, [](Rig& r) { r.animator->Play("Missing", 0, 0.5f); }},
    {"the same level on the second layer", [](Rig& r) { r.animator->SetLayerWeight(1, 1.0f); },
     [](Rig& r) { r.animator->Play("Nudge", 1, 0.5f); }},
    {"running at one level", [](Rig& r) { r.animator->speed = 1.0f; },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"running, the time kept", nullptr, [](Rig& r) { r.animator->Play("Swing", 0, Animator::kKeepTime); }},
    {"held still, a fade asked each second frame", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) {
         if (r.world.frameCount() % 2 == 0) r.animator->CrossFade("Swing", 0.5f, 0);
         r.animator->Play("Hold", 0, 0.5f);
     }},
    {"held still, a fade in fixed time each second frame", nullptr,
     [](Rig& r) {
         if (r.world.frameCount() % 2 == 0) r.animator->CrossFadeInFixedTime("Swing", 0.2f, 0);
         r.animator->Play("Hold", 0, 0.5f);
     }},
    {"held still, a trigger now and then", nullptr,
     [](Rig& r) {
         if (r.world.frameCount() % 20 == 0) r.animator->SetTrigger("Go");
         r.animator->Play("Hold", 0, 0.5f);
     }},
    {"slowly, a trigger now and then", [](Rig& r) { r.animator->speed = 0.25f; },
     [](Rig& r) {
         if (r.world.frameCount() % 40 == 0) r.animator->SetTrigger("Go");
         r.animator->Play("Hold", 0, 0.9f);
     }},
    {"held still, disabled every other ten frames", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) {
         r.animator->SetEnabled(r.world.frameCount() / 10 % 2 == 0);
         r.animator->Play("Hold", 0, 0.6f);
     }},
    {"held still, a new controller now and then", [](Rig& r) { r.animator->SetEnabled(true); },
     [](Rig& r) {
         if (r.world.frameCount() % 50 == 0) r.animator->runtimeAnimatorController = RestController();
         r.animator->Play("Hold", 0, 0.6f);
     }},
    {"held still, rebound now and then", nullptr,
     [](Rig& r) {
         if (r.world.frameCount() % 30 == 0) r.animator->Rebind();
         r.animator->Play("Hold", 0, 0.3f);
     }},
};

// Play's shortcut for a repeated call, on in one rig and off in the other: the same frames to the bit, through the
// resting and waking cases and then the repeated plays.
TEST(AnimatorRest, ARepeatedPlayLeavesWhatAFullPlayLeavesFrameByFrame) {
    Rig shortcut(true);
    Rig full(true);
    std::vector<RestCase> cases(std::begin(kRestCases), std::end(kRestCases));
    cases.insert(cases.end(), std::begin(kReplayCases), std::end(kReplayCases));
    SideBySide(shortcut, full, cases, [&shortcut](Rig& r) {
        r.world.MakeCurrent();
        Animator::skipRepeatedPlay = &r == &shortcut;
    });
    Animator::skipRepeatedPlay = true;
}

// Clip times moved by plays alone (nothing edited) while the machine rests between them: levels that differ, levels
// that wrap or clamp to the same clip time, a level asked on the weightless layer, and plays between steps that run.
const RestCase kHeldTimeCases[] = {
    {"held still, a new level each fifth frame", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.1f * static_cast<float>(r.world.frameCount() / 5 % 7)); }},
    {"held still, levels past the end in turn", nullptr,
     [](Rig& r) { r.animator->Play("Hold", 0, r.world.frameCount() % 2 == 0 ? 3.0f : 5.0f); }},
    {"held still, levels before the start in turn", nullptr,
     [](Rig& r) { r.animator->Play("Hold", 0, r.world.frameCount() % 3 == 0 ? -1.0f : -2.0f); }},
    {"held still, the weightless layer played at new levels", nullptr,
     [](Rig& r) { r.animator->Play("Nudge", 1, 0.25f * static_cast<float>(r.world.frameCount() % 4)); }},
    {"held still, a level that swings each frame", [](Rig& r) { r.animator->Play("Swing", 0, 0.0f); },
     [](Rig& r) { r.animator->Play("Swing", 0, r.world.frameCount() % 2 == 0 ? 0.3f : 0.6f); }},
    {"running, then a level now and then", [](Rig& r) { r.animator->speed = 1.0f; },
     [](Rig& r) {
         if (r.world.frameCount() % 25 == 0) r.animator->Play("Hold", 0, 0.5f);
     }},
};

// Parts the animator drives destroyed while it rests, and made anew: the flap gone (the door still driven), a new flap
// under the door that the old bindings do not reach, the new one bound, the door itself gone. They come last, as
// the other cases move the parts they destroy.
const RestCase kGoneCases[] = {
    {"held still at one level", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"the flap destroyed", [](Rig& r) { r.world.Destroy(r.flap); }, [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"a new flap under the door",
     [](Rig& r) {
         r.flap = r.world.CreateGameObject("Flap", r.door->transform());
         r.flapRef = r.flap;
         r.flap->transform()->SetLocalPosition({0.0f, 5.0f, 0.0f});
     },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"the new flap bound", [](Rig& r) { r.animator->Rebind(); }, [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"the new flap turned by another writer",
     [](Rig& r) { r.flap->transform()->SetLocalRotation(Quaternion::Euler(5.0f, 0.0f, 0.0f)); },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
    {"the door destroyed with the flap", [](Rig& r) { r.world.Destroy(r.door); },
     [](Rig& r) { r.animator->Play("Hold", 0, 0.5f); }},
};

// Every rest, replay, held-time and gone-part case flown in two rigs, the switch on in one and off in the other, the
// same frames to the bit; the switch is left on.
void FlyBothWays(bool& on) {
    Rig with(true);
    Rig without(true);
    std::vector<RestCase> cases(std::begin(kRestCases), std::end(kRestCases));
    cases.insert(cases.end(), std::begin(kReplayCases), std::end(kReplayCases));
    cases.insert(cases.end(), std::begin(kHeldTimeCases), std::end(kHeldTimeCases));
    cases.insert(cases.end(), std::begin(kGoneCases), std::end(kGoneCases));
    SideBySide(with, without, cases, [&with, &on](Rig& r) {
        r.world.MakeCurrent();
        on = &r == &with;
    });
    on = true;
}

// The sampled clip times of a resting animator taken as held while none moved: the same frames through the resting
// and waking cases, the repeated plays and plays to new levels.
TEST(AnimatorRest, HeldClipTimesLeaveWhatSampledOnesLeaveFrameByFrame) {
    FlyBothWays(Animator::skipHeldTimes);
}

// A moving machine posed without taking a memo: the same frames as it travels, stops, rests and is woken.
TEST(AnimatorRest, PosesWithoutAMemoWhileMovingLeaveWhatPosesWithOneLeaveFrameByFrame) {
    FlyBothWays(Animator::skipMovingMemo);
}

// A resting animator checking the transforms its memo kept, not its bindings: the same frames as it rests, is
// woken, and loses the parts it drives.
TEST(AnimatorRest, KeptDrivenTargetsLeaveWhatTheBindingsLeaveFrameByFrame) {
    FlyBothWays(Animator::keepDrivenTargets);
}

// The speed a state's time moves at, changed under a running layer: its parameter written now and then (the same
// value among them, damped, signed zeros, an infinity that turns the time to NaN and back), the state changed by a
// play, a transition and the end of a fade, and the controller given anew, while the animator runs and is held.
const RestCase kSpeedCases[] = {
    {"swinging, its speed changed each seventh frame",
     [](Rig& r) {
         r.animator->speed = 1.0f;
         r.animator->Play("Swing", 0, 0.0f);
     },
     [](Rig& r) {
         if (r.world.frameCount() % 7 == 0) r.animator->SetFloat("Speed", r.world.frameCount() % 2 == 0 ? 0.5f : 2.0f);
     }},
    {"swinging, the speed written as it was", nullptr, [](Rig& r) { r.animator->SetFloat("Speed", 2.0f); }},
    {"swinging, the speed damped towards another", nullptr,
     [](Rig& r) { r.animator->SetFloat("Speed", 0.25f, 0.1f, 1.0f / 60.0f); }},
    {"swinging at zero and minus zero in turn", nullptr,
     [](Rig& r) { r.animator->SetFloat("Speed", r.world.frameCount() % 2 == 0 ? 0.0f : -0.0f); }},
    {"swinging backwards, then at an infinite speed once", [](Rig& r) { r.animator->SetFloat("Speed", -1.0f); },
     [](Rig& r) {
         if (r.world.frameCount() % 50 == 0) r.animator->SetFloat("Speed", std::numeric_limits<float>::infinity());
         if (r.world.frameCount() % 50 == 1) {
             r.animator->SetFloat("Speed", 1.0f);
             r.animator->Play("Swing", 0, 0.0f);
         }
     }},
    {"held still, swinging at a new speed now and then", [](Rig& r) { r.animator->speed = 0.0f; },
     [](Rig& r) {
         if (r.world.frameCount() % 9 == 0) r.animator->SetFloat("Speed", 3.0f);
     }},
    {"running, the two states played in turn", [](Rig& r) { r.animator->speed = 1.0f; },
     [](Rig& r) { r.animator->Play(r.world.frameCount() % 4 < 2 ? "Swing" : "Hold", 0, Animator::kKeepTime); }},
    {"running, fades and transitions between speeds", [](Rig& r) { r.animator->SetFloat("Speed", 0.5f); },
     [](Rig& r) {
         if (r.world.frameCount() % 30 == 0) r.animator->CrossFade("Swing", 0.3f, 0);
         if (r.world.frameCount() % 45 == 0) r.animator->SetTrigger("Go");
     }},
    {"running, a new controller now and then", nullptr,
     [](Rig& r) {
         if (r.world.frameCount() % 40 == 0) r.animator->SetController(RestController());
         if (r.world.frameCount() % 40 == 1) r.animator->Play("Swing", 0, 0.0f);
     }},
};

// A layer keeping its state's speed while nothing is edited: the same frames through the resting and waking cases,
// the repeated plays and the speed changes.
TEST(AnimatorRest, KeptStateSpeedsLeaveWhatWorkedOutOnesLeaveFrameByFrame) {
    Rig with(true);
    Rig without(true);
    std::vector<RestCase> cases(std::begin(kRestCases), std::end(kRestCases));
    cases.insert(cases.end(), std::begin(kReplayCases), std::end(kReplayCases));
    cases.insert(cases.end(), std::begin(kSpeedCases), std::end(kSpeedCases));
    cases.insert(cases.end(), std::begin(kGoneCases), std::end(kGoneCases));
    SideBySide(with, without, cases, [&with](Rig& r) {
        r.world.MakeCurrent();
        Animator::keepStateSpeeds = &r == &with;
    });
    Animator::keepStateSpeeds = true;
}

// Layers held still (the animator's speed 0) and then edited every way a layer notices: a trigger that starts a
// fade, a play to another time, a parameter, a bool for an exit time, a weight, a signed zero step, a new controller.
const RestCase kHeldLayerCases[] = {
    {"held still past the exit time",
     [](Rig& r) {
         r.animator->Play("Hold", 0, 5.0f);
         r.animator->speed = 0.0f;
     },
     nullptr},
    {"held still, a trigger taken", [](Rig& r) { r.animator->SetTrigger("Go"); }, nullptr},
    {"held still, played back to a level", [](Rig& r) { r.animator->Play("Hold", 0, 4.5f); }, nullptr},
    {"held still, the speed parameter written", [](Rig& r) { r.animator->SetFloat("Speed", 2.0f); }, nullptr},
    {"held still, the second layer weighs in", [](Rig& r) { r.animator->SetLayerWeight(1, 1.0f); }, nullptr},
    {"held still, a state of the second layer played", [](Rig& r) { r.animator->Play("Nudge", 1, 0.5f); }, nullptr},
    {"held still at minus zero", [](Rig& r) { r.animator->speed = -0.0f; }, nullptr},
    {"held still, an exit time let pass", [](Rig& r) { r.animator->SetBool("Auto", true); }, nullptr},
    {"held still, the bool cleared and played back",
     [](Rig& r) {
         r.animator->SetBool("Auto", false);
         r.animator->Play("Hold", 0, 6.0f);
     },
     nullptr},
    {"held still, a trigger now and then", nullptr,
     [](Rig& r) {
         if (r.world.frameCount() % 20 == 0) r.animator->SetTrigger("Go");
         if (r.world.frameCount() % 20 == 10) r.animator->Play("Hold", 0, 6.0f);
     }},
    {"run on for a while", [](Rig& r) { r.animator->speed = 1.0f; }, nullptr},
    {"held still, the controller given anew",
     [](Rig& r) {
         r.animator->speed = 0.0f;
         r.animator->SetController(RestController());
         r.animator->Play("Hold", 0, 5.0f);
     },
     nullptr},
};

// Layers that moved nothing passed over the next frame: the same frames through the resting and waking cases, the
// repeated plays, the speed changes (signed zeros, an infinity turning the time to NaN, the animator's own speed
// stopped and run on) and the driven objects destroyed.
TEST(AnimatorRest, PassedOverHeldLayersLeaveWhatWalkedOnesLeaveFrameByFrame) {
    Rig with(true);
    Rig without(true);
    std::vector<RestCase> cases(std::begin(kRestCases), std::end(kRestCases));
    cases.insert(cases.end(), std::begin(kReplayCases), std::end(kReplayCases));
    cases.insert(cases.end(), std::begin(kHeldTimeCases), std::end(kHeldTimeCases));
    cases.insert(cases.end(), std::begin(kHeldLayerCases), std::end(kHeldLayerCases));
    cases.insert(cases.end(), std::begin(kSpeedCases), std::end(kSpeedCases));
    cases.insert(cases.end(), std::begin(kGoneCases), std::end(kGoneCases));
    SideBySide(with, without, cases, [&with](Rig& r) {
        r.world.MakeCurrent();
        Animator::skipHeldLayers = &r == &with;
    });
    Animator::skipHeldLayers = true;
}

}  // namespace
}  // namespace sortie::engine
