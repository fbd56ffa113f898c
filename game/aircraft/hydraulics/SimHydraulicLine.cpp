/*
 * Registers the line's pressure under its field name; the line computes nothing itself.
 */
#include "game/aircraft/hydraulics/SimHydraulicLine.h"

#include "engine/core/Register.h"

using sortie::SimHydraulicLine;
SORTIE_REGISTER(SimHydraulicLine) {
    c.Field("hydraulicPressure", &SimHydraulicLine::hydraulicPressure);
}
