/*
 * Registers the component's single link, m_vehicle, by name; nothing runs here.
 */
#include "game/avionics/instruments/AvionicModule.h"

#include "engine/core/Register.h"
#include "game/flightkit/Controller.h"

using sortie::AvionicModule;
SORTIE_REGISTER(AvionicModule) {
    c.Field("m_vehicle", &AvionicModule::m_vehicle);
}
