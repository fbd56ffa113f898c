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

private:
    // What the last pose was made from and what it wrote: with the aircraft's attitude and the settings unchanged
    // (a frame without a physics step) and the pivots still holding it, the pose is the same and is not redone.
    struct Posed {
        const engine::Transform *vehicle = nullptr, *pitchTarget = nullptr, *bankTarget = nullptr;
        engine::Quaternion attitude;
        float factor = 0.0f, limit = 0.0f;
        InstrumentLib::RotateAxis pitchAxis = InstrumentLib::RotateAxis::Y, bankAxis = InstrumentLib::RotateAxis::Z;
        bool invert = false;
        engine::Vector3 pitchPivot;
        engine::Quaternion bankPivot;
    };
    bool Holds(const engine::Transform* vehicle, const engine::Quaternion& attitude) const;

    bool posed_ = false;
    Posed posedAt_;
};

}  // namespace sortie
