#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Controller;

// Marks the root of an aircraft's avionics and names the kit aircraft they read; no behaviour of its own.
class AvionicModule : public engine::Component {
public:
    engine::Ref<Controller> m_vehicle;
};

}  // namespace sortie
