#pragma once

#include <string>

namespace sortie {

// The pilot's callsign with its preference entry, and profile counters and limits (process-wide).
class GlobalPilotProfile {
public:
    static constexpr const char* kCallsignKey = "profileCallsign";
    static constexpr const char* kDefaultCallsign = "Rookie";

    static constexpr float maxGLimit = 6.0f;
    static inline float gGainFactor = 0.01f;
    static inline std::string profileCallsign = kDefaultCallsign;
    static inline float profileMaxG = 0.0f;
    static inline int player_goldMedal_amount_limit = 250000;
    static inline int player_goldMedal_amount = 0;
    static inline int player_gold_conversion_limit = 0;
    static inline int player_gold_conversion_limit_max = 250000;
    static inline int player_silverMedal_amount = 0;
    static inline int player_silverMedal_amount_limit = 9000123;
    static inline int gold_silver_ratio = 2;
    static inline int XP_G_ratio = 5;
    static inline int total_AA_kill = 0;
    static inline int total_GND_kill = 0;
    static inline int total_NVAL_kill = 0;
    static inline int total_Friendly_kill = 0;
    static inline int total_victory_point = 0;
    static inline int total_death = 0;
    static inline int total_eject = 0;
    static inline int total_rescue = 0;

    // The stored callsign, or the default when none is stored.
    static void Read();
    static void Write();
};

}  // namespace sortie
