/*
 * Registers the three parts of a label by name; HUDDisplayUI fills and colours them when placing
 * it.
 */
#include "game/interaction/labels/HUDItem_controller.h"

#include "engine/core/Register.h"

using sortie::HUDItem_controller;
SORTIE_REGISTER(HUDItem_controller) {
    c.Field("icon", &HUDItem_controller::icon);
    c.Field("textName", &HUDItem_controller::textName);
    c.Field("textDistance", &HUDItem_controller::textDistance);
}
