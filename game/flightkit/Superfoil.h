#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/math/AnimationCurve.h"

namespace sortie {

// A section measured at several Mach numbers: for lift and for drag, one curve of the coefficient by angle of
// attack (degrees) per Mach column. Used by surfaces whose coefficients change with compressibility.
struct Superfoil {
    struct Table {
        std::vector<float> mach;                     // ascending Mach numbers of the columns
        std::vector<engine::AnimationCurve> curves;  // one per column
    };

    Table m_CL;
    Table m_CD;

    // The table's coefficient at (α, Mach): linear in Mach between the two bracketing columns, the first or last
    // column's curve alone outside them. An empty or inconsistent table gives 0.
    static double Lookup(const Table& table, double α, double mach);
    double CL(double α, double mach) const { return Lookup(m_CL, α, mach); }
    double CD(double α, double mach) const { return Lookup(m_CD, α, mach); }

    // The same value bit for bit, with the columns' curves read from a segment the reader keeps instead of each
    // curve's own (AnimationCurve::Evaluate): for a table that several readers share, each at its own angle of
    // attack. One kept segment serves both columns of a blend (they usually share their angles; it is only a hint,
    // checked before use). Inline where the Mach number is outside the columns, where most readings are.
    static double Lookup(const Table& table, double α, double mach, std::uint8_t& segment) {
        const std::size_t n = table.mach.size();
        if (n == 0 || table.curves.size() != n) return 0.0;
        if (!(mach > table.mach.front())) return table.curves.front().Evaluate(static_cast<float>(α), segment);
        if (mach >= table.mach.back()) return table.curves.back().Evaluate(static_cast<float>(α), segment);
        return Blend(table, α, mach, segment);
    }
    double CL(double α, double mach, std::uint8_t& segment) const { return Lookup(m_CL, α, mach, segment); }
    double CD(double α, double mach, std::uint8_t& segment) const { return Lookup(m_CD, α, mach, segment); }

private:
    // Between the first and the last column.
    [[gnu::noinline]] static double Blend(const Table& table, double α, double mach, std::uint8_t& segment);
};

using SuperfoilRef = std::shared_ptr<const Superfoil>;

}  // namespace sortie

namespace sortie::engine {

// A table field: null, or the tables' fields (usually {"asset": "Name"}). Clones share the tables.
template <>
struct FieldTraits<sortie::SuperfoilRef> {
    static void Read(const nlohmann::json& j, sortie::SuperfoilRef& out, FieldReader& r);
};

}  // namespace sortie::engine
