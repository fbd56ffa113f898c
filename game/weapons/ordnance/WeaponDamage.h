#pragma once

#include <string>

namespace sortie::engine {
class GameObject;
class NetPlayer;
}  // namespace sortie::engine

namespace sortie {

// The damage message every weapon sends: the attribution ("SetLastDamageByPlayer" with the owning player, else
// "SetLastDamageByName" with the owner's name) and then "Damage" with the pair (damage, attacker side), both the
// same way from the object hit.
class WeaponDamage {
public:
    enum class Reach {
        Up,         // from the object to the unit's root: the part hit first, the unit last
        UpAndDown,  // also into the object's own tree (area damage)
    };

    static constexpr int kInterfaceLayer = 5;
    static constexpr int kWaterLayer = 4;
    static constexpr int kTerrainLayer = 8;
    static constexpr int kArmourLayer = 9;
    static constexpr int kPropellerLayer = 16;
    static constexpr int kIgnoredByProjectilesLayer = 17;
    static constexpr int kNotASide = 99;
    static constexpr int kGroundMask = (1 << kWaterLayer) | (1 << kTerrainLayer);  // 272

    // Sends nothing for a pair that deals nothing or that a receiver must drop: damage 0, negative or not finite, a
    // side other than 0 (environment), 1 or 2 (a team); -1, no side, is never sent. True when it was sent.
    static bool Deal(engine::GameObject* target, float damage, int side, engine::NetPlayer* owner,
                     const std::string& ownerName, Reach reach);
    // A side carried as a float (bombs, flak, rockets), as the whole number it stands for.
    static int Side(float side);
    // Layers 5, 16 and 17 and the aim-spot markers are never hit by projectiles.
    static bool IgnoredByProjectiles(const engine::GameObject* go);
};

}  // namespace sortie
