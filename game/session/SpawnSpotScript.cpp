/*
 * Registers the marker component and its one field by name.
 */
#include "game/session/SpawnSpotScript.h"

#include "engine/core/Register.h"

using sortie::SpawnSpotScript;
SORTIE_REGISTER(SpawnSpotScript) {
    c.Field("isBusy", &SpawnSpotScript::isBusy);
}
