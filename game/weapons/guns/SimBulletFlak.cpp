/*
 * Runs the fuse of an anti-aircraft shell and its burst. Start notes the time and the sea level
 * object, Update checks either height or elapsed time, and Burst runs once, showing the effect and
 * removing the shell.
 */
#include "game/weapons/guns/SimBulletFlak.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

void SimBulletFlak::Start() {
    // With no such object, Update takes sea level as height 0.
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel_ = sea->transform();
    startTime_ = static_cast<float>(world().time());
    myASL = -1.0f;
}

void SimBulletFlak::SetTimer(float seconds) {
    // The error is added before the clamp, so it cannot push the fuse out of range: 3.9 s with an
    // error of +0.5 s becomes 4.0 s at the default maximum. The inner max keeps the upper bound
    // from falling below kMinTimer.
    const float error = timer_error > 0.0f ? engine::Random::Range(-timer_error, timer_error) : 0.0f;
    timer = engine::Mathf::Clamp(seconds + error, kMinTimer, std::max(kMinTimer, flak_timer_max_second));
}

void SimBulletFlak::Update() {
    if (isExploded_) return;
    // Height mode returns before the fuse check, so timer plays no part in it.
    if (useTargetASL) {
        if (targetASL <= kMinTargetHeight) return;
        const float sea = tSeaLevel_ ? tSeaLevel_->position().y : 0.0f;
        myASL = transform()->position().y - sea;
        if (myASL >= targetASL) Burst();
        return;
    }
    // Time runs from Start, not from SetTimer, so a later SetTimer changes the total fuse time and
    // does not restart it.
    if (static_cast<float>(world().time()) - startTime_ >= timer) Burst();
}

void SimBulletFlak::Burst() {
    isExploded_ = true;
    const engine::Vector3 at = transform()->position();
    SimBullet::Spawn(flakExplosion.get(), at);
    if (WeaponNetwork::IsMasterClient()) {
        const int side = WeaponDamage::Side(mySide);
        for (engine::Collider* c : engine::Physics::OverlapSphere(at, damageRadius)) {
            engine::GameObject* go = c->gameObject();
            // Distance is taken to the object's origin, which can lie outside the sphere that its
            // collider touches; the floor at 0 stops a far origin from giving negative damage. At
            // the default 300, an origin 20 m away takes 280.
            const float dealt = std::max(damage - engine::Vector3::Distance(at, go->transform()->position()), 0.0f);
            WeaponDamage::Deal(go, dealt, side, ownerPlayer_.get(), {}, WeaponDamage::Reach::UpAndDown);
        }
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::SimBulletFlak;
SORTIE_REGISTER(SimBulletFlak) {
    c.Field("mySide", &SimBulletFlak::mySide);
    c.Field("damageRadius", &SimBulletFlak::damageRadius);
    c.Field("timer", &SimBulletFlak::timer);
    c.Field("targetASL", &SimBulletFlak::targetASL);
    c.Field("damage", &SimBulletFlak::damage);
    c.Field("flakExplosion", &SimBulletFlak::flakExplosion);
    c.Field("useTargetASL", &SimBulletFlak::useTargetASL);
    c.Field("myASL", &SimBulletFlak::myASL);
    c.Field("flak_timer_max_second", &SimBulletFlak::flak_timer_max_second);
    c.Field("timer_error", &SimBulletFlak::timer_error);
    c.Method("SetSide", &SimBulletFlak::SetSide);
    c.Method("SetOwnerPlayer", &SimBulletFlak::SetOwnerPlayer);
    c.Method("SetTimer", &SimBulletFlak::SetTimer);
    c.Method("SetTargetASL", &SimBulletFlak::SetTargetASL);
    c.Method("SetTarget", &SimBulletFlak::SetTarget);
}
