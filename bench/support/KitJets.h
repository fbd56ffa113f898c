#pragma once

// What the benchmarks of kit-flown aircraft share: the jets put in cruise.

#include <stdexcept>

#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie::bench {

// After the jets' first frame: each is set up, its gear up and its engines running, and the pilot's inputs hold
// 0.7 throttle with the stick and pedals centred.
template <class Jets, class Get>
void StartInCruise(const Jets& jets, Get jetOf) {
    for (const auto& item : jets) {
        FixedController* jet = jetOf(item);
        if (!jet->allOk) throw std::runtime_error("F16C set-up failed");
        if (SkyralisActuator* gear = jet->gearActuator.get()) {
            gear->currentActuationLevel = gear->targetActuationLevel = 1.0f;
            gear->actuatorState = SkyralisActuator::ActuatorState::Disengaged;
        }
        jet->m_startMode = Controller::StartMode::Hot;
        jet->TurnOnEngines();
    }
    VantoSkyra_Input::throttleControl = 0.7f;
    VantoSkyra_Input::elevatorControl = VantoSkyra_Input::aileronControl = VantoSkyra_Input::rudderControl = 0;
}

}  // namespace sortie::bench
