/*
 * Registers the component with an empty body, binding no fields or methods.
 */
#include "game/interaction/vr/VR_Vehicle_Simple.h"

#include "engine/core/Register.h"

using sortie::VR_Vehicle_Simple;
SORTIE_REGISTER(VR_Vehicle_Simple) {}
