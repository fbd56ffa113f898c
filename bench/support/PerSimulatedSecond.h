#pragma once

// The figure the benchmarks of simulated units report.

#include <benchmark/benchmark.h>

namespace sortie::bench {

// Seconds of CPU per unit per simulated second, for a benchmark whose iteration simulates `simulatedSeconds` of
// `units` (shown with a unit prefix: 300u is 0.3 ms).
inline benchmark::Counter PerUnitPerSimulatedSecond(double units, double simulatedSeconds = 1.0) {
    return benchmark::Counter(units * simulatedSeconds,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace sortie::bench
