#pragma once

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
