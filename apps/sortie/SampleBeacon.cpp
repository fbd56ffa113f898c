/*
 * Moves its object at a steady velocity and logs its position on a repeating timer that runs while
 * the component is enabled.
 */
#include "apps/sortie/SampleBeacon.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Format.h"

namespace sortie {

using namespace engine;

void SampleBeacon::OnEnable() {
    // The first report comes one full period after enabling, not at once.
    InvokeRepeating("Report", reportPeriod, reportPeriod);
}

void SampleBeacon::OnDisable() {
    CancelInvoke("Report");
}

void SampleBeacon::Update() {
    // Scaling by the frame's time keeps the speed independent of the frame rate.
    transform()->Translate(velocity * Time::deltaTime(), Space::World);
}

void SampleBeacon::Report() {
    Vector3 p = transform()->position();
    Debug::Log(Format::String("{0} at t={1:0.0} s: ({2:0.0}, {3:0.0}, {4:0.0})", name(), Time::time(), p.x, p.y, p.z));
}

SORTIE_REGISTER(SampleBeacon) {
    c.Field("velocity", &SampleBeacon::velocity);
    c.Field("reportPeriod", &SampleBeacon::reportPeriod);
    c.Method("Report", &SampleBeacon::Report);
}

}  // namespace sortie
