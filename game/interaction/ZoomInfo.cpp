/*
 * Registers the zoom values by name so that content can set them.
 */
#include "game/interaction/ZoomInfo.h"

#include "engine/core/Register.h"

using sortie::ZoomInfo;
SORTIE_REGISTER(ZoomInfo) {
    c.Field("defaultZoom", &ZoomInfo::defaultZoom);
    c.Field("maxZoomIn", &ZoomInfo::maxZoomIn);
    c.Field("maxZoomOut", &ZoomInfo::maxZoomOut);
}
