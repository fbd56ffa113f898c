#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {

// A scene built in a world of its own, each of its objects with a probe noting its contacts and trigger events.
struct PairScene {
    World& w;
    std::vector<GameObject*> objects;

    GameObject* Object(std::string name, const Vector3& at, GameObject* parent = nullptr) {
        GameObject* go = w.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(at);
        go->AddComponent<ContactProbe>();
        objects.push_back(go);
        return go;
    }
    BoxCollider* Box(GameObject* go, const Vector3& size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    CapsuleCollider* Capsule(GameObject* go, float radius, float height, int direction, bool trigger = false) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        c->isTrigger = trigger;
        return c;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    GameObject* Ground() {
        GameObject* g = Object("Ground", {0, -0.5f, 0});
        Box(g, {40, 1, 40});
        return g;
    }
    GameObject* Named(const char* name) const {
        for (GameObject* go : objects)
            if (go->name == name) return go;
        return nullptr;
    }
    // Destroys an object of the scene with its children.
    void Remove(const char* name) {
        GameObject* go = Named(name);
        const Transform* root = go->transform();
        std::erase_if(objects,
                      [root](GameObject* o) { return o->transform() == root || o->transform()->IsChildOf(root); });
        w.DestroyImmediate(go);
    }
};

// A kinematic hand (a body with no solids) holding a trigger, moved by its transform (MoveHand).
inline GameObject* Hand(PairScene& s, const Vector3& at, const char* palm = "Palm") {
    GameObject* hand = s.Object("Hand", at);
    s.Body(hand, true);
    return s.Object(palm, at, hand);
}
inline void MoveHand(PairScene& s, const Vector3& at) {
    s.Named("Hand")->transform()->SetPosition(at);
}
// From `from`, `step` a step for `out` steps, held for `hold`, then back the way it came.
inline Vector3 Creep(const Vector3& from, const Vector3& step, int out, int hold, int i) {
    const int k = i < out ? i : i < out + hold ? out : std::max(0, 2 * out + hold - i);
    return from + step * static_cast<float>(k);
}

// Along x from the hand's palm: a static box the palm's pair with is ignored, a trigger zone on a layer the palm's
// layer ignores, and a wall.
inline void PanelZoneAndWall(PairScene& s) {
    BoxCollider* panel = s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
    GameObject* zone = s.Object("Zone", {3, 0, 0});
    s.Box(zone, {1, 1, 1}, true);
    zone->SetLayer(9);
    s.Named("Palm")->SetLayer(8);
    s.Box(s.Object("Wall", {6, 0, 0}), {1, 1, 1});
    PhysicsWorld& p = PhysicsWorld::Of(s.w);
    p.IgnoreLayerCollision(8, 9);
    p.IgnoreCollision(s.Named("Palm")->GetComponent<Collider>(), panel);
}

// A crate on the ground with a ball on its edge and a tilted lid falling onto the ball, all free bodies: the ball
// rolls off onto the ground. Returns the lid.
inline GameObject* CrateBallLid(PairScene& s) {
    s.Ground();
    GameObject* crate = s.Object("Crate", {0, 0.5f, 0});
    s.Box(crate, {1, 1, 1});
    s.Body(crate)->mass = 20.0f;
    GameObject* ball = s.Object("Ball", {0.3f, 1.5f, 0});
    s.Sphere(ball, 0.5f);
    s.Body(ball);
    GameObject* lid = s.Object("Lid", {0.2f, 3.5f, 0.1f});
    lid->transform()->SetEulerAngles({5, 0, 12});
    s.Box(lid, {0.8f, 0.3f, 0.8f});
    s.Body(lid);
    return lid;
}

// A cut of the contact pass (a switch of the physics world and the counter of what it left out) checked over a table
// of scenes: each is stepped with the cut on and off and must give the same contact and trigger events, step by
// step, and the same poses to the bit.
struct PairCut {
    bool PhysicsWorld::*on;
    std::uint64_t (PhysicsWorld::*count)() const;
    const char* what;  // what the counter counts, for the messages
};

struct PairCutScene {
    const char* name;
    std::function<void(PairScene&)> build;
    std::function<void(PairScene&, int)> beforeStep;  // may be empty
    int steps;
    bool cuts;                         // the cut leaves something out in this scene
    std::vector<std::string> happens;  // events the scene is there to show
    std::vector<std::string> never;
};

struct PairCutOutcome {
    std::vector<std::string> events;  // "step: object.Hook(other)"
    std::vector<float> poses;         // every object's position and rotation, for a comparison to the bit
    std::uint64_t leftOut = 0;
};

// Every object's position and rotation, for a comparison to the bit.
inline std::vector<float> ScenePoses(const PairScene& s) {
    std::vector<float> poses;
    for (GameObject* go : s.objects) {
        const Vector3 at = go->transform()->position();
        const Quaternion q = go->transform()->rotation();
        poses.insert(poses.end(), {at.x, at.y, at.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

// Builds a case's scene (its build, beforeStep and steps) in w and steps it, 0.02 s a step (the physics tests'
// step): each step's events are appended to events ("step: object.Hook(other)"), then afterStep(scene, step) is
// called. Gives the scene back for a look after the last step.
template <class Case, class AfterStep>
PairScene FlyPairScene(World& w, const Case& c, Journal& journal, std::vector<std::string>& events,
                       AfterStep afterStep) {
    PairScene s{w, {}};
    c.build(s);
    journal.Clear();
    for (int i = 0; i < c.steps; ++i) {
        if (c.beforeStep) c.beforeStep(s, i);
        w.Step(0.02f);
        for (const std::string& t : journal.Texts())
            events.push_back(std::to_string(i) + ": " + t);
        journal.Clear();
        afterStep(s, i);
    }
    return s;
}

// afterStep, when given, sees the scene after each step.
inline PairCutOutcome RunPairCutScene(const PairCutScene& c, const PairCut& cut, bool on, Journal& journal,
                                      const std::function<void(const PairScene&)>& afterStep = {}) {
    PairCutOutcome out;
    World w;
    LogCapture l(w);
    PhysicsWorld& p = PhysicsWorld::Of(w);
    p.*cut.on = on;
    const PairScene s = FlyPairScene(w, c, journal, out.events, [&](const PairScene& at, int) {
        if (afterStep) afterStep(at);
    });
    out.poses = ScenePoses(s);
    out.leftOut = (p.*cut.count)();
    return out;
}

inline bool HasPairEvent(const std::vector<std::string>& events, const std::string& text) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(": " + text) != std::string::npos; });
}

// The events a scene is there to show are among its run's, and those it must never show are not.
inline void ExpectSceneEvents(const PairCutScene& c, const std::vector<std::string>& events) {
    for (const std::string& e : c.happens)
        EXPECT_TRUE(HasPairEvent(events, e)) << c.name << ": no " << e;
    for (const std::string& e : c.never)
        EXPECT_FALSE(HasPairEvent(events, e)) << c.name << ": " << e;
}

inline void ExpectCutChangesNothing(const std::vector<PairCutScene>& scenes, const PairCut& cut, Journal& journal) {
    for (const PairCutScene& c : scenes) {
        const PairCutOutcome on = RunPairCutScene(c, cut, true, journal);
        const PairCutOutcome off = RunPairCutScene(c, cut, false, journal);
        EXPECT_EQ(on.events, off.events) << c.name;
        EXPECT_EQ(on.poses, off.poses) << c.name;
        EXPECT_EQ(on.leftOut > 0, c.cuts) << c.name << ": " << on.leftOut << " " << cut.what;
        EXPECT_EQ(off.leftOut, 0u) << c.name;
        ExpectSceneEvents(c, on.events);
    }
}

}  // namespace sortie::engine::test
