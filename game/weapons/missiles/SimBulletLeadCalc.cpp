/*
 * Places an aim marker ahead of a moving target, where rounds fired now should meet it. Start
 * builds the marker once; Update then picks the target, estimates the rounds' flight time and
 * moves the marker, which it publishes through a static of HUDPanel_controller. Update does
 * nothing until Start has made the marker.
 */
#include "game/weapons/missiles/SimBulletLeadCalc.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/interaction/HUDPanel_controller.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void SimBulletLeadCalc::Start() {
    t = transform();
    // Leaving here keeps goAimPoint empty, which is what stops Update in rooms without external
    // views.
    if (MainGamePlay::allow_ext_view == 0) return;
    if (radar) radar->targetLayer = MainGamePlay::playerTeamId == 1 ? kSide1EnemyMask : kSide2EnemyMask;
    engine::GameObject* marker = world().CreateGameObject("AimPoint", transform(), false);
    marker->SetLayer(kMarkerLayer);
    marker->tag = "AimSpot";
    marker->transform()->SetLocalPosition(engine::Vector3::zero());
    marker->AddComponent<engine::SphereCollider>()->isTrigger = true;
    marker->SetActive(true);
    goAimPoint = marker;
    tAimPoint = marker->transform();
    panelController = world().FindObjectOfType<HUDPanel_controller>();
}

void SimBulletLeadCalc::OnEnable() {
    SendMessageUpwards("ActiveGunsight");
}

void SimBulletLeadCalc::Update() {
    engine::GameObject* marker = goAimPoint.get();
    if (marker == nullptr) return;
    // Without a target of its own the sight leads the radar's nearest contact, and follows it as that changes; a
    // target set otherwise is kept.
    if (SimRadar* r = radar.get(); r != nullptr && (!myTarget || myTarget.get() == radarTarget_.get())) {
        myTarget = r->closestTarget;
        radarTarget_ = myTarget;
    }
    engine::Transform* target = myTarget.get();
    const engine::Rigidbody* targetRig =
        target != nullptr ? target->gameObject()->GetComponentInParent<engine::Rigidbody>(true) : nullptr;
    if (targetRig == nullptr) {
        marker->SetActive(false);
        // The static would otherwise keep pointing at the aim point of a target that is gone.
        HUDPanel_controller::red_Rectile_driver_transform.reset();
        return;
    }
    marker->SetActive(true);
    targetDist = engine::Vector3::Distance(transform()->position(), target->position());
    timeToTarget = targetDist / bulletVelocity;
    const engine::Vector3 own = myRigid ? myRigid->velocity() : engine::Vector3::zero();
    // The flight time comes from the present distance and is not refined for the lead itself. At
    // 1640 m it is 1640 / 820 = 2 s, so a target crossing 50 m/s faster than the own aircraft gets
    // the marker 100 m ahead; with equal velocities the marker sits on the target.
    tAimPoint->SetPosition(target->position() + (targetRig->velocity() - own) * timeToTarget);
    HUDPanel_controller::red_Rectile_driver_transform = tAimPoint.get();
}

}  // namespace sortie

using sortie::SimBulletLeadCalc;
SORTIE_REGISTER(SimBulletLeadCalc) {
    c.Field("bulletVelocity", &SimBulletLeadCalc::bulletVelocity);
    c.Field("myRigid", &SimBulletLeadCalc::myRigid);
    c.Field("radar", &SimBulletLeadCalc::radar);
    // A target set from content differs from the empty radarTarget_, so the radar's contact does
    // not replace it.
    c.Field("myTarget", &SimBulletLeadCalc::myTarget);
    c.Field("targetDist", &SimBulletLeadCalc::targetDist);
    c.Field("timeToTarget", &SimBulletLeadCalc::timeToTarget);
}
