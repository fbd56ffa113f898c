#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/weapons/countermeasures/CountermeasureProgram.h"

namespace sortie {

class CMDispenserController;

// Runs a programmed sequence of countermeasure bursts when an AI aircraft's threat defence asks for it.
class CounterMeasureAutoDispenser : public engine::Component {
public:
    engine::Ref<CMDispenserController> CM_Dispenser;
    CountermeasureProgram program = CountermeasureProgram::Default();

    // Starts the sequence; false while one runs or sooner than minReTriggerDelay after the last accepted request.
    bool TryTrigger();

    bool running() const { return _isRunning; }

private:
    engine::Routine Sequence();

    float _lastTriggerTime = -999.0f;
    bool _isRunning = false;
};

}  // namespace sortie
