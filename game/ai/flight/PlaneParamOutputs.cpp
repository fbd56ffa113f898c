/*
 * Four times a second SlowUpdate reads speed, height, angle of attack and throttle from plane and
 * writes them out as Euler angles, which serve here as plain number channels. OnEnable starts the
 * timer and OnDisable stops it, while Start finds the sea level that heights count from.
 */
#include "game/ai/flight/PlaneParamOutputs.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/Plane.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void PlaneParamOutputs::Start() {
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
}

void PlaneParamOutputs::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void PlaneParamOutputs::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void PlaneParamOutputs::SlowUpdate() {
    const Plane* p = plane.get();
    if (!p) return;
    tas = p->LocalVelocity.z;
    const engine::Rigidbody* body = p->_rigidbody.get();
    const float y = body ? body->position().y : p->transform()->position().y;
    // Without a SeaLevel object, height counts from zero: y 1500 over a sea at 20 gives 1480,
    // otherwise 1500.
    altitude = y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);
    mach = UtilityFunctions::CalculateMach(altitude, tas);
    // Degrees times AOA_factor: 0.1 rad is about 5.73 degrees, published as about 28.6 at the
    // default factor of 5.
    AOA = p->AngleOfAttack * engine::Mathf::Rad2Deg * AOA_factor;
    engineThrottle = std::clamp(p->Throttle, 0.1f, 1.0f);
    if (engine::Transform* out = tOutput_Speed.get()) out->SetLocalEulerAngles({mach, AOA, 0.0f});
    for (auto& e : tOutput_Engines)
        if (e) e->SetLocalEulerAngles({engineThrottle, engineThrottle, engineThrottle});
}

}  // namespace sortie

using sortie::PlaneParamOutputs;
SORTIE_REGISTER(PlaneParamOutputs) {
    using O = sortie::PlaneParamOutputs;
    c.Field("plane", &O::plane);
    c.Field("AOA_factor", &O::AOA_factor);
    c.Field("tOutput_Speed", &O::tOutput_Speed);
    c.Field("tOutput_Engines", &O::tOutput_Engines);
    c.Method("SlowUpdate", &O::SlowUpdate);
}
