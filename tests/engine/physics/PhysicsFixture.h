#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {

// A world stepped one fixed step (0.02 s) a frame, with helpers to make boxes and spheres.
class PhysicsTest : public EngineTest {
protected:
    static constexpr float kDt = 0.02f;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kDt);
    }
    GameObject* BoxAt(std::string name, const Vector3& position, const Vector3& size, bool body, float mass = 1.0f) {
        GameObject* go = Make(std::move(name));
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->size = size;
        if (body) go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    GameObject* SphereAt(std::string name, const Vector3& position, float radius, bool body, float mass = 1.0f) {
        GameObject* go = Make(std::move(name));
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        if (body) go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }
    // A free body without colliders.
    Rigidbody* Body(std::string name, const Vector3& position = Vector3::zero(), float mass = 1.0f) {
        GameObject* go = Make(std::move(name));
        go->transform()->SetPosition(position);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    GameObject* Ground(float top = 0.0f) {
        return BoxAt("Ground", {0.0f, top - 0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, false);
    }
};

// Records collision and trigger callbacks as "object.Hook(other)".
class ContactProbe : public Component {
public:
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        Note("OnCollisionEnter", c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Note("OnCollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", c.collider); }
    void OnTriggerEnter(Collider* other) override { Note("OnTriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Note("OnTriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Note("OnTriggerExit", other); }
    void OnJointBreak(float force) override {
        breakForce = force;
        Journal::Note(this, "OnJointBreak");
    }
    float breakForce = 0.0f;

private:
    void Note(const char* hook, const Collider* other) {
        Journal::Note(this, std::string(hook) + "(" + (other ? other->gameObject()->name : "null") + ")");
    }
};

}  // namespace sortie::engine::test
