#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace sortie {

// Whether two strings hold the same characters. Names of up to 16 characters (the animator state names the kit plays
// every frame) compare a word at a time, from both ends with overlapping loads, without a call; longer ones go to
// memcmp.
inline bool SameText(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    // Both ends of n bytes (at least one word's) in words, the loads overlapping in the middle.
    const auto sameEnds = [p, q, n]<typename Word>(Word) {
        Word p0, q0, p1, q1;
        std::memcpy(&p0, p, sizeof(Word));
        std::memcpy(&q0, q, sizeof(Word));
        std::memcpy(&p1, p + n - sizeof(Word), sizeof(Word));
        std::memcpy(&q1, q + n - sizeof(Word), sizeof(Word));
        return ((p0 ^ q0) | (p1 ^ q1)) == 0;
    };
    if (n > 16) return std::memcmp(p, q, n) == 0;
    if (n >= 8) return sameEnds(std::uint64_t{});
    if (n >= 4) return sameEnds(std::uint32_t{});
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

}  // namespace sortie
