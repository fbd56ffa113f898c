/*
 * Turns a Fire message into a new rocket and tells it by further messages how fast, for which
 * side, for whom and at what it flies. FixedUpdate raises the reloaded flag and Fire spends it.
 * FireWithTarget only stores the target before it broadcasts Fire; the target goes to one rocket
 * and is then forgotten.
 */
#include "game/weapons/ordnance/SimRocketLauncher.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

void SimRocketLauncher::Awake() {
    // Only raises the flag, as the set-up messages do; nothing here turns a remote launcher back
    // into a local one.
    if (WeaponNetwork::IsRemoteCopy(gameObject())) isRemote_ = true;
}

void SimRocketLauncher::FixedUpdate() {
    // Free running: a launch does not restart it, so the wait after one is 0 to reLoadTime + 1 steps.
    reLoadCounter_ += 1.0f;
    // With reLoadTime 100 the test first holds at a count of 101, so the flag is raised on every
    // 101st step, whether or not a shot was fired.
    if (reLoadCounter_ > reLoadTime) {
        reLoadCounter_ = 0.0f;
        reLoaded_ = true;
    }
}

void SimRocketLauncher::FireWithTarget(engine::Transform* target) {
    // An aim-spot marker is replaced by its parent. A marker without a parent leaves a null
    // target, and the rocket is then launched without one.
    if (target != nullptr &&
        (target->gameObject()->CompareTag("aimSpotUSA") || target->gameObject()->CompareTag("aimSpotNVA")))
        target = target->parent();
    myTarget_ = target;
    // Being a broadcast, this also reaches Fire on other components of this object and below it.
    // If the launcher is still reloading, myTarget_ stays set for the next launch.
    BroadcastMessage("Fire");
}

void SimRocketLauncher::Fire() {
    if (!reLoaded_) return;
    // Spent before the rocket is created, so a launcher without a goRocket also has to wait for
    // the next reload.
    reLoaded_ = false;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    if (muzzleFlash) muzzleFlash->SetActive(true);
    engine::GameObject* rocket =
        goRocket ? world().Instantiate(goRocket.get(), transform()->position(), transform()->rotation()) : nullptr;
    if (rocket != nullptr) {
        // Starts components on the rocket that listen for the same message, such as a
        // SimRocketEngine.
        rocket->BroadcastMessage("Fire");
        auto* body = rocket->GetComponent<engine::Rigidbody>();
        // A rocket with a body takes over the carrier's whole velocity vector. One without is
        // moved along its own axis, so it gets only the magnitude: a carrier at (0, 30, 40) adds
        // 50 m/s to its speed.
        if (engine::Rigidbody* carrier = aircraftRig.get()) {
            if (body != nullptr)
                body->SetVelocity(carrier->velocity());
            else
                rocket->BroadcastMessage("SetStartSpeed", carrier->velocity().magnitude());
        }
        // Switches off contact for each pair of a rocket collider, inactive ones included, and a
        // listed collider, so the rocket does not strike what it is launched from.
        for (engine::Collider* mine : rocket->GetComponentsInChildren<engine::Collider>(true))
            for (const auto& other : collidersToIgnore)
                if (other) engine::Physics::IgnoreCollision(mine, other.get());
        // A remote copy's rocket shows the shot and deals nothing.
        rocket->BroadcastMessage("SetSide", isRemote_ ? -1.0f : mySide);
        // The force lasts one physics step: 75000 N for 0.02 s on a body of 100 kg adds 15 m/s.
        if (launchForce > 0.0f && body != nullptr) body->AddForce(rocket->transform()->forward() * launchForce);
        if (ownerPlayer) rocket->BroadcastMessage("SetOwnerPlayer", WeaponNetwork::PlayerArg(ownerPlayer.get()));
        if (myTarget_) {
            rocket->BroadcastMessage("SetTarget", myTarget_.get());
            myTarget_.reset();
        }
    }
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

}  // namespace sortie

using sortie::SimRocketLauncher;
SORTIE_REGISTER(SimRocketLauncher) {
    c.Field("ownerGO", &SimRocketLauncher::ownerGO);
    c.Field("mySide", &SimRocketLauncher::mySide);
    c.Field("aircraftRig", &SimRocketLauncher::aircraftRig);
    c.Field("goRocket", &SimRocketLauncher::goRocket);
    c.Field("muzzleFlash", &SimRocketLauncher::muzzleFlash);
    c.Field("collidersToIgnore", &SimRocketLauncher::collidersToIgnore);
    c.Field("reLoadTime", &SimRocketLauncher::reLoadTime);
    c.Field("launchForce", &SimRocketLauncher::launchForce);
    c.Method("Fire", &SimRocketLauncher::Fire);
    c.Method("FireWithTarget", &SimRocketLauncher::FireWithTarget);
    c.Method("SetOwnerPlayer", &SimRocketLauncher::SetOwnerPlayer);
    c.Method("SetSide", &SimRocketLauncher::SetSide);
    c.Method("SetRemoteMode", &SimRocketLauncher::SetRemoteMode);
    c.Method("SetObserverMode", &SimRocketLauncher::SetObserverMode);
}
