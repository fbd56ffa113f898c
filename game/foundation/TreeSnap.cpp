/*
 * Registers the marker component, which has no fields or methods to list.
 */
#include "game/foundation/TreeSnap.h"

#include "engine/core/Register.h"

namespace sortie {}  // namespace sortie

using sortie::TreeSnap;
SORTIE_REGISTER(TreeSnap) {}
