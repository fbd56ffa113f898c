/*
 * Registers the component with an empty body, binding no fields or methods.
 */
#include "game/interaction/vr/VR_Gameplay_Manager.h"

#include "engine/core/Register.h"

using sortie::VR_Gameplay_Manager;
SORTIE_REGISTER(VR_Gameplay_Manager) {}
