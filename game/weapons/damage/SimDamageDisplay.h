#pragma once

// The player's health read-out on the touch cockpit panel, once a second. Only the local player's own aircraft
// shows it: an AI aircraft has no cockpit, and a copy of another player's aircraft must not take this client's panel.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class SimDamagablePart;

class SimDamageDisplay : public engine::Component {
public:
    static constexpr float kPeriod = 1.0f;  // s

    engine::Ref<SimDamagablePart> damagablePart;
    bool isAI = false;
    engine::Ref<AdvancedTouchControlController> aircraftControlInput;

    void OnEnable() override;
    void OnDisable() override;

    // Messages and named calls.
    void SetAIAircraft() { isAI = true; }
    void SetObserverMode() { copy_ = true; }
    void SetRemoteMode() { copy_ = true; }
    void SlowUpdate();

private:
    bool OwnAircraft() const;
    bool copy_ = false;
};

}  // namespace sortie
