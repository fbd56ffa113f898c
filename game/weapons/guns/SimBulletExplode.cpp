/*
 * Registers the marker with an empty body, having nothing to expose.
 */
#include "game/weapons/guns/SimBulletExplode.h"

#include "engine/core/Register.h"

using sortie::SimBulletExplode;
SORTIE_REGISTER(SimBulletExplode) {}
