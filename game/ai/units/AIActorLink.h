#pragma once

// On the root of an AI unit's actor, which lives at the scene's root rather than below its network object: the
// damage events its parts send upward stop here, so this hands each on to the network object, whose relays send
// them to the other clients.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace sortie {

class AIActorLink : public engine::Component {
public:
    engine::Ref<engine::GameObject> identity;  // the unit's network object; unset, nothing is handed on

    void Explode_REMOTE() { Forward("Explode_REMOTE"); }
    void _BreakAway(std::string partName) { Forward("_BreakAway", partName); }
    void _EngineDamage(std::string engineName) { Forward("_EngineDamage", engineName); }
    void _EngineFailed(std::string engineName) { Forward("_EngineFailed", engineName); }
    void ExecutePropDamage_NAME(std::string partName) { Forward("ExecutePropDamage_NAME", partName); }
    void ExecutePropDamage_REMOTE() { Forward("ExecutePropDamage_REMOTE"); }
    void _EjectNow() { Forward("_EjectNow"); }

private:
    void Forward(const char* message, const engine::Value& arg = {});
};

}  // namespace sortie
