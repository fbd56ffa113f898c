#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Controller;
class HingeJointAnimator;

// Bends a kit aircraft's flexing wing with its load factor: the hinge animator's offset follows the g.
class WingFlexController : public engine::Component {
public:
    engine::Ref<Controller> m_vehicle;
    engine::Ref<HingeJointAnimator> jointAnimator;
    float flexFactor = 1.0f;  // degrees per g

    void Update() override;
};

}  // namespace sortie
