#pragma once

// Declaration of the ejection seat as far as the AI aircraft rely on it; the aircraft-systems code completes this
// class (the sequence, the seat and pilot objects) in this file and its .cpp.
//
// "EjectNow" (no argument, sent with a receiver required) starts the ejection. When the pilot leaves, the seat
// sends "PilotEjected" (no argument) down the aircraft: the AI flight model stops taking commands and its aircraft
// flies on ballistically.

#include "engine/core/Component.h"

namespace sortie {

class EjectionSeatManager : public engine::Component {
public:
    // Message: runs the ejection sequence.
    void EjectNow();
};

}  // namespace sortie
