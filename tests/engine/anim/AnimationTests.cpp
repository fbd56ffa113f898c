/*
 * Checks how animation clips pose objects, through two players: Animation, which runs clips
 * directly, and Animator, which runs them as the states of a layered controller. Most tests build
 * a small rig whose parts are found by name, step the world by frames of a sixtieth of a second,
 * and read the pose back from the part's transform. Rigs are put together inactive and switched on
 * once their clip or controller is in place. Later groups check that a player at rest leaves
 * transforms unwritten without its pose going stale, that replacing a controller drops what was
 * looked up in the old one, and that clips load from content files.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Reads the door's angle in Update and hears the clip's events.
class DoorWatcher : public Component {
public:
    // Gains one entry per Update, so entry 0 belongs to the first frame stepped after the rig
    // became active.
    std::vector<float> seenInUpdate;
    // Calls in the order they arrived; tests compare the whole list, so a missing, repeated or
    // swapped event shows up.
    std::vector<std::string> events;
    float flap = 0.0f;  // driven by an "AnimTestDoorWatcher.flap" channel
    // Find's result is used unchecked, so an object with this component needs a child called Door
    // before it gets a frame. FloatChannelWritesTheComponentField has no such child and gets by
    // because it never steps its world.
    void Update() override { seenInUpdate.push_back(transform()->Find("Door")->localPosition().y); }
    // The argument is cut to a whole number to keep the expected text short: 7.0 is recorded as
    // "Halfway 7".
    void Halfway(float arg) { events.push_back("Halfway " + std::to_string(static_cast<int>(arg))); }
    void Latched() { events.push_back("Latched"); }
};

// Named for this suite: content and channels find it by name in a process shared with other suites.
SORTIE_REGISTER_AS(DoorWatcher, "AnimTestDoorWatcher") {
    // These strings are what clips refer to: the channel "AnimTestDoorWatcher.flap" and the
    // function names in events. Renaming one here means renaming it in the curves, events and JSON
    // below.
    c.Field("flap", &DoorWatcher::flap);
    c.Method("Halfway", &DoorWatcher::Halfway);
    c.Method("Latched", &DoorWatcher::Latched);
}

// Door/y runs 0 -> 10 over 1 s (eased at the keys); Door's x angle 0 -> 90.
ClipRef DoorClip(WrapMode mode = WrapMode::Default) {
    // Each call makes a new clip, so a test can add events to its own without changing what
    // another test plays.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Open";
    clip->wrapMode = mode;
    // The easing matters when choosing sample times. Half-way is still 5, but at 0.75 s the value
    // is 10 * (3 * 0.75^2 - 2 * 0.75^3) = 8.4375, not 7.5.
    clip->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
    clip->SetCurve("Door", "localEulerAngles.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    return clip;
}

// Tests of Animation on a rig with one moving part. MakeRig overwrites the three pointers, so a
// test that builds several rigs destroys the current one before making the next.
class LegacyAnimation : public EngineTest {
protected:
    Animation* MakeRig(ClipRef clip, bool autoPlay = false) {
        // The rig starts inactive so that the clip and playAutomatically are set before the
        // Animation wakes. On an active object the component would wake with neither in place, and
        // the automatic start could not be tested.
        rig = Make("Rig", nullptr, false);
        door = Make("Door", rig);
        watcher = rig->AddComponent<DoorWatcher>();
        Animation* a = rig->AddComponent<Animation>();
        a->playAutomatically = autoPlay;
        a->clip = std::move(clip);
        rig->SetActive(true);
        return a;
    }
    float DoorY() const { return door->transform()->localPosition().y; }

    GameObject* rig = nullptr;
    GameObject* door = nullptr;
    DoorWatcher* watcher = nullptr;
};

// Time and speed are set on the state before Play, and Play must keep them: the backward cases
// rely on starting from 1.0 and not from 0.
TEST_F(LegacyAnimation, SpeedSetsDirectionAndEndHolds) {
    struct Case {
        const char* name;
        float startTime;
        float speed;
        int frames;
        float wantY;
        bool stillPlaying;
    };
    // Ninety frames are 1.5 s, enough to run past either end of the 1 s clip. Thirty frames
    // backward from 1.0 reach 0.5, where y is 5; fifteen frames at double speed also reach 0.5,
    // from the other side.
    const Case cases[] = {
        {"forward to the end stops there", 0.0f, 1.0f, 90, 10.0f, false},
        {"backward from the end holds at 0", 1.0f, -1.0f, 90, 0.0f, false},
        {"backward half-way", 1.0f, -1.0f, 30, 5.0f, true},
        {"speed 0 holds the pose", 0.5f, 0.0f, 60, 5.0f, true},
        {"double speed half-way in a quarter second", 0.0f, 2.0f, 15, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation* a = MakeRig(DoorClip());
        AnimationState* s = (*a)["Open"];
        ASSERT_NE(s, nullptr);
        s->time = c.startTime;
        s->speed = c.speed;
        ASSERT_TRUE(a->Play("Open"));
        Step(c.frames);
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f);
        EXPECT_EQ(a->IsPlaying("Open"), c.stillPlaying);
        // Destroyed at once, so the next case starts with a new rig, a new state at time 0 and a
        // door at its origin.
        world.DestroyImmediate(rig);
    }
}

// Loop brings both 1.5 and -0.5 to 0.5, so y is 5. PingPong turns 1.25 back to 0.75, where the
// eased curve gives 0.84375 of 10. ClampForever holds the nearer end.
TEST_F(LegacyAnimation, WrapModesPoseFromUnboundedTime) {
    struct Case {
        WrapMode mode;
        float time;
        float wantY;
    };
    // Time past the length and below 0 is kept; the pose wraps or clamps.
    const Case cases[] = {{WrapMode::Loop, 1.5f, 5.0f},
                          {WrapMode::Loop, -0.5f, 5.0f},
                          {WrapMode::PingPong, 1.25f, 10.0f * 0.84375f},
                          {WrapMode::ClampForever, 3.0f, 10.0f},
                          {WrapMode::ClampForever, -2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Animation* a = MakeRig(DoorClip(c.mode));
        a->Play("Open");
        AnimationState* s = a->GetState("Open");
        s->time = c.time;
        // Sample poses straight away without a frame, so the time set above does not advance and
        // can be compared exactly afterwards.
        a->Sample();
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f);
        EXPECT_FLOAT_EQ(s->time, c.time);
        // Normalized time equals time here because the clip is 1 s long; it is not wrapped into 0
        // to 1 either.
        EXPECT_FLOAT_EQ(s->normalizedTime(), c.time);
        world.DestroyImmediate(rig);
    }
}

// Two seconds on a 1 s clip: the time goes on to 2.0 and the state still counts as playing, unlike
// the default mode in the table above, which ends.
TEST_F(LegacyAnimation, ClampForeverKeepsPlayingPastTheEnd) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    a->Play("Open");
    Step(120);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->GetState("Open")->time, 2.0f, 1e-3f);
    EXPECT_NEAR(DoorY(), 10.0f, 1e-4f);
    EXPECT_NEAR(door->transform()->localEulerAngles().x, 90.0f, 1e-3f);
}

TEST_F(LegacyAnimation, UpdateSeesThePoseOfThePreviousFrame) {
    Animation* a = MakeRig(DoorClip());
    (*a)["Open"]->speed = 0.0f;
    (*a)["Open"]->time = 0.5f;
    // Speed 0 at 0.5 s gives a constant pose of 5, so the two readings can differ only by whether
    // a pose had been written before Update ran.
    a->Play("Open");
    Step(2);
    // Frame 1's Update ran before the first pose; frame 2's read what frame 1 posed.
    ASSERT_EQ(watcher->seenInUpdate.size(), 2u);
    EXPECT_FLOAT_EQ(watcher->seenInUpdate[0], 0.0f);
    EXPECT_NEAR(watcher->seenInUpdate[1], 5.0f, 1e-4f);
}

// Nothing calls Play here, so the state runs because of playAutomatically alone. Stop puts the
// time back from 0.5 to 0, and Play with an unknown name returns false and logs instead of
// throwing.
TEST_F(LegacyAnimation, PlaysAutomaticallyAndStopRewinds) {
    Animation* a = MakeRig(DoorClip(WrapMode::Loop), true);
    Step(30);
    EXPECT_TRUE(a->IsPlaying("Open"));
    EXPECT_NEAR(a->GetState("Open")->time, 0.5f, 1e-4f);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->GetState("Open")->time, 0.0f);
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_TRUE(log.Contains("no state named 'Missing'"));
}

TEST_F(LegacyAnimation, EventsCallMethodsByNameInPlayOrder) {
    ClipRef clip = DoorClip(WrapMode::Loop);
    clip->AddEvent({0.5f, "Halfway", 7.0f});
    clip->AddEvent({1.0f, "Latched", {}});
    Animation* a = MakeRig(clip);
    a->Play("Open");
    Step(30);  // to 0.5 s
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"Halfway 7"}));
    Step(66);  // through the end and round to 1.6 s
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"Halfway 7", "Latched", "Halfway 7"}));
    watcher->events.clear();
    (*a)["Open"]->speed = -1.0f;
    Step(40);  // back past 1.5 s and 1.0 s, in reverse order
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"Halfway 7", "Latched"}));
}

// An event at time 0 is easy to lose, as the first advance already leaves 0 behind. It must fire
// in the first frame and, with the ten further frames still well inside the clip, not a second
// time.
TEST_F(LegacyAnimation, EventOnTheFirstKeyFiresAsPlaybackStarts) {
    ClipRef clip = DoorClip();
    clip->AddEvent({0.0f, "Latched", {}});
    Animation* a = MakeRig(clip);
    a->Play("Open");
    Step();
    EXPECT_EQ(watcher->events, std::vector<std::string>{"Latched"});
    Step(10);
    EXPECT_EQ(watcher->events.size(), 1u);
}

// Open is held at 10 and Shut at 0, so the door's height shows the blend directly: half-way
// through the fade it is 10 * 0.5 + 0 * 0.5 = 5. Open is ClampForever and would not end by itself,
// so when it is no longer playing, the finished fade has stopped it.
TEST_F(LegacyAnimation, CrossFadeMovesWeightsAndStopsTheOldState) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    auto closed = std::make_shared<AnimationClip>();
    closed->name = "Shut";
    closed->wrapMode = WrapMode::ClampForever;
    closed->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 0.0f));
    a->AddClip(closed, "Shut");
    (*a)["Open"]->time = 1.0f;
    a->Play("Open");
    Step();
    a->CrossFade("Shut", 0.5f);
    Step(15);  // a quarter second: half-way through the fade
    EXPECT_NEAR((*a)["Shut"]->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(DoorY(), 5.0f, 1e-2f);
    Step(30);
    EXPECT_FALSE(a->IsPlaying("Open"));
    EXPECT_TRUE(a->IsPlaying("Shut"));
    EXPECT_NEAR(DoorY(), 0.0f, 1e-4f);
}

// On a higher layer a weight of 0.25 moves the result a quarter of the way from the layer below:
// 10 + 0.25 * (30 - 10) = 15. Moved to layer -1, the same state is covered by Open at full weight,
// and the door returns to 10.
TEST_F(LegacyAnimation, HigherLayerBlendsOverTheLowerByItsWeight) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    auto lift = std::make_shared<AnimationClip>();
    lift->name = "Lift";
    lift->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    a->AddClip(lift, "Lift");
    (*a)["Open"]->time = 1.0f;  // 10 on layer 0
    a->Play("Open");
    AnimationState* top = (*a)["Lift"];
    top->layer = 2;
    a->Blend("Lift", 0.25f, 0.0f);  // a quarter of the way to 30
    a->Sample();
    EXPECT_NEAR(DoorY(), 15.0f, 1e-4f);
    top->layer = -1;  // now below: the full-weight layer 0 covers it
    a->Sample();
    EXPECT_NEAR(DoorY(), 10.0f, 1e-4f);
}

// The curve runs from 100 to 102, so its change at the end is 2; at weight 0.5 that adds 1 to
// Open's 10. Starting at 100 makes it plain if the absolute value were added instead of the
// difference from the first key.
TEST_F(LegacyAnimation, AdditiveStateAddsItsChangeFromTheFirstKey) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    auto bump = std::make_shared<AnimationClip>();
    bump->name = "Bump";
    bump->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 100.0f, 1.0f, 102.0f));
    a->AddClip(bump, "Bump");
    (*a)["Open"]->time = 1.0f;
    a->Play("Open");
    AnimationState* b = (*a)["Bump"];
    b->blendMode = AnimationBlendMode::Additive;
    b->wrapMode = WrapMode::ClampForever;
    b->time = 1.0f;
    a->Blend("Bump", 0.5f, 0.0f);
    a->Sample();
    EXPECT_NEAR(DoorY(), 11.0f, 1e-4f);
}

// A paused state whose inputs have not changed would pose its parts where they already are, so it is not posed
// again (the door's transform is not written); anything that would change the pose poses it: time moving, a new
// weight, the part moved by someone else, or another state that drove the same part stopping.
TEST_F(LegacyAnimation, APausedStateIsPosedAgainOnlyWhenThePoseWouldChange) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    AnimationState* s = (*a)["Open"];
    s->time = 0.5f;
    s->speed = 0.0f;
    ASSERT_TRUE(a->Play("Open"));
    Step(3);
    const float rest = DoorY();
    const Quaternion restRotation = door->transform()->localRotation();
    // The flag is cleared after a case has made its change and just before the frame, so a move
    // made by the test itself does not count as a pose. What is left set was written during the
    // step.
    auto posedThisFrame = [&] {
        door->transform()->hasChanged = false;
        Step();
        return door->transform()->hasChanged;
    };
    // After three still frames the pose is already in the transform, so this is the baseline: no
    // input has changed and nothing is written.
    EXPECT_FALSE(posedThisFrame());
    EXPECT_EQ(DoorY(), rest);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order on one rig, and the second undoes the first. Each must end at the
    // same rest pose, even at weight 0.5: a state alone on its part is posed in full, with no
    // other state to share with.
    const Case cases[] = {
        {"the weight changes", [&] { s->weight = 0.5f; }},
        {"the weight comes back", [&] { s->weight = 1.0f; }},
        {"someone else moves the door",
         [&] {
             door->transform()->SetLocalPosition({0.0f, 42.0f, 0.0f});
         }},
        {"someone else turns the door", [&] { door->transform()->SetLocalRotation(Quaternion::identity()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(posedThisFrame());
        EXPECT_EQ(DoorY(), rest);
        EXPECT_EQ(door->transform()->localRotation(), restRotation);
        // Two more frames let the player settle after the change; the third must then be skipped
        // again, so one change does not leave it posing for good.
        Step(2);
        EXPECT_FALSE(posedThisFrame());
    }

    // From 0.5 s at half speed, three frames add only 0.025 s, so the door is still climbing well
    // short of the clip's end and every frame must raise it.
    s->speed = 0.5f;  // playing: posed every frame, further each time
    for (int i = 0; i < 3; ++i) {
        const float before = DoorY();
        EXPECT_TRUE(posedThisFrame());
        EXPECT_GT(DoorY(), before);
    }
}

// Both states are paused, so stopping Lift changes nothing in Open itself: not its time, nor its
// weight. Open must still be posed again, or the door would stay at the blend of (10 + 30) / 2 =
// 20.
TEST_F(LegacyAnimation, AStateLeftAloneOnItsPartIsPosedAsItsOwn) {
    Animation* a = MakeRig(DoorClip(WrapMode::ClampForever));
    auto lift = std::make_shared<AnimationClip>();
    lift->name = "Lift";
    lift->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    a->AddClip(lift, "Lift");
    AnimationState* open = (*a)["Open"];
    open->time = 1.0f;  // 10
    open->speed = 0.0f;
    a->Play("Open");
    (*a)["Lift"]->speed = 0.0f;
    a->Blend("Lift", 1.0f, 0.0f);  // same layer, same weight: the door sits half-way, at 20
    Step(4);
    EXPECT_NEAR(DoorY(), 20.0f, 1e-4f);
    a->Stop("Lift");
    Step();
    EXPECT_NEAR(DoorY(), 10.0f, 1e-4f);
}

TEST(AnimationClipTests, FloatChannelWritesTheComponentField) {
    World world;
    GameObject* rig = world.CreateGameObject("Rig");
    auto* w = rig->AddComponent<DoorWatcher>();
    AnimationClip clip;
    // An empty path addresses the sampled object itself instead of a child. Half-way through the 2
    // s curve the value is 15, and the clip's length comes from the last key.
    clip.SetCurve("", "AnimTestDoorWatcher.flap", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 30.0f));
    clip.SampleAnimation(rig, 1.0f);
    EXPECT_NEAR(w->flap, 15.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
}

// A controller of two layers: Gear (Up, Down) and Damage (Shake) over it.
ControllerRef GearController() {
    // Every call builds new clips and a new controller, which lets the tests below reorder or
    // remove states freely. The clips put the door at 0, between 0 and 20, and at 100, so its
    // height tells which state and layer posed it.
    auto up = std::make_shared<AnimationClip>();
    up->name = "Up";
    up->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 2.0f, 0.0f));
    auto down = std::make_shared<AnimationClip>();
    down->name = "Down";
    down->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 20.0f));
    auto shake = std::make_shared<AnimationClip>();
    shake->name = "Shake";
    shake->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 100.0f));

    auto c = std::make_shared<AnimatorController>();
    // Some tests swap these by index, so keep the order: Speed 0, Extend 1, Count 2.
    c->parameters = {{"Speed", AnimatorControllerParameterType::Float, 1.0f, 0, false},
                     {"Extend", AnimatorControllerParameterType::Trigger, 0.0f, 0, false},
                     {"Count", AnimatorControllerParameterType::Int, 0.0f, 3, false}};
    AnimatorLayerDef gear;
    gear.name = "Gear";
    gear.defaultState = "Up";
    // Down has its speed multiplied by the parameter Speed, which starts at 1. Up carries the tag
    // that IsTag is checked with.
    gear.states = {{"Up", up, 1.0f, "", "stowed", false}, {"Down", down, 1.0f, "Speed", "", false}};
    gear.transitions = {{"Up", "Down", {{"Extend", AnimatorConditionMode::If, 0.0f}}, false, 1.0f, 0.0f, 0.0f}};
    AnimatorLayerDef damage;
    // No default state is named, yet Shake plays as the layer's only state. The layer does not
    // affect the pose until a test gives it weight.
    damage.name = "Damage";
    damage.states = {{"Shake", shake, 1.0f, "", "", true}};
    c->layers = {gear, damage};
    return c;
}

// Tests of Animator on a rig that starts in Gear's state Up. The controller is assigned while the
// rig is inactive, so it is in place when the Animator wakes.
class AnimatorStates : public EngineTest {
protected:
    void SetUp() override {
        GameObject* rig = Make("Rig", nullptr, false);
        door = Make("Door", rig);
        animator = rig->AddComponent<Animator>();
        animator->runtimeAnimatorController = GearController();
        rig->SetActive(true);
    }
    float DoorY() const { return door->transform()->localPosition().y; }
    GameObject* door = nullptr;
    Animator* animator = nullptr;
};

// Play changes the current state at once, so its info can be read before a frame has run. From
// 0.25, half a second of the 2 s clip adds 0.25, giving 0.5 and a door at 10. A state answers to
// its short name and to its layer-qualified path, and the hash of either is reported.
TEST_F(AnimatorStates, PlayAtNormalizedTimeByNameOrHash) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("stowed"));
    animator->Play("Down", 0, 0.25f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Gear.Down"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Down"));
    EXPECT_TRUE(info.IsName("Gear.Down"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    Step(30);  // 0.5 s of a 2 s clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(DoorY(), 10.0f, 1e-3f);

    animator->Play(Animator::StringToHash("Up"), 0, 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state with hash"));
}

// The two factors multiply: animator speed 2 by parameter 0.5 is normal speed. Sixty frames are
// then 1 s, half of the clip; 120 more add a whole length and give 1.5.
TEST_F(AnimatorStates, SpeedAndSpeedParameterScaleStateTime) {
    animator->Play("Down", 0, 0.0f);
    animator->SetFloat("Speed", 0.5f);
    animator->speed = 2.0f;
    Step(60);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // Non-looping states keep counting past 1; the pose holds the end.
    Step(120);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
    EXPECT_NEAR(DoorY(), 20.0f, 1e-4f);
}

// Down at 0.5 gives 10 and Shake 100, so the result is 10 + weight * 90: 10, 55 and 100. Speed 0
// keeps Down at its middle while the weights are tried.
TEST_F(AnimatorStates, LayerWeightBlendsOverTheLayersBelow) {
    animator->Play("Down", 0, 0.5f);
    struct Case {
        float weight;
        float wantY;
    };
    for (const Case& c : {Case{0.0f, 10.0f}, Case{0.5f, 55.0f}, Case{1.0f, 100.0f}}) {
        animator->SetLayerWeight(1, c.weight);
        animator->speed = 0.0f;
        Step();
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), c.weight);
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f) << "weight " << c.weight;
    }
    animator->SetLayerWeight(0, 0.0f);  // the base layer always weighs 1
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerIndex("Damage"), 1);
    EXPECT_EQ(animator->GetLayerName(1), "Damage");
}

// A trigger reads as true until a transition uses it, and that happens within the next frame. The
// cross-fade afterwards starts from Down's end at 20: after 15 of its 30 frames the old state is
// still current and Up is the next one, and after 35 Up has become current.
TEST_F(AnimatorStates, TriggerFiresItsTransitionOnceAndCrossFadeBlends) {
    Step();
    animator->SetTrigger("Extend");
    EXPECT_TRUE(animator->GetBool("Extend"));
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
    EXPECT_FALSE(animator->GetBool("Extend"));  // consumed

    animator->Play("Down", 0, 1.0f);
    animator->CrossFadeInFixedTime("Up", 0.5f, 0);
    Step(15);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Up"));
    EXPECT_NEAR(DoorY(), 10.0f, 0.5f);  // half of the way from 20 to 0
    Step(20);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
    EXPECT_NEAR(DoorY(), 0.0f, 1e-4f);
}

TEST_F(AnimatorStates, AMachineAtRestIsPosedAgainOnlyWhenThePoseWouldChange) {
    Step(150);  // "Up" runs past the end of its 2 s clip: its pose holds
    animator->speed = 0.0f;
    Step(3);
    auto posedThisFrame = [&] {
        door->transform()->hasChanged = false;
        Step();
        return door->transform()->hasChanged;
    };
    EXPECT_FALSE(posedThisFrame());
    EXPECT_EQ(DoorY(), 0.0f);

    struct Case {
        const char* name;
        std::function<void()> change;
        float wantY;
    };
    // Each case starts from where the one before it left the machine. Down stays at its start
    // after the trigger because the animator's speed is 0, so y is still 0; Play then puts it at
    // 10, and the upper layer at half weight gives 10 + 0.5 * (100 - 10) = 55.
    const Case cases[] = {
        {"a parameter changes", [&] { animator->SetFloat("Speed", 0.5f); }, 0.0f},
        {"a transition fires", [&] { animator->SetTrigger("Extend"); }, 0.0f},
        {"the state plays from another time", [&] { animator->Play("Down", 0, 0.5f); }, 10.0f},
        {"a layer weighs in", [&] { animator->SetLayerWeight(1, 0.5f); }, 55.0f},
        {"the layer leaves", [&] { animator->SetLayerWeight(1, 0.0f); }, 10.0f},
        {"someone else moves the door",
         [&] {
             door->transform()->SetLocalPosition({0.0f, 42.0f, 0.0f});
         },
         10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(posedThisFrame());
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f);
        Step(2);
        EXPECT_FALSE(posedThisFrame());
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f);
    }
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));

    // The parameter Speed is still 0.5 from the first case, so Down goes on from its middle at
    // half speed and does not reach its end in these three frames.
    animator->speed = 1.0f;  // playing: posed every frame, further each time
    for (int i = 0; i < 3; ++i) {
        const float before = DoorY();
        EXPECT_TRUE(posedThisFrame());
        EXPECT_GT(DoorY(), before);
    }
}

// Two rigs on one controller's states, one of them with a parameter that changes every frame and so is posed
// every frame: the rig whose machine rests must read, frame by frame and to the bit, what the posed one reads.
ControllerRef SwingController(bool ticking) {
    auto hold = std::make_shared<AnimationClip>();
    hold->name = "Hold";
    hold->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f, 1.0f, 3.0f));
    hold->SetCurve("Door/Flap", "localEulerAngles.x", AnimationCurve::Constant(0.0f, 1.0f, 30.0f));
    auto swing = std::make_shared<AnimationClip>();
    swing->name = "Swing";
    swing->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 20.0f));
    swing->SetCurve("Door/Flap", "localEulerAngles.x", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 90.0f));
    // Nudge drives only the flap's z position, on the upper layer, which leaves x and y of that
    // position to whoever sets them. The cases that move the flap depend on this.
    auto nudge = std::make_shared<AnimationClip>();
    nudge->name = "Nudge";
    nudge->SetCurve("Door/Flap", "localPosition.z", AnimationCurve::Constant(0.0f, 1.0f, 7.0f));

    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", AnimatorControllerParameterType::Float, 1.0f, 0, false},
                     {"Go", AnimatorControllerParameterType::Trigger, 0.0f, 0, false}};
    // Tick is used by no state or transition, so changing it gives the animator a reason to pose
    // without altering what the pose should be.
    if (ticking) c->parameters.push_back({"Tick", AnimatorControllerParameterType::Float, 0.0f, 0, false});
    AnimatorLayerDef base;
    base.name = "Base";
    base.defaultState = "Hold";
    base.states = {{"Hold", hold, 1.0f, "", "", false}, {"Swing", swing, 1.0f, "Speed", "", false}};
    base.transitions = {{"Hold", "Swing", {{"Go", AnimatorConditionMode::If, 0.0f}}, false, 1.0f, 0.1f, 0.0f}};
    AnimatorLayerDef trim;
    trim.name = "Trim";
    trim.states = {{"Nudge", nudge, 1.0f, "", "", false}};
    c->layers = {base, trim};
    return c;
}

TEST_F(EngineTest, AMachineAtRestReadsWhatPosingItEveryFrameWouldWrite) {
    struct Rig {
        GameObject* root;
        GameObject* door;
        GameObject* flap;
        Animator* animator;
    };
    auto makeRig = [&](const char* name, bool ticking) {
        Rig r;
        r.root = Make(name, nullptr, false);
        r.door = Make("Door", r.root);
        r.flap = Make("Flap", r.door);
        r.animator = r.root->AddComponent<Animator>();
        r.animator->runtimeAnimatorController = SwingController(ticking);
        r.root->SetActive(true);
        return r;
    };
    Rig resting = makeRig("Resting", false);
    Rig posed = makeRig("Posed", true);
    Rig* both[] = {&resting, &posed};
    int tick = 0;
    // Bits are compared instead of float values so that no tolerance hides a difference; even 0.0
    // and -0.0 count as different.
    auto bits = [](const Transform* t) {
        std::vector<std::uint32_t> out;
        for (float v : {t->localPosition().x, t->localPosition().y, t->localPosition().z, t->localRotation().x,
                        t->localRotation().y, t->localRotation().z, t->localRotation().w})
            out.push_back(std::bit_cast<std::uint32_t>(v));
        return out;
    };
    // One frame; true when the resting rig's door or flap was written in it.
    auto frame = [&] {
        for (Rig* r : both) {
            r->door->transform()->hasChanged = false;
            if (r->flap != nullptr) r->flap->transform()->hasChanged = false;
        }
        // The counter never repeats a value, so the parameter really changes in every frame and
        // the reference rig is posed in each.
        posed.animator->SetFloat("Tick", static_cast<float>(++tick));
        Step();
        EXPECT_EQ(bits(resting.door->transform()), bits(posed.door->transform()));
        if (resting.flap != nullptr) {
            EXPECT_EQ(bits(resting.flap->transform()), bits(posed.flap->transform()));
            // The flap is driven by an angle curve, so the angles read back are compared as well
            // as the quaternion.
            const Vector3 a = resting.flap->transform()->localEulerAngles();
            const Vector3 b = posed.flap->transform()->localEulerAngles();
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.x), std::bit_cast<std::uint32_t>(b.x));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.y), std::bit_cast<std::uint32_t>(b.y));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a.z), std::bit_cast<std::uint32_t>(b.z));
        }
        // A disabled animator writes nothing, so the check that the reference was posed applies
        // only while it is enabled.
        if (posed.animator->enabled()) {
            EXPECT_TRUE(posed.door->transform()->hasChanged);  // the reference is never skipped
        }
        return static_cast<bool>(resting.door->transform()->hasChanged) ||
               (resting.flap != nullptr && static_cast<bool>(resting.flap->transform()->hasChanged));
    };
    auto settle = [&] {
        // Ninety frames are 1.5 s. The longest run is 1 s: the 1 s constant clips, or the 0.5 s
        // Swing at half speed.
        for (int i = 0; i < 90; ++i)  // past the end of any clip and fade
            frame();
        EXPECT_FALSE(frame());  // at rest again: skipped
    };
    settle();

    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        // True demands a write in the first frame after the change. False demands nothing about
        // writing; such a case only checks that the two rigs still agree.
        bool posesAtOnce;
    };
    // The cases build on one another. Speed 0.5 is in force when Swing starts, the upper layer is
    // at full weight when the flap's z is moved, and the door is moved between disabling and
    // enabling the animator. Changing the order changes what a case tests.
    const Case cases[] = {
        {"a parameter changes", [](Rig& r) { r.animator->SetFloat("Speed", 0.5f); }, true},
        {"a transition fades in and ends", [](Rig& r) { r.animator->SetTrigger("Go"); }, true},
        {"the parent moves",
         [](Rig& r) {
             r.root->transform()->SetPosition({5.0f, 6.0f, 7.0f});
         },
         false},
        {"someone else moves the door",
         [](Rig& r) {
             r.door->transform()->SetLocalPosition({1.0f, 42.0f, 0.0f});
         },
         true},
        {"someone else turns the flap",
         [](Rig& r) { r.flap->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f)); }, true},
        {"someone else moves the flap along an axis no curve drives",
         [](Rig& r) {
             r.flap->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
         },
         false},
        {"a layer weighs in", [](Rig& r) { r.animator->SetLayerWeight(1, 1.0f); }, true},
        {"the flap is moved where the layer holds it",
         [](Rig& r) {
             // Unlike the earlier move along y alone, this one also changes z, which Nudge now
             // holds at 7, so the flap must be posed again.
             r.flap->transform()->SetLocalPosition({0.0f, 2.0f, -1.0f});
         },
         true},
        {"the animator is disabled", [](Rig& r) { r.animator->SetEnabled(false); }, false},
        {"the door is moved while it is disabled",
         [](Rig& r) {
             r.door->transform()->SetLocalPosition({0.0f, -8.0f, 0.0f});
         },
         false},
        {"the animator is enabled again", [](Rig& r) { r.animator->SetEnabled(true); }, true},
        {"the state plays from its start", [](Rig& r) { r.animator->Play("Swing", 0, 0.0f); }, true},
        {"the flap is destroyed mid-frame",
         [&](Rig& r) {
             // The pointer is cleared in the same step, since frame() takes null to mean that the
             // flap is gone and leaves out every check on it.
             world.Destroy(r.flap);
             r.flap = nullptr;
         },
         false},
        {"the door is moved with the flap gone",
         [](Rig& r) {
             r.door->transform()->SetLocalPosition({0.0f, 9.0f, 0.0f});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rigs take the change before the frame runs; otherwise one would be a frame behind
        // and the comparison would fail.
        for (Rig* r : both)
            c.change(*r);
        const bool written = frame();
        if (c.posesAtOnce) {
            EXPECT_TRUE(written);
        }
        settle();
    }
}

// Play and CrossFade keep the state they found for a name; a controller put in its place (assigned or set) must
// be searched again, whatever the old one had at that index.
TEST_F(AnimatorStates, PlayFindsTheStateOfTheControllerInPlace) {
    struct Case {
        const char* name;
        std::function<ControllerRef()> make;
        bool assign;  // through the field, as content does, rather than SetController
        int layer;    // asked of Play
        bool found;
        float wantY;  // after Play("Down", layer, 0.5) and a still frame
    };
    // Gear's states in the other order, its parameters too.
    auto reordered = [] {
        // Only the order differs, so an index kept from the old controller would now pick Up and
        // leave the door at 0 instead of 10. The default state is given by name and is still Up.
        ControllerRef c = GearController();
        auto& gear = c->layers[0];
        std::swap(gear.states[0], gear.states[1]);
        std::swap(c->parameters[0], c->parameters[2]);
        return c;
    };
    // "Down" on the upper layer only, driving the door twice as far.
    auto moved = [] {
        // The state is copied before pop_back removes it, and its clip is copied before the curve
        // is replaced. The layer's transitions are cleared because the one there leads to Down,
        // which this layer no longer has. Weight 1 lets the upper layer show in full, so the
        // middle of the new curve reads 20.
        ControllerRef c = GearController();
        AnimatorStateDef down = c->layers[0].states[1];
        down.clip = std::make_shared<AnimationClip>(*down.clip);
        down.clip->SetCurve("Door", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 40.0f));
        c->layers[0].states.pop_back();
        c->layers[0].transitions.clear();
        c->layers[1].states.push_back(down);
        c->layers[1].defaultWeight = 1.0f;
        return c;
    };
    const Case cases[] = {
        {"the same states in another order, assigned", reordered, true, 0, true, 10.0f},
        {"the same states in another order, set", reordered, false, 0, true, 10.0f},
        {"the state moved to another layer, asked on its old one", moved, true, 0, false, 0.0f},
        {"the state moved to another layer, asked on any", moved, true, -1, true, 20.0f},
        {"no controller", [] { return ControllerRef(); }, true, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->SetController(GearController());
        animator->speed = 0.0f;
        for (int i = 0; i < 3; ++i) {  // the old controller's answer is kept by now
            animator->Play("Down", 0, 0.5f);
            Step();
        }
        ASSERT_NEAR(DoorY(), 10.0f, 1e-3f);
        ControllerRef next = c.make();
        if (c.assign) {
            animator->runtimeAnimatorController = next;
        } else {
            animator->SetController(next);
        }
        // The old controller left the door at 10, which is also what some cases expect. Moving it
        // to 0 first means that a 10 read later was written by the new controller.
        door->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        // Cleared so that the message looked for below can only come from the Play that follows.
        log.Clear();
        animator->Play(Animator::StringToHash("Down"), c.layer, 0.5f);
        Step();
        EXPECT_EQ(log.Contains("no state with hash"), !c.found);
        if (!c.found) continue;
        // Layer -1 lets Play search all the layers. In the case that uses it, Down is on the upper
        // one, which is the last.
        const int layer = c.layer < 0 ? animator->layerCount() - 1 : c.layer;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(layer).IsName("Down"));
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, 0.5f, 1e-4f);
        EXPECT_NEAR(DoorY(), c.wantY, 1e-3f);
        // Asked on another layer with the same name: not the answer kept for the first.
        log.Clear();
        // Down exists on just one layer in each controller that gets here, so asking on the other
        // must fail even though the name was found a moment ago.
        animator->Play("Down", layer == 0 ? 1 : 0, 0.0f);
        EXPECT_TRUE(log.Contains("no state with hash"));
    }
}

// Transitions look their states and parameters up once per controller: with the parameters and states of a new
// controller in another order, a trigger still fires its own transition and is consumed, and the speed parameter
// still scales its own state.
TEST_F(AnimatorStates, TransitionsFollowTheControllerInPlace) {
    for (bool reorder : {false, true}) {
        SCOPED_TRACE(reorder ? "reordered" : "as made");
        ControllerRef c = GearController();
        if (reorder) {
            std::swap(c->layers[0].states[0], c->layers[0].states[1]);
            std::swap(c->parameters[0], c->parameters[1]);
            // With this the order becomes Unused, Extend, Speed, Count. An index of 0 kept for
            // Speed would now read 7, and Down would cover 3.5 lengths in the second measured
            // below instead of a quarter.
            c->parameters.insert(c->parameters.begin(),
                                 {"Unused", AnimatorControllerParameterType::Float, 7.0f, 0, false});
            c->layers[0].defaultState = "Up";
        }
        animator->SetController(c);
        animator->speed = 1.0f;
        Step();
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Up"));
        animator->SetFloat("Speed", 0.5f);
        animator->SetTrigger("Extend");
        Step();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
        EXPECT_FALSE(animator->GetBool("Extend"));
        // Measured after the trigger's frame, so any time Down gained in that frame is left out of
        // the difference.
        const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        Step(60);  // 1 s at half speed: a quarter of the 2 s clip
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime - before, 0.25f, 1e-4f);
    }
}

TEST_F(EngineTest, AnimatorWorksBeforeItsObjectWakes) {
    GameObject* rig = Make("Rig", nullptr, false);
    auto* animator = rig->AddComponent<Animator>();
    animator->runtimeAnimatorController = GearController();
    animator->Play("Down", 0, 0.5f);  // not awake yet: the controller is built on demand
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
    // A null controller is accepted and leaves the animator with no layers.
    animator->SetController(nullptr);
    EXPECT_EQ(animator->layerCount(), 0);
}

// Parameters are reached by name or by hash and keep their own type. Reading the integer Count as
// a float gives 0 with a warning, not 5, and setting an unknown name only logs.
TEST_F(AnimatorStates, ParametersByTypeWarnOnMisuse) {
    EXPECT_EQ(animator->GetInteger("Count"), 3);
    animator->SetInteger(Animator::StringToHash("Count"), 5);
    EXPECT_EQ(animator->GetInteger("Count"), 5);
    animator->SetBool("Missing", true);
    EXPECT_TRUE(log.Contains("does not exist"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Count"), 0.0f);
    EXPECT_TRUE(log.Contains("'Count' is not a float"));
    EXPECT_NE(Animator::StringToHash("Down"), Animator::StringToHash("Up"));
    // The second string is put together at run time, so equal hashes here mean that the text
    // counts and not the address of a literal.
    EXPECT_EQ(Animator::StringToHash("Down"), Animator::StringToHash(std::string("Do") + "wn"));
}

// Tests that load prefabs from JSON files written to a temporary folder. The folder's random
// suffix keeps runs on one machine apart, and the destructor removes it with its contents.
class ClipContent : public EngineTest {
protected:
    ClipContent() {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() / ("sortie-anim-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
    }
    ~ClipContent() override { std::filesystem::remove_all(folder_); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a test goes on to load it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / (name + ".json")) << text; }
    std::filesystem::path folder_;
};

TEST_F(ClipContent, PrefabPlaysItsClipFromContent) {
    // Animation and Animator sit on one object but drive different children, Glass and Door, so
    // their results do not mix. The first names its clip by a plain string, the second its
    // controller through an asset entry. Door also has to exist because the watcher reads it in
    // Update.
    Write("Canopy", R"({"kind": "prefab",
      "assets": {
        "CanopyOpen": {"wrapMode": "ClampForever", "curves": [
          {"path": "Glass", "property": "localEulerAngles.x", "keys": [[0, 0], [2, 40]]},
          {"path": "Glass", "property": "localScale.y", "keys": [[0, 1], [2, 3]]}],
          "events": [{"time": 2, "function": "Latched"}]},
        "HandleUp": {"curves": [{"path": "Door", "property": "localPosition.z", "keys": [[0, 4]]}]},
        "CanopyRig": {"parameters": [{"name": "Open", "type": "Bool"}],
          "layers": [{"name": "Base", "states": [{"name": "Shut", "clip": "HandleUp", "speed": 0}]}]}
      },
      "object": {"name": "Canopy", "components": [
          {"type": "Animation", "clip": "CanopyOpen"}, {"type": "AnimTestDoorWatcher"},
          {"type": "Animator", "controller": {"asset": "CanopyRig"}, "speed": 0.5}],
        "children": [{"name": "Glass"}, {"name": "Door"}]}})");
    ContentLibrary::Install(world, folder_);
    GameObject* canopy = Instantiate(Resources::Load("Canopy"));
    ASSERT_NE(canopy, nullptr);
    auto* anim = canopy->GetComponent<Animation>();
    ASSERT_NE(anim->clip, nullptr);
    EXPECT_EQ(anim->clip->name, "CanopyOpen");
    EXPECT_FLOAT_EQ(anim->clip->length, 2.0f);
    EXPECT_FALSE(canopy->GetComponent<Animator>()->GetBool("Open"));
    EXPECT_FLOAT_EQ(canopy->GetComponent<Animator>()->speed, 0.5f);
    // One second is half of the 2 s clip, so the angle is 20 and the scale, running from 1 to 3,
    // is 2. Nothing calls Play: the clip starts by itself when the prefab is instantiated.
    Step(60);
    Transform* glass = canopy->transform()->Find("Glass");
    EXPECT_NEAR(glass->localEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(glass->localScale().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(canopy->transform()->Find("Door")->localPosition().z, 4.0f);
    // This makes 2.5 s in all, past the event at 2 s. ClampForever keeps the clip playing there,
    // and the event must still have fired only once.
    Step(90);
    EXPECT_EQ(canopy->GetComponent<DoorWatcher>()->events, (std::vector<std::string>{"Latched"}));

    // Assets declared inside a prefab can be found by name once it is loaded; an unknown name
    // gives null and a log message.
    EXPECT_NE(AnimationClip::Load("CanopyOpen"), nullptr);
    EXPECT_EQ(AnimationClip::Load("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("no clip asset named 'Nothing'"));
}

// One unreadable clip makes the whole prefab fail to load: Load returns null, and the log says
// what was expected in place of "Sideways".
TEST_F(ClipContent, BadClipNamesTheProblem) {
    Write("Bad", R"({"kind": "prefab", "assets": {"Broken": {"wrapMode": "Sideways", "curves": []}},
      "object": {"name": "X", "components": [{"type": "Animation", "clip": "Broken"}]}})");
    auto& lib = ContentLibrary::Install(world, folder_);
    EXPECT_EQ(lib.Load("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("expected a wrap mode")) << log.Dump();
}

}  // namespace
}  // namespace sortie::engine::test
