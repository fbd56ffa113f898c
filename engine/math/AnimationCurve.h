#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

namespace sortie::engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// A keyed curve with a flat slope at every key: between neighbouring keys the value follows the cubic
// v0 + (v1 - v0) * (3s^2 - 2s^3), s the fraction of the way from one key's time to the next. Before the first key
// and after the last the end values hold. No keys evaluates to 0; one key gives its value everywhere.
// Keys stay sorted by time and no two share a time: writing a key at an existing time replaces it.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // Holds value from timeStart to timeEnd (and beyond).
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Two keys. With flat slopes at the keys this eases in and out rather than running straight.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces every key; input order does not matter, and of keys sharing a time the later one is kept.
    void SetKeys(const std::vector<Keyframe>& keys);
    // The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    // Returns the index of the key, or -1 for a time that is not a number.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key) { return AddKey(key.time, key.value); }
    // False when index is out of range.
    bool RemoveKey(int index);
    // Replaces the key at index with key (which may change its place); returns its new index, or -1 when index is
    // out of range or key.time is not a number. A key already at key.time is replaced.
    int MoveKey(int index, const Keyframe& key);

    // One cubic: the segment of the last call or its neighbour when time is there (a curve read by a slowly
    // changing value), a binary search otherwise. No allocation, safe to call every frame.
    float Evaluate(float time) const { return Evaluate(time, segment_); }
    // The same value bit for bit, read from a segment the caller keeps instead of the curve's own: for a curve that
    // several readers share, each at its own place (a section's curves, read by each cell at the cell's own angle),
    // where one remembered segment would move from one reader's place to the next. The kept index is only a hint,
    // checked before use; it becomes the segment read, unless that is past what Segment can name (it then stays,
    // and such times are searched for).
    // A time inside the kept segment needs no other test (it is before the last key, and past the first or on a
    // later segment's first key, which reads as that segment's start), so that case is inline: most reads are of
    // it, from many places per physics step (a reader held at a key's own time among them).
    template <class Segment>
    [[gnu::always_inline]] float Evaluate(float time, Segment& segment) const {
        static_assert(std::is_unsigned_v<Segment>);
        if (const std::size_t hint = segment; hint + 1 < keys_.size()) {
            const Keyframe* a = keys_.data() + hint;
            if ((a[0].time < time || (a[0].time == time && hint != 0)) && time < a[1].time)
                return Between(a[0], a[1], time);
        }
        if constexpr (std::numeric_limits<Segment>::max() >= std::numeric_limits<std::size_t>::max()) {
            return Search(time, segment);
        } else {
            return SearchNarrow(time, segment);
        }
    }

private:
    // The flat-tangent cubic between two neighbouring keys.
    static float Between(const Keyframe& a, const Keyframe& b, float time) {
        const float s = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * (s * s * (3.0f - 2.0f * s));
    }
    // Evaluate outside the kept segment: the ends, a neighbouring segment or a binary search; segment becomes the
    // one read (the ends leave it as it was).
    float Search(float time, std::size_t& segment) const;
    // Search for a kept index narrower than the curve's: the segment read is kept only where the index can name it.
    template <class Segment>
    [[gnu::noinline]] float SearchNarrow(float time, Segment& segment) const {
        std::size_t found = segment;
        const float value = Search(time, found);
        if (found <= std::numeric_limits<Segment>::max()) segment = static_cast<Segment>(found);
        return value;
    }

    std::vector<Keyframe> keys_;
    // Index of the key that starts the segment of the last evaluation; only a hint, checked before use.
    mutable std::size_t segment_ = 0;
};

}  // namespace sortie::engine
