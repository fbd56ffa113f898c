#include "game/weapons/countermeasures/CounterMeasureAutoDispenser.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/weapons/countermeasures/CMDispenserController.h"

namespace sortie {

bool CounterMeasureAutoDispenser::TryTrigger() {
    const float now = static_cast<float>(world().time());
    if (_isRunning || now - _lastTriggerTime < program.minReTriggerDelay) return false;
    _lastTriggerTime = now;
    if (program.bursts <= 0 || program.itemsPerBurst <= 0) return true;  // nothing to drop: free at once
    _isRunning = true;
    StartCoroutine(Sequence(), "Sequence");
    return true;
}

engine::Routine CounterMeasureAutoDispenser::Sequence() {
    // Each item falls due on a schedule from the start, so waits that end on a frame boundary do not add up.
    const double start = world().time();
    double due = 0.0;
    for (int burst = 0; burst < program.bursts; ++burst) {
        for (int item = 0; item < program.itemsPerBurst; ++item) {
            if (CM_Dispenser) CM_Dispenser->Trigger();
            due += program.intraBurstInterval;
            co_await engine::Until([this, start, due] { return world().time() - start >= due - 1e-4; });
        }
        if (burst + 1 < program.bursts) {
            due += program.interBurstInterval;
            co_await engine::Until([this, start, due] { return world().time() - start >= due - 1e-4; });
        }
    }
    _isRunning = false;
}

}  // namespace sortie

using sortie::CounterMeasureAutoDispenser;
SORTIE_REGISTER(CounterMeasureAutoDispenser) {
    c.Field("CM_Dispenser", &CounterMeasureAutoDispenser::CM_Dispenser);
    c.Field("program", &CounterMeasureAutoDispenser::program);
}
