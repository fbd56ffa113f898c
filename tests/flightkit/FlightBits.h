#pragma once

// A flight's values as bits, so that two flights can be compared to the bit (-0 apart from +0, a NaN equal to
// itself).

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::test {

template <class T>
void Put(std::vector<std::uint64_t>& out, T value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t b = 0;
    std::memcpy(&b, &value, sizeof value);
    out.push_back(b);
}
inline void Put(std::vector<std::uint64_t>& out, const engine::Vector3& v) {
    for (float f : {v.x, v.y, v.z})
        Put(out, f);
}
inline void Put(std::vector<std::uint64_t>& out, const engine::Quaternion& q) {
    for (float f : {q.x, q.y, q.z, q.w})
        Put(out, f);
}

}  // namespace sortie::test
