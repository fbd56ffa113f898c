#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/avionics/instruments/InstrumentLib.h"

namespace sortie {

class Controller;

// The small artificial horizon of the radar screen: the pitch pivot slides with the aircraft's pitch, the bank pivot
// turns against its roll.
class RadarAHI : public engine::Component {
public:
    engine::Ref<engine::Transform> tPitchPivot;
    InstrumentLib::RotateAxis pitchAxis = InstrumentLib::RotateAxis::Y;
    float pitch_factor = 0.001f;  // local units per degree
    float pitch_limit = 0.015f;
    engine::Ref<engine::Transform> tBankPivot;
    InstrumentLib::RotateAxis bankAxis = InstrumentLib::RotateAxis::Z;
    bool invert_bank = false;
    float pitchPos = 0.0f;
    float bankAngle = 0.0f;
    engine::Ref<Controller> m_vehicle;  // from the nearest avionic module above

    void Start() override;
    void Update() override;
};

}  // namespace sortie
