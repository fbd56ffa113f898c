/*
 * While act is set, finds the object tagged Player and gives it to the steering script as origin,
 * provided it has a SimAircraft.
 */
#include "game/interaction/vr/PointSteeringPlaneControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/interaction/vr/PointSteeringScript.h"
#include "game/interaction/vr/VR_Control_Input.h"

namespace sortie {

void PointSteeringPlaneControl::Update() {
    if (!act) return;
    if (!player) {
        player = world().FindWithTag("Player");
        // The aircraft is looked up only together with the player; the origin follows from the
        // next frame.
        if (player) acf = player->GetComponentInChildren<SimAircraft>();
        return;
    }
    // Written every frame, so any other value set there is replaced.
    if (acf && pointSteeringScript) pointSteeringScript->origin = player.get();
}

}  // namespace sortie

using sortie::PointSteeringPlaneControl;
SORTIE_REGISTER(PointSteeringPlaneControl) {
    c.Field("vrControlInput", &PointSteeringPlaneControl::vrControlInput);
    c.Field("pointSteeringScript", &PointSteeringPlaneControl::pointSteeringScript);
    c.Field("player", &PointSteeringPlaneControl::player);
}
