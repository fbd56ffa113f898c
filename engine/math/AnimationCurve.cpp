#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sortie::engine {

namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    SetKeys(std::vector<Keyframe>(keys));
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    SetKeys(keys);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) {
    keys_.clear();
    keys_.reserve(keys.size());
    // Keys at no time at all (NaN) cannot be ordered; they are dropped rather than corrupting the sort.
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(keys_),
                 [](const Keyframe& k) { return !std::isnan(k.time); });
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
    // Among keys sharing a time keep the last written: stable sort left it last in its run.
    auto out = keys_.begin();
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        const auto next = it + 1;
        if (next != keys_.end() && next->time == it->time) continue;
        *out++ = *it;
    }
    keys_.erase(out, keys_.end());
}

int AnimationCurve::AddKey(float time, float value) {
    if (std::isnan(time)) return -1;
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), Keyframe{time, value}, EarlierTime);
    const int index = static_cast<int>(it - keys_.begin());
    if (it != keys_.end() && it->time == time) {
        it->value = value;
    } else {
        keys_.insert(it, Keyframe{time, value});
    }
    return index;
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || std::isnan(key.time)) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

float AnimationCurve::Search(float time, std::size_t& segment) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // Written so that a NaN time lands on the first key instead of past the end.
    if (!(time > first.time)) return first.value;
    if (!(time < last.time)) return last.value;
    // first.time < time < last.time, so the segment [a, b) with a.time <= time < b.time exists. Keys are sorted
    // and unique, so a hint that brackets time is that segment, whatever happened to the keys since.
    const std::size_t n = keys_.size();
    std::size_t i = segment;
    auto brackets = [&](std::size_t k) { return k + 1 < n && keys_[k].time <= time && time < keys_[k + 1].time; };
    if (!brackets(i)) {
        if (brackets(i + 1)) {
            ++i;
        } else if (i > 0 && brackets(i - 1)) {
            --i;
        } else {
            const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                               [](float t, const Keyframe& k) { return t < k.time; });
            i = static_cast<std::size_t>(next - keys_.begin()) - 1;
        }
        segment = i;
    }
    return Between(keys_[i], keys_[i + 1], time);
}

}  // namespace sortie::engine
