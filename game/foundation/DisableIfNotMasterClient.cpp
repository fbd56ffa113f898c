/*
 * Compares the target's state with the master role every physics step, so a change of master is
 * picked up by itself; SetActive runs only on a difference.
 */
#include "game/foundation/DisableIfNotMasterClient.h"

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"

namespace sortie {

void DisableIfNotMasterClient::FixedUpdate() {
    if (!target) return;
    const bool master = engine::NetClient::Current().isMasterClient();
    if (target->activeSelf() != master) target->SetActive(master);
}

}  // namespace sortie

using sortie::DisableIfNotMasterClient;
SORTIE_REGISTER(DisableIfNotMasterClient) {
    c.Field("target", &DisableIfNotMasterClient::target);
}
