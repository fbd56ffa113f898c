/*
 * Exposes the tracer reference and the SetTracer message to content by their names.
 */
#include "game/weapons/guns/SimBulletTracerController.h"

#include "engine/core/Register.h"

using sortie::SimBulletTracerController;
SORTIE_REGISTER(SimBulletTracerController) {
    c.Field("goTracer", &SimBulletTracerController::goTracer);
    c.Method("SetTracer", &SimBulletTracerController::SetTracer);
}
