#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Shows `target` while its object's renderer is visible to a camera.
class EnableWhenVisible : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

}  // namespace sortie
