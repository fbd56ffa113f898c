#include "game/interaction/cameras/FloatingOrigin.h"

#include "engine/core/Register.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/avionics/GunFunnelController.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/map/TranslateCamera.h"
#include "game/network/CullArea.h"

namespace sortie {

void FloatingOrigin::Awake() {
    InvokeRepeating("SlowUpdate", 0.0f, kCheckPeriod);
}

void FloatingOrigin::Start() {
    t = transform();
    if (engine::Scene* scene = world().activeScene()) gamePlayScene = scene->handle();
}

void FloatingOrigin::SlowUpdate() {
    if (!isActive) return;
    threshold = CameraManager::index == 0 ? kCockpitThreshold : kExternalThreshold;
    // The check itself is one distance test; the scene is searched only when a shift is due.
    cameraPosition = transform()->position();
    if (cameraPosition.sqrMagnitude() <= threshold * threshold) return;
    Gather();
    Shift();
    if (_cullArea) _cullArea->rebuildRequested = true;
}

void FloatingOrigin::Gather() {
    particleSystems.clear();
    for (engine::ParticleSystem* p : world().FindObjectsOfType<engine::ParticleSystem>())
        particleSystems.emplace_back(p);
    trailRenderers.clear();
    for (engine::TrailRenderer* trail : world().FindObjectsOfType<engine::TrailRenderer>())
        trailRenderers.emplace_back(trail);
    gunFunnel = world().FindObjectOfType<GunFunnelController>(true);
}

void FloatingOrigin::Shift() {
    const engine::Vector3 offset = -cameraPosition;
    // Trails are off while the world jumps, so none draws a streak across it; only those that were on come back.
    std::vector<engine::TrailRenderer*> switchedOff;
    for (const auto& trail : trailRenderers) {
        if (!trail || !trail->enabled()) continue;
        trail->SetEnabled(false);
        switchedOff.push_back(trail.get());
    }
    // Every root but the screen overlays, with the bodies, joints, contacts and navigation agents under them.
    // Agents are not switched off around the move: the engine carries their paths along, and switching one off
    // would drop its path.
    engine::PhysicsWorld::Of(world()).ShiftOrigin(offset, 1 << kUILayer);
    for (const auto& trail : trailRenderers)
        if (trail) trail->ShiftPoints(offset);
    for (engine::TrailRenderer* trail : switchedOff)
        trail->SetEnabled(true);
    for (const auto& system : particleSystems) {
        if (!system) continue;
        const int count = system->GetParticles(particleBuffer_);
        for (int i = 0; i < count; ++i)
            particleBuffer_[static_cast<std::size_t>(i)].position += offset;
        system->SetParticles(particleBuffer_, count);
    }
    if (GunFunnelController* funnel = gunFunnel.get())
        for (GunFunnelController::PosSample& sample : funnel->history)
            sample.position += offset;
    // The map glides toward a world point; it moves with the world too.
    for (TranslateCamera* drag : world().FindObjectsOfType<TranslateCamera>(true))
        drag->_targetPosition += offset;
    ++shiftCount;
}

}  // namespace sortie

using sortie::FloatingOrigin;
SORTIE_REGISTER(FloatingOrigin) {
    c.Field("threshold", &FloatingOrigin::threshold);
    c.Field("isActive", &FloatingOrigin::isActive);
    c.Field("physicsThreshold", &FloatingOrigin::physicsThreshold);
    c.Field("defaultSleepVelocity", &FloatingOrigin::defaultSleepVelocity);
    c.Field("defaultAngularVelocity", &FloatingOrigin::defaultAngularVelocity);
    c.Field("isWarninged", &FloatingOrigin::isWarninged);
    c.Field("_cullArea", &FloatingOrigin::_cullArea);
    c.Method("SlowUpdate", &FloatingOrigin::SlowUpdate);
}
