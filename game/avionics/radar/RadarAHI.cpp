#include "game/avionics/radar/RadarAHI.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/avionics/instruments/AvionicModule.h"
#include "game/flightkit/Controller.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void RadarAHI::Start() {
    if (const auto* module = GetComponentInParent<AvionicModule>()) m_vehicle = module->m_vehicle;
}

void RadarAHI::Update() {
    if (!m_vehicle) return;
    const engine::Vector3 attitude = m_vehicle->transform()->eulerAngles();
    const float pitch = UtilityFunctions::Convert360To180(attitude.x);
    pitchPos = engine::Mathf::Clamp(pitch * pitch_factor, -pitch_limit, pitch_limit);
    const int axis = static_cast<int>(pitchAxis);
    if (tPitchPivot && axis >= 0 && axis <= 2) {
        engine::Vector3 p = tPitchPivot->localPosition();
        p[axis] = pitchPos;
        tPitchPivot->SetLocalPosition(p);
    }
    bankAngle = -attitude.z;
    if (tBankPivot)
        tBankPivot->SetLocalRotation(
            engine::Quaternion::Euler(InstrumentLib::v3_angle(bankAxis, bankAngle, invert_bank)));
}

}  // namespace sortie

using sortie::RadarAHI;
SORTIE_REGISTER(RadarAHI) {
    c.Field("tPitchPivot", &RadarAHI::tPitchPivot);
    c.Field("pitchAxis", &RadarAHI::pitchAxis);
    c.Field("pitch_factor", &RadarAHI::pitch_factor);
    c.Field("pitch_limit", &RadarAHI::pitch_limit);
    c.Field("tBankPivot", &RadarAHI::tBankPivot);
    c.Field("bankAxis", &RadarAHI::bankAxis);
    c.Field("invert_bank", &RadarAHI::invert_bank);
}
