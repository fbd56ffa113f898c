/*
 * Registers a component type that exposes no fields or methods.
 */
#include "game/interaction/DisableStallText.h"

#include "engine/core/Register.h"

using sortie::DisableStallText;
SORTIE_REGISTER(DisableStallText) {}
