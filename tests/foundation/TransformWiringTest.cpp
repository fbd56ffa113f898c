/*
 * Exercises small components that copy angles, positions and sounds, reparent objects, or switch
 * them with enabling, game mode, network role and visibility. Most tests build a source, a
 * destination and a component on a third object, set its fields, then step the world or toggle the
 * component and read the destination. Where a component acts on waking, its object is made
 * inactive so that the fields are set first. Explicit step lengths show which components update at
 * once and which wait for a timer or a delay.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/foundation/AudioSourceCopy.h"
#include "game/foundation/AutoChild.h"
#include "game/foundation/AutoChildRecursive.h"
#include "game/foundation/DisableIfNotMasterClient.h"
#include "game/foundation/DisableOnDisable.h"
#include "game/foundation/DisableOnEnable.h"
#include "game/foundation/DisableOnGameDifficulty.h"
#include "game/foundation/DisableOnStart.h"
#include "game/foundation/EnableOnEnable.h"
#include "game/foundation/EnableWhenVisible.h"
#include "game/foundation/LocalEulerAngleCopy.h"
#include "game/foundation/LocalEulerAngleCopyChangeAxis.h"
#include "game/foundation/LocalEulerAngleCopyClamp.h"
#include "game/foundation/LocalEulerAngleCopyFast.h"
#include "game/foundation/LocalEulerAngleFollower.h"
#include "game/foundation/LocalPositionCopy.h"
#include "game/foundation/PlayAnimationOnEnable.h"
#include "game/foundation/PlayOnEnable.h"
#include "game/foundation/TransformData.h"
#include "game/foundation/copyTransform.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::test::VectorNear;

class TransformWiringTest : public engine::test::EngineTest {};

TEST(AngleHelpersTest, NormalizeAndClampTables) {
    struct Norm {
        float in, out;
    };
    // The result lies in -180..180 for inputs from -180 up: 350 becomes 350 - 360 = -10, and 540
    // is first reduced to 180, which stays positive. Inputs below -180 are not turned round, so
    // -190 comes back unchanged.
    const Norm norms[] = {{0, 0}, {180, 180}, {181, -179}, {350, -10}, {370, 10}, {-10, -10}, {-190, -190}, {540, 180}};
    for (const auto& c : norms) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(LocalEulerAngleFollower::NormalizeAngle(c.in), c.out);
    }
    EXPECT_TRUE(VectorNear(LocalEulerAngleFollower::NormalizeAngles({350, 10, 200}), {-10, 10, -160}, 1e-4f));

    struct Clamp {
        float in, min, max, out;
    };
    // The angle is made signed before it is clamped, so 350 counts as -10 and passes, while 300
    // counts as -60 and stops at -20. The result stays signed too.
    const Clamp clamps[] = {{350, -20, 20, -10}, {300, -20, 20, -20}, {30, -20, 20, 20}, {10, -20, 20, 10}};
    for (const auto& c : clamps) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(LocalEulerAngleCopyClamp::ClampAngle(c.in, c.min, c.max), c.out);
    }
}

TEST_F(TransformWiringTest, ContentKnowsTheHelpersByName) {
    const char* names[] = {"SnapOnTerrain",
                           "SnapOnSimple",
                           "SnapOnTerrainSimple",
                           "CatcherCollider",
                           "ObserverSideSwitcher",
                           "SmoothFollowCS",
                           "SmoothFollowCSharp",
                           "MessageBoxCaller",
                           "MessageBox",
                           "MessageBoxHandler",
                           "GlobalInput",
                           "UI_PanelConfigSave",
                           "UISliderLock",
                           "UISliderAutoReturn",
                           "UITestPointerOver",
                           "OrthoCameraFit",
                           "TabSystemWithSprites",
                           "ShowHideCanvas",
                           "HideUIControl",
                           "ObjectBlinking",
                           "TextBlinking",
                           "AutoFadeInAudio",
                           "ButtonClickSound",
                           "SimpleClickSound",
                           "RandomImageSwitcher",
                           "ScrollViewToMiddle",
                           "LocalEulerAngleCopy",
                           "LocalEulerAngleCopyFast",
                           "LocalPositionCopy",
                           "LocalEulerAngleCopyChangeAxis",
                           "LocalEulerAngleCopyClamp",
                           "LocalEulerAngleFollower",
                           "AudioSourceCopy",
                           "AutoChild",
                           "AutoChildRecursive",
                           "copyTransform",
                           "DisableIfNotMasterClient",
                           "DisableOnDisable",
                           "DisableOnEnable",
                           "DisableOnGameDifficulty",
                           "DisableOnStart",
                           "EnableOnEnable",
                           "EnableWhenVisible",
                           "PlayAnimationOnEnable",
                           "PlayOnEnable",
                           "TreeSnap"};
    // The components are made from the name alone, which is how content without access to their
    // headers creates them.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The objects stay inactive, so creation by name is tested without waking components that
        // lack their references.
        GameObject* go = Make(name, nullptr, false);
        EXPECT_NE(go->AddComponent(name), nullptr);
    }
}

TEST_F(TransformWiringTest, AxisHelpersRefuseUnknownAxes) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(LocalEulerAngleCopyChangeAxis::GetAxisValue(v, 'y'), 2.0f);
    // The input vector is left alone and a changed copy comes back, here with z replaced by 9.
    EXPECT_TRUE(VectorNear(*LocalEulerAngleCopyChangeAxis::SetAxisValue(v, 'z', 9), {1, 2, 9}, 0));
    EXPECT_FALSE(LocalEulerAngleCopyChangeAxis::GetAxisValue(v, 'w'));
    // Axis letters are case-sensitive: X is refused although x is valid. Each refusal gives an
    // empty result and one error line, hence the count of 2 below.
    EXPECT_FALSE(LocalEulerAngleCopyChangeAxis::SetAxisValue(v, 'X', 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid axis"), 2);
}

TEST_F(TransformWiringTest, CopiesFollowTheirSources) {
    Transform* src = Make("Stick")->transform();
    Transform* slow = Make("Needle")->transform();
    Transform* fast = Make("Lever")->transform();
    Transform* pos = Make("Slider")->transform();
    // Each copier sits on an object of its own and reaches source and destination only through its
    // fields.
    auto* copy = Make("Copy")->AddComponent<LocalEulerAngleCopy>();
    copy->tSource = src;
    copy->tDest = slow;
    auto* copyFast = Make("CopyFast")->AddComponent<LocalEulerAngleCopyFast>();
    copyFast->tSource = src;
    copyFast->tDest = fast;
    auto* copyPos = Make("CopyPos")->AddComponent<LocalPositionCopy>();
    copyPos->tSource = src;
    copyPos->tDest = pos;

    src->SetLocalEulerAngles({10, 20, 30});
    src->SetLocalPosition({1, 2, 3});
    Step(1, 0.02f);
    EXPECT_TRUE(VectorNear(fast->localEulerAngles(), {10, 20, 30}, 1e-3f));
    EXPECT_TRUE(VectorNear(pos->localPosition(), {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(VectorNear(slow->localEulerAngles(), {}, 1e-3f));  // on its 0.05 s timer
    // These two steps bring the total to 0.06 s, past the 0.05 s timer.
    Step(2, 0.02f);
    EXPECT_TRUE(VectorNear(slow->localEulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST_F(TransformWiringTest, ChangeAxisCopiesOnlyWhileVisible) {
    Transform* src = Make("Source")->transform();
    GameObject* gauge = Make("Gauge");
    auto* render = gauge->AddComponent<engine::MeshRenderer>();
    auto* copy = Make("Copy")->AddComponent<LocalEulerAngleCopyChangeAxis>();
    copy->source = src;
    copy->target = gauge->transform();
    copy->targetRender = render;
    copy->multiply = 2.0f;
    // x and y hold values of their own, so a copy that overwrote more than the one target axis
    // would show.
    gauge->transform()->SetLocalEulerAngles({5, 6, 0});
    src->SetLocalEulerAngles({15, 0, 0});
    Step(6, 0.02f);
    // Not visible to any camera: untouched.
    EXPECT_TRUE(VectorNear(gauge->transform()->localEulerAngles(), {5, 6, 0}, 1e-3f));
    // Called directly, it still does nothing, so the visibility check is part of CopyAxis and not
    // just of the timed update.
    copy->CopyAxis();
    EXPECT_TRUE(VectorNear(gauge->transform()->localEulerAngles(), {5, 6, 0}, 1e-3f));

    // Seen by a camera: x of the source, doubled, onto z of the target.
    GameObject* eye = Make("Eye");
    // Ten units behind the gauge at the origin, so that the gauge lies ahead along +z.
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    Step(6, 0.02f);
    ASSERT_TRUE(render->isVisible());
    // 15 x 2 = 30 lands on z, while x and y keep their 5 and 6.
    EXPECT_TRUE(VectorNear(gauge->transform()->localEulerAngles(), {5, 6, 30}, 1e-2f));
}

TEST_F(TransformWiringTest, ClampCopySmoothsTowardTheClampedAngle) {
    Transform* src = Make("Stick")->transform();
    Transform* dst = Make("Surface")->transform();
    auto* copy = Make("Copy")->AddComponent<LocalEulerAngleCopyClamp>();
    copy->tSource = src;
    copy->tDest = dst;
    // x and y get different limits, so that x of 40 is held at 20 while y of 2 passes within its
    // limit of 5; equal limits of 0 pin z.
    copy->min = {-20, -5, 0};
    copy->max = {20, 5, 0};
    src->SetLocalEulerAngles({40, 2, 0});
    Step(1, 0.05f);
    // One update: 4/s x 0.05 s = 20 % of the way to the limit.
    EXPECT_NEAR(copy->x, 4.0f, 1e-3f);
    // y is inside its limits and moves by the same share of its own target: 20 % of 2 is 0.4.
    EXPECT_NEAR(copy->y, 0.4f, 1e-3f);
    // Each update leaves 80 % of the remaining distance, so after 200 of them nothing measurable
    // is left and the limit is reached.
    Step(200, 0.05f);
    EXPECT_NEAR(copy->x, 20.0f, 1e-2f);
    EXPECT_TRUE(VectorNear(dst->localEulerAngles(), {20, 2, 0}, 1e-2f));
}

TEST_F(TransformWiringTest, FollowerScalesEachSignOnItsOwn) {
    Transform* src = Make("Stick")->transform();
    Transform* dst = Make("Flap")->transform();
    auto* follow = Make("Follow")->AddComponent<LocalEulerAngleFollower>();
    follow->tSource = src;
    follow->tDest = dst;
    // Positive and negative angles have separate factors: +10 x 2 gives 20, and -10 x 0 gives 0.
    follow->positiveMultiplier = {2, 1, 1};
    follow->negativeMultiplier = {0, 0, 0};
    src->SetLocalEulerAngles({10, 0, 0});
    Step(3, 0.02f);
    EXPECT_NEAR(dst->localEulerAngles().x, 20.0f, 1e-3f);
    src->SetLocalEulerAngles({-10, 0, 0});
    Step(3, 0.02f);
    EXPECT_NEAR(dst->localEulerAngles().x, 0.0f, 1e-3f);  // negatives do not pass
    follow->tSource = nullptr;                            // skipped, not a crash
    Step(3, 0.02f);
}

TEST_F(TransformWiringTest, AudioCopyMatchesVolumeAndPitch) {
    auto* original = Make("Engine")->AddComponent<engine::AudioSource>();
    GameObject* cockpit = Make("CockpitEngine");
    auto* mine = cockpit->AddComponent<engine::AudioSource>();
    // The copier writes to the audio source on its own object and only reads the one it is pointed
    // at.
    cockpit->AddComponent<AudioSourceCopy>()->original = original;
    original->volume = 0.3f;
    original->pitch = 1.4f;
    Step();
    EXPECT_FLOAT_EQ(mine->volume, 0.3f);
    EXPECT_FLOAT_EQ(mine->pitch, 1.4f);
}

TEST_F(TransformWiringTest, AutoChildHangsItselfUnderItsParent) {
    GameObject* rack = Make("Rack");
    rack->transform()->SetPosition({10, 0, 0});
    // Inactive until the target parent is set, because the reparenting happens on activation.
    GameObject* pod = Make("Pod", nullptr, false);
    pod->transform()->SetPositionAndRotation({12, 1, 0}, engine::Quaternion::Euler(0, 30, 0));
    auto* child = pod->AddComponent<AutoChild>();
    child->targetParent = rack->transform();
    child->zeroEulerAngles = true;
    pod->SetActive(true);
    EXPECT_EQ(pod->transform()->parent(), rack->transform());
    // The world position survives the move: (12, 1, 0) less the rack's (10, 0, 0) is (2, 1, 0).
    // The 30 degree turn does not, because zeroEulerAngles clears it.
    EXPECT_TRUE(VectorNear(pod->transform()->localPosition(), {2, 1, 0}, 1e-4f));  // placement kept
    EXPECT_TRUE(VectorNear(pod->transform()->localEulerAngles(), {}, 1e-3f));
}

TEST_F(TransformWiringTest, AutoChildRecursiveHangsNamesakesUnderTheirNodes) {
    // The skeleton: Root > Hip > Knee, Root > Arm.
    GameObject* skeleton = Make("Root");
    GameObject* hip = Make("Hip", skeleton);
    GameObject* knee = Make("Knee", hip);
    GameObject* arm = Make("Arm", skeleton);
    // Set away from the origin so that the sleeve's move from (1, 1, 1) to its node can be seen.
    arm->transform()->SetPosition({5, 5, 5});
    // The clothes: parts named like nodes, one not.
    GameObject* clothes = Make("Clothes", nullptr, false);
    GameObject* sleeve = Make("Arm", clothes);
    GameObject* boot = Make("Knee", clothes);
    GameObject* hat = Make("Hat", clothes);
    sleeve->transform()->SetPosition({1, 1, 1});
    auto* wire = clothes->AddComponent<AutoChildRecursive>();
    // The search begins at the skeleton's root and has to go two levels down to find Knee under
    // Hip.
    wire->parentTransform = skeleton->transform();
    clothes->SetActive(true);
    EXPECT_EQ(sleeve->transform()->parent(), arm->transform());
    EXPECT_EQ(boot->transform()->parent(), knee->transform());
    // No node is called Hat, so this part stays under the clothes.
    EXPECT_EQ(hat->transform()->parent(), clothes->transform());
    EXPECT_TRUE(VectorNear(sleeve->transform()->position(), {5, 5, 5}, 1e-4f));  // zeroed under its node
    // The component's working list is empty again once the parts are hung.
    EXPECT_TRUE(wire->list.empty());
}

TEST_F(TransformWiringTest, CopyTransformCopiesEveryIndexOnce) {
    // Builds four transforms, the root, A, B and C, all with the same local x, so that the two
    // trees share a shape but differ in every position.
    auto tree = [&](const char* name, float x) {
        GameObject* root = Make(name);
        GameObject* a = Make("A", root);
        Make("B", a);
        Make("C", root);
        // The root is among the results, which is why four transforms are counted below and the
        // roots' positions are copied as well.
        for (Transform* t : root->GetComponentsInChildren<Transform>())
            t->SetLocalPosition({x, 0, 0});
        return root;
    };
    GameObject* first = tree("Pose", 1);
    GameObject* second = tree("Model", 9);
    // Child 0 is A and child 1 is C. One gets a rotation and the other a scale, so that a copy of
    // positions alone would fail.
    first->transform()->GetChild(0)->SetLocalEulerAngles({0, 45, 0});
    first->transform()->GetChild(1)->SetLocalScale({2, 2, 2});
    auto* copy = Make("Copier")->AddComponent<copyTransform>();
    copy->obj01 = first->transform();
    copy->obj02 = second->transform();
    copy->transformThis();
    // Transforms are paired by index, not by name, so Pose copies onto Model although the roots
    // are named differently.
    EXPECT_EQ(copy->transLength01, 4);
    EXPECT_EQ(copy->transLength02, 4);
    for (Transform* t : second->GetComponentsInChildren<Transform>())
        EXPECT_TRUE(VectorNear(t->localPosition(), {1, 0, 0}, 1e-5f)) << t->gameObject()->name;
    EXPECT_NEAR(second->transform()->GetChild(0)->localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(VectorNear(second->transform()->GetChild(1)->localScale(), {2, 2, 2}, 1e-5f));

    // A smaller second tree gets what fits and an error line.
    GameObject* small = Make("Small");
    copy->obj02 = small->transform();
    copy->transformThis();
    // The small tree has one transform, so index 0 is copied and the remaining three have no
    // partner. The shortfall is reported once, not once for each missing transform.
    EXPECT_TRUE(VectorNear(small->transform()->localPosition(), {1, 0, 0}, 1e-5f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "fewer transforms"), 1);
}

TEST_F(TransformWiringTest, SwitchersFollowEnableAndDisable) {
    struct Case {
        const char* what;
        // Adds the component to the first object and points it at the second. Some cases add a
        // null target, before or after the real one, which has to be skipped without losing the
        // other.
        std::function<engine::Component*(GameObject*, GameObject*)> add;
        bool afterEnable;
        int afterDisable;  // 1 on, 0 off, -1 left as it was
    };
    const Case cases[] = {
        {"EnableOnEnable",
         [](GameObject* h, GameObject* t) {
             auto* c = h->AddComponent<EnableOnEnable>();
             c->targets = {t, nullptr};
             return c;
         },
         true, 0},
        {"DisableOnEnable",
         [](GameObject* h, GameObject* t) {
             auto* c = h->AddComponent<DisableOnEnable>();
             c->targets = {t, nullptr};
             return c;
         },
         false, -1},
        {"DisableOnEnable, re-enabled",
         [](GameObject* h, GameObject* t) {
             auto* c = h->AddComponent<DisableOnEnable>();
             c->targets = {t};
             c->isReEnableWhenDisable = true;
             return c;
         },
         false, 1},
        {"DisableOnDisable",
         [](GameObject* h, GameObject* t) {
             auto* c = h->AddComponent<DisableOnDisable>();
             c->targets = {nullptr, t};
             return c;
         },
         false, 0},
        {"DisableOnDisable, re-enabled",
         [](GameObject* h, GameObject* t) {
             auto* c = h->AddComponent<DisableOnDisable>();
             c->targets = {t};
             c->isReEnableWhenEnable = true;
             return c;
         },
         true, 0},
    };
    // Targets start inactive, so a true afterEnable shows that the component switched its target
    // on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* host = Make("Host", nullptr, false);
        GameObject* target = Make("Target", nullptr, false);
        engine::Component* comp = c.add(host, target);
        // Disabled before the host is activated, so that the enable two lines further down is the
        // first one the component sees.
        comp->SetEnabled(false);
        host->SetActive(true);
        comp->SetEnabled(true);
        EXPECT_EQ(target->activeSelf(), c.afterEnable);
        // The target is put in the state opposite to the expected one, so that a disable without
        // effect is noticed: expecting on starts from off, and expecting off starts from on. For
        // -1 it starts on and has to stay on.
        const bool before = c.afterDisable != 1;
        target->SetActive(before);
        comp->SetEnabled(false);
        EXPECT_EQ(target->activeSelf(), c.afterDisable == -1 ? before : c.afterDisable == 1);
        // Host and target are removed because the next case makes new ones under the same names.
        world.DestroyImmediate(host);
        world.DestroyImmediate(target);
    }
}

TEST_F(TransformWiringTest, GameModeAndStartSwitches) {
    // The mode is static, so it is set before the switches run and put back to instant combat at
    // the end.
    MainGamePlay::gameMode = MainGamePlay::GameMode::MultiplayerCampaign;
    GameObject* campaignOnly = Make("Hint");
    GameObject* otherMode = Make("Other");
    auto* a = Make("A")->AddComponent<DisableOnGameDifficulty>();
    a->gameMode = MainGamePlay::GameMode::MultiplayerCampaign;
    a->targets = {campaignOnly};
    // This switch names a mode that is not running, so its target has to stay active.
    auto* b = Make("B")->AddComponent<DisableOnGameDifficulty>();
    b->gameMode = MainGamePlay::GameMode::InstantCombat;
    b->targets = {otherMode};

    GameObject* early = Make("Early", nullptr, false);
    // With useAwake the object goes inactive during activation itself. Without it, as for Late
    // below, it remains active until the first step.
    early->AddComponent<DisableOnStart>()->useAwake = true;
    early->SetActive(true);
    EXPECT_FALSE(early->activeSelf());  // at creation
    GameObject* late = Make("Late");
    late->AddComponent<DisableOnStart>();
    EXPECT_TRUE(late->activeSelf());
    Step();
    EXPECT_FALSE(late->activeSelf());
    EXPECT_FALSE(campaignOnly->activeSelf());
    EXPECT_TRUE(otherMode->activeSelf());
    MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
}

TEST_F(TransformWiringTest, MasterOnlyObjectsFollowTheRole) {
    GameObject* spawner = Make("AISpawner");
    Make("Gate")->AddComponent<DisableIfNotMasterClient>()->target = spawner;
    Step(3, 0.02f);
    EXPECT_FALSE(spawner->activeSelf());  // not in a room
    auto& net = engine::NetClient::Current();
    // Offline mode lets the room be created without a server, and its creator becomes the master
    // client.
    net.SetOfflineMode(true);
    net.CreateRoom("Training");
    Step(5, 0.02f);
    // Asserted first, so that a failure to gain the role is not mistaken for a failure of the
    // switch.
    ASSERT_TRUE(net.isMasterClient());
    EXPECT_TRUE(spawner->activeSelf());
}

TEST_F(TransformWiringTest, VisibilityAndSoundOnEnable) {
    GameObject* lamp = Make("Lamp");
    GameObject* glow = Make("Glow", nullptr, false);
    auto* visible = lamp->AddComponent<EnableWhenVisible>();
    visible->target = glow;
    // The visibility callbacks are called directly, so no camera or renderer is needed here.
    visible->OnBecameVisible();
    EXPECT_TRUE(glow->activeSelf());
    visible->OnBecameInvisible();
    EXPECT_FALSE(glow->activeSelf());

    GameObject* alarm = Make("Alarm", nullptr, false);
    auto* source = alarm->AddComponent<engine::AudioSource>();
    // Keeps the source from starting by itself, so that the count below comes from the component.
    source->playOnAwake = false;
    auto* play = alarm->AddComponent<PlayOnEnable>();
    play->source = source;
    play->clip = engine::AudioClip::Create("beep", 1.0f);
    alarm->SetActive(true);
    // Activation above played the first shot and the re-enable plays the second. No time passes in
    // between and the clip lasts 1 s, so both are still active; disabling the component does not
    // cut the first one off.
    play->SetEnabled(false);
    play->SetEnabled(true);
    EXPECT_EQ(source->activeOneShots(), 2);  // overlapping
}

TEST_F(TransformWiringTest, AnimationPlaysForwardAndBackAfterTheDelay) {
    GameObject* canopy = Make("Canopy");
    auto* anim = canopy->AddComponent<engine::Animation>();
    // Otherwise the animation could start on its own and hide whether the component waited for its
    // delay.
    anim->playAutomatically = false;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Open";
    clip->length = 2.0f;
    anim->AddClip(clip, "Open");
    // The host is separate from the canopy, so deactivating it later leaves the animated object
    // active and able to play the clip backwards.
    GameObject* host = Make("Host", nullptr, false);
    auto* play = host->AddComponent<PlayAnimationOnEnable>();
    play->targetAnimation = anim;
    play->animationClip = clip;
    play->delay = 0.5f;
    play->animationSpeed = 1.5f;
    play->playReverseWhenDisable = true;
    host->SetActive(true);
    engine::AnimationState* state = anim->GetState("Open");
    ASSERT_NE(state, nullptr);
    // The speed is set on enabling, before the delay has run out and before the clip plays.
    EXPECT_FLOAT_EQ(state->speed, 1.5f);
    // 0.25 s is short of the 0.5 s delay; the two steps below reach 0.75 s.
    Step(1, 0.25f);
    EXPECT_FALSE(anim->IsPlaying("Open"));
    Step(2, 0.25f);
    EXPECT_TRUE(anim->IsPlaying("Open"));

    host->SetActive(false);
    EXPECT_FLOAT_EQ(state->speed, -1.5f);
    // For the way back the clip is placed at its end, 2 s, because playing backwards from near the
    // start would finish almost at once. The small margin allows for rounding.
    EXPECT_GE(state->time, 2.0f - 1e-4f);
}

}  // namespace
}  // namespace sortie
