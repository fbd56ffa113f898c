#include "game/session/TrainingAerialRefuelController.h"

#include <vector>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisTank.h"

namespace sortie {

void TrainingAerialRefuelController::Update() {
    const std::vector<SkyralisTank*> tanks = world().FindObjectsOfType<SkyralisTank>();
    if (tanks.empty()) return;
    // A kit aircraft loads its tanks when its controller starts; a tank set before that would be filled up again.
    for (const SkyralisTank* tank : tanks)
        if (const auto* kit = tank->GetComponentInParent<Controller>(true); kit && !kit->isInitialized) return;
    for (SkyralisTank* tank : tanks)
        tank->_currentAmount = tank->_actualAmount * kFuelShare;
    Destroy(this);
}

}  // namespace sortie

using sortie::TrainingAerialRefuelController;
SORTIE_REGISTER(TrainingAerialRefuelController) {}
