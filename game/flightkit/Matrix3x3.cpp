/*
 * Reads columns out of the stored rows and builds the transpose from them.
 */
#include "game/flightkit/Matrix3x3.h"

namespace sortie {

Matrix3x3 Matrix3x3::Transpose() const {
    // The constructor takes rows, so each column passed becomes a row.
    return {GetColumn(0), GetColumn(1), GetColumn(2)};
}

Vector Matrix3x3::GetColumn(int index) const {
    switch (index) {
        case 0:
            return {r0.x, r1.x, r2.x};
        case 1:
            return {r0.y, r1.y, r2.y};
        case 2:
            return {r0.z, r1.z, r2.z};
        default:
            return {};
    }
}

}  // namespace sortie
