/*
 * Checks a hit and sends it to the object struck as messages, and offers two helpers for
 * projectiles: one turns a float side into a whole number, the other tells which objects to pass
 * by. Hits that mean no damage are dropped silently, while values out of range are dropped with a
 * warning.
 */
#include "game/weapons/ordnance/WeaponDamage.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

bool WeaponDamage::Deal(engine::GameObject* target, float damage, int side, engine::NetPlayer* owner,
                        const std::string& ownerName, Reach reach) {
    // Side -1 has to be caught here, since the range test below would log a warning for each such
    // hit.
    if (target == nullptr || side == -1 || damage == 0.0f) return false;
    if (!std::isfinite(damage) || damage < 0.0f || side < 0 || side > 2) {
        engine::Debug::LogWarning("Damage to '" + target->name + "' not sent: damage " + std::to_string(damage) +
                                  ", side " + std::to_string(side));
        return false;
    }
    auto send = [&](const char* message, const engine::Value& arg) {
        target->SendMessageUpwards(message, arg);
        if (reach == Reach::UpAndDown) target->BroadcastMessage(message, arg);
    };
    // The attribution goes first, so a receiver already knows the attacker when Damage arrives.
    // With neither owner nor name, only Damage is sent.
    if (owner != nullptr)
        send("SetLastDamageByPlayer", WeaponNetwork::PlayerArg(owner));
    else if (!ownerName.empty())
        send("SetLastDamageByName", ownerName);
    send("Damage", engine::Vector2(damage, static_cast<float>(side)));
    return true;
}

// The range test is negated so that NaN, which fails every comparison, is refused too. 1.4 becomes
// 1, while 2.6 becomes 99.
int WeaponDamage::Side(float side) {
    // Anything but -1 .. 2 comes out as a side that Deal refuses, named in its warning.
    if (!(side > -1.5f && side < 2.5f)) return kNotASide;
    return engine::Mathf::RoundToInt(side);
}

bool WeaponDamage::IgnoredByProjectiles(const engine::GameObject* go) {
    // A missing object counts as ignored, so callers need no null test of their own.
    if (go == nullptr) return true;
    const int layer = go->layer();
    if (layer == kInterfaceLayer || layer == kPropellerLayer || layer == kIgnoredByProjectilesLayer) return true;
    return go->CompareTag("aimSpotUSA") || go->CompareTag("aimSpotNVA");
}

}  // namespace sortie
