#pragma once

#include <string>

namespace sortie {

// A programmed sequence of countermeasure bursts, set in content on an AI aircraft's auto dispenser.
struct CountermeasureProgram {
    enum class FireMode { Manual = 0, SemiAuto = 1, Auto = 2 };

    std::string programName;
    FireMode fireMode = FireMode::Manual;  // not read
    int itemsPerBurst = 2;
    float intraBurstInterval = 0.15f;  // s after each item
    int bursts = 3;
    float interBurstInterval = 0.6f;  // s more after each burst but the last
    float flareBias = 1.0f;           // not read
    float minReTriggerDelay = 0.8f;   // s between two accepted requests

    // The preset "P1": 2 items a burst 0.15 s apart, 3 bursts 0.6 s apart.
    static CountermeasureProgram Default();
};

}  // namespace sortie
