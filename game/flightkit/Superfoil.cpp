/*
 * Reads lift and drag coefficients from Mach-column tables and loads those tables from JSON.
 */
#include "game/flightkit/Superfoil.h"

#include <cmath>

#include "engine/core/Register.h"

namespace sortie {

// With columns at Mach 0.6 and 0.8 reading 0.4 and 0.8, Mach 0.65 gives t = 0.25 and a result of
// 0.5.
double Superfoil::Lookup(const Table& table, double α, double mach) {
    const std::size_t n = table.mach.size();
    if (n == 0 || table.curves.size() != n) return 0.0;
    const auto at = [&](std::size_t i) { return static_cast<double>(table.curves[i].Evaluate(static_cast<float>(α))); };
    if (!(mach > table.mach.front())) return at(0);  // also a NaN Mach
    if (mach >= table.mach.back()) return at(n - 1);
    // At least two columns exist here, because a single one is caught by the two tests above. hi
    // stops at the last column, so hi - 1 and hi are both valid.
    std::size_t hi = 1;
    while (hi < n - 1 && table.mach[hi] < mach)
        ++hi;
    const double m0 = table.mach[hi - 1], m1 = table.mach[hi];
    if (!(m1 > m0)) return at(hi);  // columns not ascending: take the upper one rather than divide by zero
    const double t = (mach - m0) / (m1 - m0);
    const double lower = at(hi - 1);  // read once: it appears twice in the interpolation
    return lower + (at(hi) - lower) * t;
}

// The caller must have ruled out empty or mismatched tables and Mach numbers outside the columns,
// as nothing is checked here. Keep the arithmetic in step with Lookup, or the two stop agreeing
// bit for bit.
double Superfoil::Blend(const Table& table, double α, double mach, std::uint8_t& segment) {
    // As Lookup's, past its ends.
    const std::size_t n = table.mach.size();
    const auto at = [&](std::size_t i) {
        return static_cast<double>(table.curves[i].Evaluate(static_cast<float>(α), segment));
    };
    std::size_t hi = 1;
    while (hi < n - 1 && table.mach[hi] < mach)
        ++hi;
    const double m0 = table.mach[hi - 1], m1 = table.mach[hi];
    if (!(m1 > m0)) return at(hi);
    const double t = (mach - m0) / (m1 - m0);
    const double lower = at(hi - 1);
    return lower + (at(hi) - lower) * t;
}

}  // namespace sortie

namespace sortie::engine {

void FieldTraits<sortie::SuperfoilRef>::Read(const nlohmann::json& j, sortie::SuperfoilRef& out, FieldReader& r) {
    // Null means no table, so users of the reference must test it.
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    auto tables = std::make_shared<sortie::Superfoil>();
    RecordTraits<sortie::Superfoil>::Read(j, *tables, r);
    out = std::move(tables);
}

}  // namespace sortie::engine

// Both lists need the same length, otherwise every lookup gives 0.
SORTIE_RECORD_AS(sortie::Superfoil::Table, "Superfoil::Table") {
    using T = sortie::Superfoil::Table;
    c.Field("mach", &T::mach);
    c.Field("curves", &T::curves);
}
SORTIE_RECORD(sortie::Superfoil) {
    using sortie::Superfoil;
    c.Field("m_CL", &Superfoil::m_CL);
    c.Field("m_CD", &Superfoil::m_CD);
}
