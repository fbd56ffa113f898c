#pragma once

#include <cstring>
#include <type_traits>

namespace sortie::engine {

// Equal bit for bit: two values every pure function of them maps to the same result (unlike ==, -0 and 0 differ
// and a NaN equals itself). Caches keyed on their inputs compare them so.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace sortie::engine
