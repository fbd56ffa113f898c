#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {

// The project's physics settings as a scene carries them: gravity, the layer collision matrix and the shared
// materials. Applied to the world's physics when it wakes.
class PhysicsSettings : public Component {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // One mask a layer: bit j of entry i set when layers i and j collide. Fewer than 32 entries leave the rest
    // colliding with everything; the matrix is made symmetric (a cleared bit on either side wins).
    std::vector<int> layerCollisionMatrix;
    std::vector<PhysicMaterial> materials;
    bool queriesHitTriggers = true;
    float fixedDeltaTime = 0.0f;    // s; 0 keeps the world's
    float sleepThreshold = 0.005f;  // J/kg: bodies whose kinetic energy per kilogram stays below it sleep; 0: never

    void Awake() override;
};

}  // namespace sortie::engine
