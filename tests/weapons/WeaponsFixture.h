#pragma once

// Small test worlds for the weapons: a carrier body with stations and hard points, targets that record the damage
// messages they hear, a ground slab, and the store content loaded from the content folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetClient.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
class Rigidbody;
class BoxCollider;
}  // namespace sortie::engine

namespace sortie {
class WeaponHanger;
class WeaponDrop;
}  // namespace sortie

namespace sortie::weaponstest {

using engine::GameObject;
using engine::Vector3;

// Stands in for a unit's damage model: records the attribution and damage messages it receives, in order.
class DamageProbe : public engine::Component {
public:
    struct Entry {
        std::string what;  // "Player", "Name" or "Damage"
        float damage = 0.0f;
        int side = 0;
        std::string name;  // the attacker's name or nickname
        double time = 0.0;
    };
    std::vector<Entry> entries;

    void SetLastDamageByPlayer(engine::NetPlayer* player);
    void SetLastDamageByName(const std::string& name);
    void Damage(const engine::Vector2& pair);

    int Count(const std::string& what) const;
    float Total() const;  // damage summed over the "Damage" entries
    std::vector<float> Damages() const;
};

// Records the upward reports and status messages a station or hard point sends, as "Name(arg)".
class ReportProbe : public engine::Component {
public:
    std::vector<std::string> entries;
    std::vector<double> times;

    void Note(const std::string& what);
    int Count(const std::string& what) const;
    double TimeOf(const std::string& what) const;  // first time, -1 when never
    std::vector<std::string> Starting(const std::string& prefix) const;

    void SelectWeapon(int i) { Note("SelectWeapon(" + std::to_string(i) + ")"); }
    void RemoteStopWeapon(int i) { Note("RemoteStopWeapon(" + std::to_string(i) + ")"); }
    void RemoteFireWeapon(int i) { Note("RemoteFireWeapon(" + std::to_string(i) + ")"); }
    void RemoteStopWeaponCannon() { Note("RemoteStopWeaponCannon"); }
    void JettisonWeapon() { Note("JettisonWeapon"); }
    void RemoteReleaseWeapon(const std::string& id) { Note("RemoteReleaseWeapon(" + id + ")"); }
    void WeaponChanged() { Note("WeaponChanged"); }
    void UpdateDesc(const std::string& text) { Note("UpdateDesc(" + text + ")"); }
    void ShakeCamera(float f) { Note("ShakeCamera(" + std::to_string(static_cast<int>(f)) + ")"); }
    void DetachParticles() { Note("DetachParticles"); }
};

// A station stand-in that records the station protocol it hears.
class StationProbe : public engine::Component {
public:
    std::vector<std::string> entries;
    int triggers = 0;

    void WeaponAct() { entries.push_back("WeaponAct"); }
    void WeaponDeAct() { entries.push_back("WeaponDeAct"); }
    void ReplyWithDesc() { entries.push_back("ReplyWithDesc"); }
    void FireOnceReset() { entries.push_back("FireOnceReset"); }
    void JettisonNow() { entries.push_back("JettisonNow"); }
    void Trigger(int i) {
        ++triggers;
        last = i;
    }
    void TriggerCannon(int i) {
        ++cannon;
        last = i;
    }
    int cannon = 0;
    int last = -99;
    int Count(const std::string& what) const;
};

class WeaponsTest : public engine::test::EngineTest {
protected:
    WeaponsTest();
    ~WeaponsTest() override;

    // Runs whole seconds (or fractions) of frames at the fixture's frame rate.
    void Seconds(float seconds);
    float frame = kFrame;

    // A body of mass kg without gravity flying at velocity, with a box collider of size.
    GameObject* Carrier(const std::string& name, const Vector3& position, const Vector3& velocity, float mass = 12000,
                        const Vector3& size = {1.6f, 1.6f, 14.5f}, bool active = true);
    // A target of size at position with a damage probe on its root: a body flying at velocity without gravity, or
    // a kinematic one when the velocity is zero.
    GameObject* Target(const std::string& name, const Vector3& position, const Vector3& size,
                       const Vector3& velocity = {}, int layer = 0, const std::string& material = {});
    // A slab of terrain (layer 8) whose top face is at height, 20 km square.
    GameObject* Ground(float height = 0.0f, int layer = 8);
    // A hard point under parent holding a store prefab; created inactive unless told.
    WeaponHanger* HardPoint(GameObject* parent, const std::string& name, const std::string& prefab,
                            const Vector3& local = {}, bool active = true);
    // A store station over the hard points.
    WeaponDrop* StoreStation(GameObject* parent, const std::string& name, const std::vector<WeaponHanger*>& loads,
                             const std::string& desc = "MK-82");
    // An offline room: the local player is its master.
    engine::NetClient* OfflineRoom(const std::string& nickname = "Pilot");
};

}  // namespace sortie::weaponstest
