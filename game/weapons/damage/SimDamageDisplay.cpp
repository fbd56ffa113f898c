/*
 * Turns the unit's health into the percentage text on the touch cockpit panel. A repeating call
 * runs while the component is enabled. Each run first checks that this is the local player's own
 * aircraft, then finds the health model and the panel, keeps both references for later runs, and
 * writes the text. A missing object ends the run and is looked for again next time.
 */
#include "game/weapons/damage/SimDamageDisplay.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/SimDamagablePart.h"

namespace sortie {

void SimDamageDisplay::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimDamageDisplay::OnDisable() {
    // Without this, the next OnEnable would add a second repeating call.
    CancelInvoke("SlowUpdate");
}

bool SimDamageDisplay::OwnAircraft() const {
    // The flags arrive as messages and are not cleared here; the relay lookup also excludes a copy
    // that got no such message.
    return !isAI && !copy_ && StateSyncRemoteNET::Above(gameObject()) == nullptr;
}

void SimDamageDisplay::SlowUpdate() {
    if (!OwnAircraft() || MainGamePlay::allow_player_damage == 0) return;
    if (!damagablePart) damagablePart = GetComponentInParent<SimDamagablePart>(true);
    const SimDamagablePart* unit = damagablePart.get();
    if (unit == nullptr) return;
    if (!aircraftControlInput) {
        if (const auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
            aircraftControlInput = manager->advTouchControl;
        if (!aircraftControlInput) aircraftControlInput = world().FindObjectOfType<AdvancedTouchControlController>();
        return;  // the next update shows it
    }
    engine::Text* text = aircraftControlInput->textHealthPercent.get();
    if (text == nullptr) return;
    // The clamp keeps a negative percentage off the panel: -3 gives "0%", 62 gives "62%".
    text->text = engine::Format::Number(engine::Mathf::RoundToInt(std::max(unit->health_percent, 0.0f))) + "%";
}

}  // namespace sortie

using sortie::SimDamageDisplay;
SORTIE_REGISTER(SimDamageDisplay) {
    using S = SimDamageDisplay;
    c.Field("damagablePart", &S::damagablePart);
    c.Field("isAI", &S::isAI);
    c.Field("aircraftControlInput", &S::aircraftControlInput);
    c.Method("SetAIAircraft", &S::SetAIAircraft);
    c.Method("SetObserverMode", &S::SetObserverMode);
    c.Method("SetRemoteMode", &S::SetRemoteMode);
    c.Method("SlowUpdate", &S::SlowUpdate);
}
