#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Reports clicks of the button or toggle on its object upward as "PlaySound".
class SimpleClickSound : public engine::Component {
public:
    void Start() override;
};

}  // namespace sortie
