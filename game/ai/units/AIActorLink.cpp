/*
 * Passes each damage message on under its own name to the object in identity, which
 * AIManagerNET::Instantiate sets on every actor it makes.
 */
#include "game/ai/units/AIActorLink.h"

#include "engine/core/Register.h"

namespace sortie {

void AIActorLink::Forward(const char* message, const engine::Value& arg) {
    if (engine::GameObject* go = identity.get()) go->SendMessage(message, arg);
}

}  // namespace sortie

using sortie::AIActorLink;
// AIManagerNET registers these same names, so a message added here needs a method there too.
SORTIE_REGISTER(AIActorLink) {
    using L = sortie::AIActorLink;
    c.Field("identity", &L::identity);
    c.Method("Explode_REMOTE", &L::Explode_REMOTE);
    c.Method("_BreakAway", &L::_BreakAway);
    c.Method("_EngineDamage", &L::_EngineDamage);
    c.Method("_EngineFailed", &L::_EngineFailed);
    c.Method("ExecutePropDamage_NAME", &L::ExecutePropDamage_NAME);
    c.Method("ExecutePropDamage_REMOTE", &L::ExecutePropDamage_REMOTE);
    c.Method("_EjectNow", &L::_EjectNow);
}
