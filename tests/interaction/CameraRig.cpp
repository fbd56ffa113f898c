/*
 * Registers the four CameraMessages handlers under their names, so messages sent by name can reach
 * them.
 */
#include "tests/interaction/CameraRig.h"

using sortie::test::CameraMessages;
SORTIE_REGISTER(CameraMessages) {
    c.Method("ResetZoomPan", &CameraMessages::ResetZoomPan);
    c.Method("ResetZoom", &CameraMessages::ResetZoom);
    c.Method("EnableCamera", &CameraMessages::EnableCamera);
    c.Method("DisableCamera", &CameraMessages::DisableCamera);
}
