#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Keeps `target` on exactly while this client is the room's master client.
class DisableIfNotMasterClient : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void FixedUpdate() override;
};

}  // namespace sortie
