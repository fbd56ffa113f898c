/*
 * Each frame scales the flight core's n by flexFactor and writes the result to the hinge animator
 * as an angle offset. A missing vehicle, joint or core leaves the last offset in place.
 */
#include "game/aircraft/animation/WingFlexController.h"

#include "engine/core/Register.h"
#include "game/aircraft/animation/HingeJointAnimator.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

void WingFlexController::Update() {
    const Controller* vehicle = m_vehicle.get();
    HingeJointAnimator* joint = jointAnimator.get();
    if (vehicle == nullptr || joint == nullptr || !vehicle->m_core) return;
    // A factor of 1.5 and an n of 4 give an offset of 6 degrees.
    joint->targetAngleOffset = flexFactor * static_cast<float>(vehicle->m_core->n);
}

}  // namespace sortie

using sortie::WingFlexController;
SORTIE_REGISTER(WingFlexController) {
    c.Field("m_vehicle", &WingFlexController::m_vehicle);
    c.Field("jointAnimator", &WingFlexController::jointAnimator);
    c.Field("flexFactor", &WingFlexController::flexFactor);
}
