#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Hangs every part of its own tree that shares a name with a node below `parentTransform` under that node, when
// created.
class AutoChildRecursive : public engine::Component {
public:
    struct TwoTransforms {
        engine::Ref<engine::Transform> myTransform;
        engine::Ref<engine::Transform> targetParent;
    };

    engine::Ref<engine::Transform> parentTransform;
    bool zeroOutLocalPosition = true;
    bool zeroOutLocalEulerAngle = true;
    std::vector<TwoTransforms> list;
    engine::Ref<engine::Transform> t;  // its own transform

    void Awake() override;

private:
    void Collect(engine::Transform* node);
    engine::Transform* FindOwn(engine::Transform* from, const std::string& name) const;
};

}  // namespace sortie
