/*
 * Supplies the default burst program and lists the program's fields for content.
 */
#include "game/weapons/countermeasures/CountermeasureProgram.h"

#include "engine/core/Register.h"

namespace sortie {

// Run by the auto dispenser, these values trigger at 0, 0.15, 0.9, 1.05, 1.8 and 1.95 s, and the
// sequence ends at 2.1 s. That is past minReTriggerDelay, so the running sequence is what holds
// back the next request.
CountermeasureProgram CountermeasureProgram::Default() {
    CountermeasureProgram p;
    p.programName = "P1";
    p.fireMode = FireMode::Manual;
    p.itemsPerBurst = 2;
    p.intraBurstInterval = 0.15f;
    p.bursts = 3;
    p.interBurstInterval = 0.6f;
    p.flareBias = 1.0f;
    p.minReTriggerDelay = 0.8f;
    return p;
}

}  // namespace sortie

using sortie::CountermeasureProgram;
SORTIE_RECORD(CountermeasureProgram) {
    c.Field("programName", &CountermeasureProgram::programName);
    c.Field("fireMode", &CountermeasureProgram::fireMode);
    c.Field("itemsPerBurst", &CountermeasureProgram::itemsPerBurst);
    c.Field("intraBurstInterval", &CountermeasureProgram::intraBurstInterval);
    c.Field("bursts", &CountermeasureProgram::bursts);
    c.Field("interBurstInterval", &CountermeasureProgram::interBurstInterval);
    c.Field("flareBias", &CountermeasureProgram::flareBias);
    c.Field("minReTriggerDelay", &CountermeasureProgram::minReTriggerDelay);
}
