#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
}  // namespace sortie::engine

namespace sortie {

// A cannon or machine-gun round. A round with a rigid body of its own is moved by it, its collider a trigger that
// the physics sweeps over each step. A round without one (the guns' content: a thousand rounds in the air cost too
// much as bodies) moves itself each physics step and sweeps its path with a ray. Either way a round at 1 030 m/s
// (20.6 m a step) meets a wing it passes through. On its first contact it damages what it hit (unless it has no
// side), splashes when explosive, shows an impact effect and goes; a miss goes by its TimedDestroy.
class SimBullet : public engine::Component {
public:
    int mySide = -1;            // -1: no side, deals no direct damage (a remote copy's round)
    float recoil_Force = 0.0f;  // N a shot, read by the barrel
    float camera_Vibration = 0.0f;
    engine::Ref<engine::GameObject> splashOnTerrainSnow, splashOnTerrain, splashOnMetal, splashOnWater, splashExplosive,
        tracerSmoke;
    float bulletSpeed = 820.0f;  // m/s, read by the barrel
    bool isExplosive = true;
    float damage = 7.0f;
    WeaponNetwork::Player ownerPlayer;
    std::string ownerName;
    bool useGravity = true;  // a round without a body of its own falls under the world's gravity

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override { Contact(other); }

    // Sends a round without a body on its way; it never meets the colliders to ignore (its carrier's).
    void Launch(const engine::Vector3& velocity, const std::vector<engine::Ref<engine::Collider>>& ignore);
    const engine::Vector3& velocity() const { return velocity_; }

    void SetSide(int side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetOwnerName(const std::string& name) { ownerName = name; }

    // The impact effect for a contact: the explosive one, else by the surface hit (metal, water, snow or terrain,
    // metal otherwise). withSnow false: no snow effect.
    static engine::GameObject* ImpactEffect(bool explosive, const engine::Collider* contact,
                                            engine::GameObject* explosiveEffect, engine::GameObject* metal,
                                            engine::GameObject* water, engine::GameObject* terrainSnow,
                                            engine::GameObject* terrain);
    // Creates an effect template at a position with no rotation, when there is one.
    static void Spawn(engine::GameObject* effect, const engine::Vector3& position);

private:
    void Contact(engine::Collider* other);
    bool Ignored(const engine::Collider* c) const;

    bool spent_ = false;  // one contact per round, even when it swept through several in one step
    bool launched_ = false;
    engine::Vector3 velocity_;
    std::vector<engine::Ref<engine::Collider>> ignore_;
};

}  // namespace sortie
