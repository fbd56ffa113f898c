/*
 * Copies a scene's physics settings into its world once, when the component wakes. Bad entries are
 * logged or passed over one by one, and the rest still apply. Fields changed after that have no
 * effect until Awake runs again.
 */
#include "engine/physics/PhysicsSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace sortie::engine {

void PhysicsSettings::Awake() {
    // The component's own world, not the current one that the Physics functions use.
    PhysicsWorld& p = PhysicsWorld::Of(world());
    p.SetGravity(gravity);
    p.queriesHitTriggers = queriesHitTriggers;
    if (layerCollisionMatrix.size() > 32)
        Debug::LogError("PhysicsSettings: the layer collision matrix has " +
                        std::to_string(layerCollisionMatrix.size()) + " rows; layers stop at 31");
    // Rows past the 32nd are reported above and then dropped; the first 32 still count.
    const std::size_t rows = std::min<std::size_t>(layerCollisionMatrix.size(), 32);
    for (std::size_t i = 0; i < rows; ++i) {
        // Unsigned, so bit 31 is tested like the others: -1 has every bit set and ignores nothing,
        // while -2 in row 3 ignores only layers 3 and 0. Set bits make no call, so a pair already
        // ignored stays so.
        const auto mask = static_cast<unsigned>(layerCollisionMatrix[i]);
        for (int j = 0; j < 32; ++j)
            if ((mask & (1u << j)) == 0) p.IgnoreLayerCollision(static_cast<int>(i), j, true);
    }
    for (const PhysicMaterial& m : materials) {
        if (m.name.empty()) {
            Debug::LogError("PhysicsSettings: a material without a name is left out");
            continue;
        }
        p.SetMaterial(m);
    }
    // Zero, a negative value and NaN all fail this test and leave the world's step as it was, with
    // no message.
    if (fixedDeltaTime > 0.0f) world().SetFixedDeltaTime(fixedDeltaTime);
    // A refused threshold leaves the world's value in place, and the message prints that value.
    if (std::isfinite(sleepThreshold) && sleepThreshold >= 0.0f)
        p.sleepThreshold = sleepThreshold;
    else
        Debug::LogError("PhysicsSettings: sleepThreshold must be 0 or more, got " + std::to_string(sleepThreshold) +
                        "; bodies sleep below " + std::to_string(p.sleepThreshold));
}

}  // namespace sortie::engine

using sortie::engine::PhysicsSettings;
SORTIE_REGISTER(PhysicsSettings) {
    c.Field("gravity", &PhysicsSettings::gravity);
    c.Field("layerCollisionMatrix", &PhysicsSettings::layerCollisionMatrix);
    c.Field("materials", &PhysicsSettings::materials);
    c.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    c.Field("fixedDeltaTime", &PhysicsSettings::fixedDeltaTime);
    c.Field("sleepThreshold", &PhysicsSettings::sleepThreshold);
}
