#pragma once

// Companion of a chosen object of the owner's aircraft: tells its GameObjectONOFFSync whenever the object is
// switched on or off.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class GameObjectONOFFSync;

class GameObjectONOFFSyncTarget : public engine::Component {
public:
    engine::Ref<GameObjectONOFFSync> gameObjectONOFFSync;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Report();
};

}  // namespace sortie
