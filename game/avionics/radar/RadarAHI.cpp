/*
 * Turns the aircraft's attitude into the position of one pivot and the rotation of another. Start
 * takes the vehicle from the avionic module above. Each Update first asks Holds whether the last
 * pose still stands, works it out anew only if not, then records its inputs and results for the
 * next check.
 */
#include "game/avionics/radar/RadarAHI.h"

#include "engine/core/Register.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"
#include "game/avionics/instruments/AvionicModule.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void RadarAHI::Start() {
    if (const auto* module = GetComponentInParent<AvionicModule>()) m_vehicle = module->m_vehicle;
}

using engine::SameBits;

// Bit-for-bit comparison with no tolerance: the smallest change of attitude or setting redoes the
// pose. The pivots are compared too, so if something else moves one, the next Update writes the
// pose again. A missing pivot has nothing to compare and counts as unchanged.
bool RadarAHI::Holds(const engine::Transform* vehicle, const engine::Quaternion& attitude) const {
    const Posed& p = posedAt_;
    return posed_ && vehicle == p.vehicle && tPitchPivot.get() == p.pitchTarget && tBankPivot.get() == p.bankTarget &&
           SameBits(attitude, p.attitude) && SameBits(pitch_factor, p.factor) && SameBits(pitch_limit, p.limit) &&
           pitchAxis == p.pitchAxis && bankAxis == p.bankAxis && invert_bank == p.invert &&
           (!tPitchPivot || SameBits(tPitchPivot->localPosition(), p.pitchPivot)) &&
           (!tBankPivot || SameBits(tBankPivot->localRotation(), p.bankPivot));
}

void RadarAHI::Update() {
    if (!m_vehicle) return;
    const engine::Transform* vehicle = m_vehicle->transform();
    const engine::Quaternion rotation = vehicle->rotation();
    if (Holds(vehicle, rotation)) return;
    SkyralisCore* core = SkyralisCore::keepStepWork ? m_vehicle->m_core.get() : nullptr;
    const engine::Vector3 attitude = core != nullptr ? core->EulerAnglesOf(rotation) : rotation.eulerAngles();
    const float pitch = UtilityFunctions::Convert360To180(attitude.x);
    // With the default factor 0.001 and limit 0.015, 10 degrees of pitch gives 0.010, and from 15
    // degrees on the pivot stays at 0.015.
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
            SkyralisCore::keepStepWork
                ? InstrumentLib::AxisTurn(bankAxis, bankAngle, invert_bank)
                : engine::Quaternion::Euler(InstrumentLib::v3_angle(bankAxis, bankAngle, invert_bank)));
    posed_ = true;
    // The pivots are read back after the writes, so Holds compares like with like even if a setter
    // alters the value it is given; otherwise the pose could be redone every frame.
    posedAt_ = {vehicle,
                tPitchPivot.get(),
                tBankPivot.get(),
                rotation,
                pitch_factor,
                pitch_limit,
                pitchAxis,
                bankAxis,
                invert_bank,
                tPitchPivot ? tPitchPivot->localPosition() : engine::Vector3(),
                tBankPivot ? tBankPivot->localRotation() : engine::Quaternion()};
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
