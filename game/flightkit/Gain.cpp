/*
 * Registers a gain point's speed and factor as record fields.
 */
#include "game/flightkit/Gain.h"

#include "engine/core/Register.h"

SORTIE_RECORD(sortie::Gain) {
    c.Field("speed", &sortie::Gain::speed);
    c.Field("factor", &sortie::Gain::factor);
}
