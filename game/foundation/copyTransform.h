#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Copies the local placement of every transform of one tree onto the transform of the same index in another.
class copyTransform : public engine::Component {
public:
    engine::Ref<engine::Transform> obj01;
    engine::Ref<engine::Transform> obj02;
    std::vector<engine::Ref<engine::Transform>> transforms01;
    std::vector<engine::Ref<engine::Transform>> transforms02;
    int transLength01 = 0;
    int transLength02 = 0;

    void transformThis();
};

}  // namespace sortie
