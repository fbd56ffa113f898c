#pragma once

// Declaration of the pilot-head animator as far as the VR head uses it: the head look angles shared by the pilot
// model. The animation code completes this class (head limits, camera mount copy) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

class PlayerPilotHeadAnimator : public engine::Component {
public:
    static inline engine::Vector3 input_localEuler;  // degrees: the head's look angles
};

}  // namespace sortie
