#pragma once

// Declaration of the damage component of one control surface as far as the own model's overspeed check uses it;
// the weapons and damage code completes this class (health, "ForceDamageControlSurface", "RePair") in this file
// and its .cpp.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAirfoil;

class AirfoilDamageController : public engine::Component {
public:
    engine::Ref<SimAirfoil> targetAirfoil;
};

}  // namespace sortie
