#pragma once

// Places and sizes the scene's culling area when the scene starts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/network/CullArea.h"

namespace sortie {

class CullAreaConfig : public engine::Component {
public:
    engine::Vector3 cullArea_position;                     // the area's centre
    engine::Ref<engine::Transform> cullArea_position_ref;  // optional: the area goes to (x, 0, y) of its position
    engine::Vector3 cullArea_scale;                        // the area's size, metres
    engine::Ref<CullArea> cullArea;                        // found in the scene

    void Start() override;
};

}  // namespace sortie
