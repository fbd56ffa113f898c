#pragma once

#include <string>
#include <utility>
#include <vector>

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
};

}  // namespace sortie::engine::test
