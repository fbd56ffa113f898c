/*
 * Registers the HUD symbol's links and its scale, offset, limit, inversion and smoothing settings
 * by name; no behaviour is defined here.
 */
#include "game/avionics/hud/Projection_computer_hud.h"

#include "engine/core/Register.h"

using sortie::Projection_computer_hud;
// The field dt is the one member left out of this table, so it cannot be reached by name through
// it.
SORTIE_REGISTER(Projection_computer_hud) {
    using P = Projection_computer_hud;
    c.Field("tPilotEye", &P::tPilotEye);
    c.Field("tTarget", &P::tTarget);
    c.Field("hudDisplayPanel", &P::hudDisplayPanel);
    c.Field("tHudElement", &P::tHudElement);
    c.Field("hud_scale_factor_x", &P::hud_scale_factor_x);
    c.Field("hud_scale_factor_y", &P::hud_scale_factor_y);
    c.Field("offset", &P::offset);
    c.Field("shaking", &P::shaking);
    c.Field("limit_top", &P::limit_top);
    c.Field("limit_bottom", &P::limit_bottom);
    c.Field("limit_left", &P::limit_left);
    c.Field("limit_right", &P::limit_right);
    c.Field("invert", &P::invert);
    c.Field("smooth", &P::smooth);
    c.Field("smoothMovements", &P::smoothMovements);
}
