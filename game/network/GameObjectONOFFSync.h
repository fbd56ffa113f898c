#pragma once

// Publishes which chosen child objects of the owner's aircraft are switched on, as the owning player's custom
// properties (key: the object's name, value 1 on or 0 off); each copy switches its objects of the same names to
// match, when the properties change and once its owner is known, and holds them so.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/NetClient.h"

namespace sortie {

class GameObjectONOFFSyncTarget;

class GameObjectONOFFSync : public engine::Component, public engine::NetCallbacks {
public:
    std::vector<engine::Ref<engine::GameObject>> syncTargets;          // content: the chosen child objects
    int ownerPlayer = 0;                                               // actor number of the owning player; 0 unknown
    bool isRemote = false;                                             // on a copy of another client's aircraft
    engine::Ref<GameObjectONOFFSyncTarget> gameObjectONOFFSyncTarget;  // the last companion added

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Messages.
    void SetOwnerPlayer(engine::NetPlayer* player);
    // The owner's aircraft: publishes every chosen object's state. A copy: switches back, next frame, an object
    // switched against what its owner published.
    void SetData();
    void ReapplyOwnerState();

    void OnPlayerPropertiesUpdate(const engine::NetPlayer& player, const engine::NetProperties& changed) override;

private:
    engine::NetClient* Client() const;
    void Apply(const engine::NetProperties& properties);
    static void Switch(engine::GameObject* go, bool active);
    bool listening_ = false;
    std::map<std::string, bool, std::less<>> ownerState_;  // a copy: the owner's published state by name
};

}  // namespace sortie
