#pragma once

#include "engine/core/Transform.h"

namespace sortie {

class SimAircraft;
class SimTurbineEngine;

// The engine contrail of the own thrust components: the content "contrail_prefab" made a child of the thrust point
// at its origin (and, for a propeller, with its rotation), wired to the aircraft and its engine. Nothing is made
// when the content has no contrail.
void AttachContrail(engine::Transform* thrustPoint, SimAircraft* aircraft, SimTurbineEngine* engine, bool propeller);

}  // namespace sortie
