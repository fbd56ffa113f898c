/*
 * SetSide stores the side, starts a repeating timer on its first call, then sets the layer and the
 * radar masks. SlowUpdate broadcasts the stored side, which comes back into SetSide. The three
 * loss messages all end in MarkDowned, which changes the unit's name.
 */
#include "game/foundation/ObserverSideSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/foundation/Utilities.h"

namespace sortie {

void ObserverSideSwitcher::SetSide(int side) {
    // Stored before the side is checked, so a value other than 1 or 2 is still re-announced, while
    // layer and radars stay as they were.
    mySide = side;
    if (first_time) {
        // Cleared before the timer starts; each broadcast re-enters SetSide and would otherwise
        // add another repeating call.
        first_time = false;
        InvokeRepeating("SlowUpdate", 3.0f, 3.0f);
    }
    int targets = 0;
    if (side == 2) {
        gameObject()->SetLayer(kTeam2Layer);
        targets = side_2_gunner_target_layer;
    } else if (side == 1) {
        gameObject()->SetLayer(kTeam1Layer);
        targets = side_1_gunner_target_layer;
    } else {
        return;
    }
    for (const auto& radar : gunnerRadars)
        if (radar) radar->targetLayer = targets;
}

void ObserverSideSwitcher::SlowUpdate() {
    // Every component of the unit, this one included, hears its side again.
    BroadcastMessage("SetSide", mySide);
}

void ObserverSideSwitcher::MarkDowned() {
    // Tested before the suffix goes on, so a unit already reported as downed keeps its name.
    if (Utilities::CheckTargetDowned(transform())) return;
    gameObject()->name += "_downed";
}

void ObserverSideSwitcher::DownedNow() {
    MarkDowned();
}

void ObserverSideSwitcher::Explode() {
    MarkDowned();
}

void ObserverSideSwitcher::PilotEjected() {
    MarkDowned();
}

}  // namespace sortie

using sortie::ObserverSideSwitcher;
SORTIE_REGISTER(ObserverSideSwitcher) {
    c.Field("mySide", &ObserverSideSwitcher::mySide);
    c.Field("side_1_gunner_target_layer", &ObserverSideSwitcher::side_1_gunner_target_layer);
    c.Field("side_2_gunner_target_layer", &ObserverSideSwitcher::side_2_gunner_target_layer);
    c.Field("gunnerRadars", &ObserverSideSwitcher::gunnerRadars);
    c.Field("first_time", &ObserverSideSwitcher::first_time);
    c.Method("SetSide", &ObserverSideSwitcher::SetSide);
    c.Method("SlowUpdate", &ObserverSideSwitcher::SlowUpdate);
    c.Method("DownedNow", &ObserverSideSwitcher::DownedNow);
    c.Method("Explode", &ObserverSideSwitcher::Explode);
    c.Method("PilotEjected", &ObserverSideSwitcher::PilotEjected);
}
