/*
 * Checks that switchable ways of computing world transforms give the same bits. Each case is a set
 * of edits to a small tree of objects, and ReadFrames plays it in a fresh world under given
 * settings, recording the world values inside each frame's Update and again after the frame. A
 * test plays the same case twice with one setting changed and compares the two recordings value by
 * value. The settings are static and shared by all transforms, so ReadFrames sets them before
 * building its world and puts them all back to true afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Register.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

// Runs a script in its Update, so that edits and reads happen inside the frame as well as between frames.
class ComposeScript : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // Calling an empty std::function would throw, so a component without a script does
        // nothing.
        if (onUpdate) onUpdate();
    }
};

SORTIE_REGISTER(ComposeScript) {}

// Root - Body - Wing - Flap - Tip, with a Seat beside the Wing and a Follower set every frame to the Tip's world pose
// (or the Seat's once the Tip is gone); a second tree, Stand - Arm, to move things to.
struct Rig {
    // The rig owns neither the world nor its objects. A case may destroy some of them, after which
    // the pointers here still hold the old addresses; check with Alive or Live before following
    // one.
    World& world;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* wing = nullptr;
    GameObject* flap = nullptr;
    GameObject* tip = nullptr;
    GameObject* seat = nullptr;
    GameObject* follower = nullptr;
    GameObject* stand = nullptr;
    GameObject* arm = nullptr;
    std::vector<GameObject*> links;  // a chain that a case may build
    // Also the loop counter of ReadFrames, so a case can tell which frame it is editing.
    int frame = 0;

    explicit Rig(World& w) : world(w) {
        // Built from the top down, since each object needs its parent to exist already.
        root = Make("Root", nullptr, {10, 200, -30}, {0, 30, 0}, {1, 1, 1});
        body = Make("Body", root, {0.5f, 1.25f, 3}, {2, -4, 7}, {1, 1, 1});
        wing = Make("Wing", body, {4, 0.1f, -1}, {0, 0, 12}, {1.5f, 1, 0.8f});
        flap = Make("Flap", wing, {2.5f, 0, -0.75f}, {-20, 3, 0}, {1, 1, 1});
        tip = Make("Tip", flap, {0.3f, 0.01f, 0.2f}, {5, 5, 5}, {0.5f, 0.5f, 0.5f});
        seat = Make("Seat", body, {0, 0.7f, 1.1f}, {-8, 0, 0}, {1, 1, 1});
        follower = Make("Follower", body, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
        stand = Make("Stand", nullptr, {-5, 0, 40}, {0, -70, 0}, {2, 2, 2});
        arm = Make("Arm", stand, {1, 3, 0}, {45, 0, 0}, {1, 0.5f, 1});
    }

    GameObject* Make(const char* name, GameObject* parent, Vector3 p, Vector3 euler, Vector3 s) {
        // A null parent makes the object the top of a tree of its own.
        GameObject* go = world.CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetLocalPosition(p);
        go->transform()->SetLocalEulerAngles(euler);
        go->transform()->SetLocalScale(s);
        return go;
    }

    // Compares addresses with the world's list and never follows them, so destroyed objects drop
    // out without being touched. The order is fixed, which keeps values at the same index in two
    // recordings, and puts children before their parents, so the first reads meet stale ancestors.
    // The chain in links is not listed; it shows only through what hangs from it.
    std::vector<GameObject*> Live() const {
        std::vector<GameObject*> out;
        for (GameObject* go : {tip, flap, wing, seat, follower, body, root, arm, stand})
            if (world.objects().end() != std::find(world.objects().begin(), world.objects().end(), go))
                out.push_back(go);
        return out;
    }

    void Follow() {
        // The cases that destroy the Wing or the Flap take the Tip with them. The Seat hangs from
        // the Body, which no case destroys.
        const Transform* pose = Alive(tip) ? tip->transform() : seat->transform();
        follower->transform()->SetPositionAndRotation(pose->position(), pose->rotation());
    }

    bool Alive(const GameObject* go) const {
        return world.objects().end() != std::find(world.objects().begin(), world.objects().end(), go);
    }
};

// How a frame reads the rig: the leaves' positions alone first (their parents' matrices composed, theirs not),
// or the matrices first.
enum class Reads { LeavesFirst, MatricesFirst };

// Bits are stored in place of floats so that comparison is exact: 0.0 and -0.0 count as different,
// and a NaN equals another with the same bits.
void Put(std::vector<std::uint32_t>& out, const Vector3& v) {
    for (float f : {v.x, v.y, v.z})
        out.push_back(std::bit_cast<std::uint32_t>(f));
}

void Put(std::vector<std::uint32_t>& out, const Quaternion& q) {
    for (float f : {q.x, q.y, q.z, q.w})
        out.push_back(std::bit_cast<std::uint32_t>(f));
}

// The two kinds of read store the same values in a different order, so only recordings made with
// the same kind can be compared.
void Record(const Rig& rig, Reads reads, std::vector<std::uint32_t>& out) {
    const std::vector<GameObject*> live = rig.Live();
    auto matrices = [&] {
        for (GameObject* go : live) {
            const Transform* t = go->transform();
            for (float f : t->localToWorldMatrix().m)
                out.push_back(std::bit_cast<std::uint32_t>(f));
            Put(out, t->TransformPoint({1, -2, 3}));
            Put(out, t->InverseTransformPoint({-40, 180, 25}));
        }
    };
    if (reads == Reads::MatricesFirst) matrices();
    for (GameObject* go : live) {
        const Transform* t = go->transform();
        // Leaves are found from the tree as it stands: the Arm is one until a case moves the Flap
        // under it.
        if (t->childCount() == 0) Put(out, t->position());
    }
    for (GameObject* go : live) {
        const Transform* t = go->transform();
        Put(out, t->position());
        Put(out, t->rotation());
        Put(out, t->lossyScale());
        Put(out, t->localPosition());
        Put(out, t->localRotation());
    }
    if (reads == Reads::LeavesFirst) matrices();
}

// What a case does to the rig in a frame's Update (edits made there are read in the same frame and after it).
using Edits = std::function<void(Rig&)>;

struct ComposeCase {
    const char* name;
    Edits edits;
};

// The world values of every transform, read in the frame and after it, frame by frame.
std::vector<std::uint32_t> ReadFrames(const ComposeCase& c, Reads reads, bool composeOnRead,
                                      bool rotationsInLanes = true, bool rebuildsFromBelow = true) {
    // Set before the world exists, so every transform in it lives under one setting from its
    // creation on.
    Transform::ComposeMatricesOnRead(composeOnRead);
    Transform::rotationsInLanes = rotationsInLanes;
    Transform::rebuildsFromBelow = rebuildsFromBelow;
    std::vector<std::uint32_t> out;
    {
        // The inner block destroys the world before the settings are put back.
        World world;
        Rig rig(world);
        // The script's object is not part of the rig, so its own transform is never recorded.
        auto* script = world.CreateGameObject("Script")->AddComponent<ComposeScript>();
        // The order matters: the follower is placed from the edited pose, and only then is
        // everything read. The captures are references, which hold because the script runs only
        // inside the Step calls below.
        script->onUpdate = [&] {
            c.edits(rig);
            rig.Follow();
            Record(rig, reads, out);
        };
        // Eight frames leave some after the latest one-off edit, which comes in frame 5.
        for (rig.frame = 0; rig.frame < 8; ++rig.frame) {
            world.Step(1.0f / 60.0f);
            // Moving the root after the frame makes the world values below it stale again, so the
            // second recording cannot just repeat what the Update left behind.
            rig.root->transform()->SetLocalPosition(rig.root->transform()->localPosition() + Vector3(0, 0, 55.5f));
            Record(rig, reads, out);
        }
    }
    Transform::ComposeMatricesOnRead(true);
    Transform::rotationsInLanes = true;
    Transform::rebuildsFromBelow = true;
    return out;
}

const ComposeCase kComposeCases[] = {
    {"the root flies and turns",
     [](Rig& r) {
         Transform* t = r.root->transform();
         // The root has no parent, so its world pose is also its local one and the steps add up
         // from frame to frame.
         t->SetPositionAndRotation(t->position() + Vector3(3.25f, -0.5f, 71.0f),
                                   t->rotation() * Quaternion::Euler(0.5f, 1.5f, -2.0f));
     }},
    {"a link in the middle turns every other frame",
     [](Rig& r) {
         // Frames 0, 2, 4 and 6 set 12, 18, 24 and 30 degrees; the first of these is the angle the
         // Wing already has.
         if (r.frame % 2 == 0) r.wing->transform()->SetLocalEulerAngles({0, 0, 12.0f + 3.0f * r.frame});
     }},
    {"a link is scaled and a leaf moved in the world",
     [](Rig& r) {
         if (r.frame == 2) r.wing->transform()->SetLocalScale({0.75f, 2, 1.25f});
         // Setting a world position goes back through the parents, here with the Wing's uneven
         // scale from frame 2 among them.
         if (r.frame >= 3) r.tip->transform()->SetPosition(r.flap->transform()->position() + Vector3(0, 0.5f, 0));
     }},
    {"a subtree moves to the other tree keeping its world pose, then back keeping its local pose",
     [](Rig& r) {
         r.root->transform()->SetLocalRotation(r.root->transform()->localRotation() * Quaternion::Euler(0, 2, 0));
         // From frame 2 to frame 4 the Flap hangs from the Arm, so the root's turning must not
         // reach it; from frame 5 it must again.
         if (r.frame == 2) r.flap->transform()->SetParent(r.arm->transform(), true);
         if (r.frame == 5) r.flap->transform()->SetParent(r.wing->transform(), false);
     }},
    {"a link is destroyed mid-frame with what hangs below it",
     [](Rig& r) {
         r.body->transform()->SetLocalPosition(r.body->transform()->localPosition() + Vector3(0.01f, 0, 0));
         // The Wing, Flap and Tip are gone before Follow and Record run in this same Update, so
         // the follower goes over to the Seat in frame 3.
         if (r.frame == 3) Object::DestroyImmediate(r.wing);
     }},
    {"a link is destroyed at the end of the frame",
     [](Rig& r) {
         r.stand->transform()->SetLocalEulerAngles({0, -70.0f + r.frame, 0});
         // Destruction waits for the end of the frame: the recording in frame 4's Update still
         // holds the Flap and Tip, the one after the Step does not.
         if (r.frame == 4) Object::Destroy(r.flap);
     }},
    {"nothing is edited but the follower", [](Rig&) {}},
    {"the flap hangs from a chain deeper than a rebuild's stack, its links edited by turns",
     [](Rig& r) {
         std::vector<GameObject*>& links = r.links;
         if (r.frame == 0) {
             // The chain is built once, in frame 0, under the Body, and the Flap is then hung from
             // its last link with its local pose kept.
             for (int i = 0; i < 40; ++i)
                 links.push_back(r.Make("Link", links.empty() ? r.body : links.back(), {0.1f, 0.02f * i, -0.05f},
                                        {0.5f * i, -1, 2}, {1, 1.01f, 1}));
             r.flap->transform()->SetParent(links.back()->transform(), false);
         }
         // Stepping by 13 spreads the edits over the chain: links 0, 13, 26, 39, 12, 25, 38 and
         // 11, so both the top and the bottom link get a turn.
         const int link = (r.frame * 13) % 40;
         links[link]->transform()->SetLocalPosition(links[link]->transform()->localPosition() + Vector3(0, 0, 0.25f));
         if (r.frame % 3 == 1) r.tip->transform()->SetLocalEulerAngles({5, 5, 5.0f + r.frame});
     }},
};

class ComposeOnRead : public ::testing::TestWithParam<std::tuple<ComposeCase, Reads>> {};

TEST_P(ComposeOnRead, ReadsWhatComposingWithThePoseReads) {
    const auto& [c, reads] = GetParam();
    const std::vector<std::uint32_t> withPose = ReadFrames(c, reads, false);
    const std::vector<std::uint32_t> onRead = ReadFrames(c, reads, true);
    // Without this, two empty recordings would compare as equal and the test would check nothing.
    ASSERT_FALSE(withPose.empty());
    // Must hold before the loop, which indexes both recordings by the length of the first.
    ASSERT_EQ(withPose.size(), onRead.size());
    // ASSERT stops at the first difference; later values often depend on the same transform and
    // would only repeat it.
    for (std::size_t i = 0; i < withPose.size(); ++i)
        ASSERT_EQ(withPose[i], onRead[i]) << "value " << i;
}

class RotationsInLanes : public ::testing::TestWithParam<std::tuple<ComposeCase, Reads>> {};

// Both ways of composing matrices, each with the world rotations worked out by the operator and in lanes.
TEST_P(RotationsInLanes, ReadWhatTheOperatorReads) {
    const auto& [c, reads] = GetParam();
    for (bool composeOnRead : {false, true}) {
        // Only the fourth argument differs between the two runs; the rebuild setting keeps its
        // default in both.
        const std::vector<std::uint32_t> byOperator = ReadFrames(c, reads, composeOnRead, false);
        const std::vector<std::uint32_t> inLanes = ReadFrames(c, reads, composeOnRead, true);
        ASSERT_FALSE(byOperator.empty());
        ASSERT_EQ(byOperator.size(), inLanes.size());
        for (std::size_t i = 0; i < byOperator.size(); ++i)
            ASSERT_EQ(byOperator[i], inLanes[i]) << "value " << i << (composeOnRead ? " composed on read" : "");
    }
}

class RebuildsFromBelow : public ::testing::TestWithParam<std::tuple<ComposeCase, Reads>> {};

// Both ways of composing matrices, each with the stale part of a chain rebuilt after a walk from the top down and
// after one up from the transform read.
TEST_P(RebuildsFromBelow, ReadsWhatRebuildingFromTheTopReads) {
    const auto& [c, reads] = GetParam();
    for (bool composeOnRead : {false, true}) {
        // The rotation setting is spelled out as true only to reach the last argument, the one
        // that differs between the runs.
        const std::vector<std::uint32_t> fromTop = ReadFrames(c, reads, composeOnRead, true, false);
        const std::vector<std::uint32_t> fromBelow = ReadFrames(c, reads, composeOnRead, true, true);
        ASSERT_FALSE(fromTop.empty());
        ASSERT_EQ(fromTop.size(), fromBelow.size());
        for (std::size_t i = 0; i < fromTop.size(); ++i)
            ASSERT_EQ(fromTop[i], fromBelow[i]) << "value " << i << (composeOnRead ? " composed on read" : "");
    }
}

// GoogleTest needs a unique name for each instance in a suite; the suffix keeps the two kinds of
// read of one case apart.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<ComposeCase, Reads>>& info) {
    return test::TestName(std::string(std::get<0>(info.param).name) +
                          (std::get<1>(info.param) == Reads::LeavesFirst ? " leaves first" : " matrices first"));
}

// Eight cases by two kinds of read make 16 tests in each of the three suites.
INSTANTIATE_TEST_SUITE_P(Table, ComposeOnRead,
                         ::testing::Combine(::testing::ValuesIn(kComposeCases),
                                            ::testing::Values(Reads::LeavesFirst, Reads::MatricesFirst)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Table, RotationsInLanes,
                         ::testing::Combine(::testing::ValuesIn(kComposeCases),
                                            ::testing::Values(Reads::LeavesFirst, Reads::MatricesFirst)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Table, RebuildsFromBelow,
                         ::testing::Combine(::testing::ValuesIn(kComposeCases),
                                            ::testing::Values(Reads::LeavesFirst, Reads::MatricesFirst)),
                         CaseName);

}  // namespace
}  // namespace sortie::engine
