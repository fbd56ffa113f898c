/*
 * Gives physics tests a world to step, objects to put in it and texts to compare runs by. A test
 * builds its objects through the fixture and adds a ContactProbe where callbacks matter; stepping
 * the world then makes the probes write to the journal. BodyStates gives the poses and velocities
 * as exact text, so two runs can be compared as lists of strings. FillGridMesh stands apart and
 * only fills a mesh.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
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
        // Without a Rigidbody the box is static, and mass goes unused.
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
        // The box is 1 m thick and centred 0.5 m under top, so its upper face lies at top: for 0
        // it spans y from -1 to 0.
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
        // The name is read during the callback, so the noted text does not depend on the other
        // object living on; a null collider is noted as "null".
        Journal::Note(this, std::string(hook) + "(" + (other ? other->gameObject()->name : "null") + ")");
    }
};

// A body's name, pose and velocity to the bit, for comparing the runs of two worlds.
inline std::string BodyState(const Rigidbody& rb) {
    const Vector3 p = rb.transform()->position();
    const Quaternion q = rb.transform()->rotation();
    const Vector3 v = rb.velocity();
    char text[320];
    // %a writes the exact value in hexadecimal, so floats one bit apart give different texts, as
    // do 0 and -0. The text ends at 319 characters, so names must be short enough for the velocity
    // to fit.
    std::snprintf(text, sizeof text, "%s %a %a %a %a %a %a %a v %a %a %a", rb.gameObject()->name.c_str(), p.x, p.y, p.z,
                  q.x, q.y, q.z, q.w, v.x, v.y, v.z);
    return text;
}

// Every body's state in the world's order of objects.
inline std::vector<std::string> BodyStates(World& world) {
    std::vector<std::string> out;
    // The list may hold null entries, which are passed over. Two runs compare equal only if they
    // made their bodies in the same order.
    for (GameObject* go : world.objects())
        if (go != nullptr)
            if (const Rigidbody* rb = go->GetComponent<Rigidbody>()) out.push_back(BodyState(*rb));
    return out;
}

// A terrain's grid as a mesh: samples² vertices cell apart, at height01(u, v) × height with u and v in 0..1 as
// TerrainCollider::Generate takes them, two triangles a cell.
inline void FillGridMesh(MeshCollider& mesh, int samples, float cell, float height,
                         const std::function<float(float, float)>& height01) {
    // The mesh must start empty, since the indices below count from 0, and samples must be at
    // least 2, since u and v are divided by samples - 1.
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x)
            mesh.vertices.emplace_back(
                cell * static_cast<float>(x),
                height01(static_cast<float>(x) / (samples - 1), static_cast<float>(z) / (samples - 1)) * height,
                cell * static_cast<float>(z));
    auto at = [samples](int x, int z) { return z * samples + x; };
    // Both triangles share the diagonal from (x, z) to (x + 1, z + 1) and wind the same way. With
    // samples = 3 the first cell gives 0, 3, 4 and 0, 4, 1, and the four cells give 24 indices.
    for (int z = 0; z + 1 < samples; ++z)
        for (int x = 0; x + 1 < samples; ++x)
            mesh.triangles.insert(mesh.triangles.end(),
                                  {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
}

}  // namespace sortie::engine::test
