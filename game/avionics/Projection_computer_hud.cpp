/*
 * Registers the HUD symbol's four transform links under their own names, so they can be set by
 * name; no behaviour is defined here.
 */
#include "game/avionics/Projection_computer_hud.h"

#include "engine/core/Register.h"

using sortie::Projection_computer_hud;
SORTIE_REGISTER(Projection_computer_hud) {
    c.Field("tPilotEye", &Projection_computer_hud::tPilotEye);
    c.Field("tTarget", &Projection_computer_hud::tTarget);
    c.Field("hudDisplayPanel", &Projection_computer_hud::hudDisplayPanel);
    c.Field("tHudElement", &Projection_computer_hud::tHudElement);
}
