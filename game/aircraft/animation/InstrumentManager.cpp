/*
 * Polls the main camera's layer on a timer and switches a set of objects on or off to match.
 */
#include "game/aircraft/animation/InstrumentManager.h"

#include "engine/core/Register.h"
#include "engine/render/Camera.h"

namespace sortie {

void InstrumentManager::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void InstrumentManager::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void InstrumentManager::SlowUpdate() {
    // Without a main camera there is no view to judge: the objects stay as they are.
    const engine::Camera* view = engine::Camera::main();
    if (view == nullptr) return;
    // Judged by the layer of the camera's own object, so a change of view shows at the next tick,
    // up to 0.1 s later.
    const bool inCockpit = view->gameObject()->layer() == kCockpitViewLayer;
    if (enableInCockpitOnly) enableInCockpitOnly->SetActive(inCockpit);
    for (const auto& go : enableInCockpitOnlys)
        if (go) go->SetActive(inCockpit);
}

}  // namespace sortie

using sortie::InstrumentManager;
SORTIE_REGISTER(InstrumentManager) {
    c.Field("enableInCockpitOnly", &InstrumentManager::enableInCockpitOnly);
    c.Field("enableInCockpitOnlys", &InstrumentManager::enableInCockpitOnlys);
    // The timer finds this method by name, so the string has to match the one in OnEnable and
    // OnDisable.
    c.Method("SlowUpdate", &InstrumentManager::SlowUpdate);
}
