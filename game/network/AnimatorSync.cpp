/*
 * Carries animator layers from the owning player to the copies. On the owner
 * OnSerializeNetworkView writes one record of layer count and per-layer values; on a copy it hands
 * the record to Read, which checks it and stores it in per-layer arrays. Update then plays those
 * arrays on the copy's animator every frame, easing the time between records. FindAnimator must
 * succeed first on either side, because it sizes the arrays, and a copy calls it only when a
 * record arrives.
 */
#include "game/network/AnimatorSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

void AnimatorSync::Awake() {
    if (!playerManagerNET) playerManagerNET = GetComponent<PlayerManagerNET>();
}

bool AnimatorSync::FindAnimator() {
    // The result is kept until the animator goes away. Until one with layers is found, each call
    // searches again, so an aircraft that appears late is still picked up.
    if (targetAnimator && layerCount > 0) return true;
    const PlayerManagerNET* manager = playerManagerNET.get();
    engine::GameObject* aircraft = manager ? manager->aircraft.get() : nullptr;
    if (!aircraft) return false;
    engine::Animator* animator = aircraft->GetComponentInChildren<engine::Animator>(true);
    if (!animator) return false;
    targetAnimator = animator;
    layerCount = std::min(animator->layerCount(), kMaxLayers);
    const auto n = static_cast<std::size_t>(layerCount);
    // A hash of 0 marks a layer for which nothing has been received; Update leaves such layers
    // alone.
    hashes.assign(n, 0);
    normalizedTimes.assign(n, 0.0f);
    layerWeights.assign(n, 0.0f);
    lerpTimes.assign(n, 0.0f);
    return layerCount > 0;
}

bool AnimatorSync::OnCopy() const {
    const auto* view = GetComponent<engine::NetworkView>();
    // An object without a network view does not count as a copy, so Update never drives its
    // animator.
    return view != nullptr && !view->isMine();
}

void AnimatorSync::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) {
    if (stream.isWriting()) {
        // Writing nothing at all gives the reader an empty stream, which it takes as no animator
        // rather than as a bad record.
        if (!FindAnimator()) return;
        engine::Animator* animator = targetAnimator.get();
        stream.SendNext(layerCount);
        for (int i = 0; i < layerCount; ++i) {
            // The order weight, hash, time is the wire format that Read indexes by position, so
            // both must change together.
            if (syncLayerWeight) stream.SendNext(animator->GetLayerWeight(i));
            const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(i);
            stream.SendNext(state.fullPathHash);
            stream.SendNext(state.normalizedTime);
        }
        return;
    }
    if (stream.count() == 0) return;  // the owner has no animator (yet)
    // Records may overtake one another on the line; an older one would play the animation backwards.
    if (records_ > 0 && info.timestamp < lastStamp_) return;
    std::string why;
    if (!Read(stream, why)) {
        if (!loggedBadRecord_)
            engine::Debug::LogWarning("AnimatorSync on '" + gameObject()->name + "': dropped a record with " + why +
                                      "; repeats are not logged");
        // A refused record leaves lastStamp_ and records_ untouched, so it cannot cause a good
        // record to be dropped as late.
        loggedBadRecord_ = true;
        return;
    }
    lastStamp_ = info.timestamp;
    ++records_;
}

bool AnimatorSync::Read(engine::NetStream& stream, std::string& why) {
    const engine::NetValue::Array& values = stream.values();
    // Reading index 0 relies on the caller having turned away empty streams.
    const int* count = values[0].Get<int>();
    if (!count || *count < 0 || *count > kMaxLayers) {
        why = "a layer count that is not 0.." + std::to_string(kMaxLayers);
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(*count);
    // The length tells whether the writer streams weights: 2 or 3 values a layer after the count.
    const std::size_t per = values.size() == 1 + 3 * n && n > 0 ? 3 : 2;
    if (values.size() != 1 + per * n) {
        why = std::to_string(values.size()) + " values for " + std::to_string(n) + " layers";
        return false;
    }
    // Values are collected in locals and stored only after every layer has passed, so a record
    // that fails at a later layer changes nothing.
    std::vector<float> weights(n, 1.0f), times(n);
    std::vector<int> states(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 1 + per * i;
        std::optional<float> weight = per == 3 ? values[at].As<float>() : std::optional<float>(1.0f);
        // Counting back from the end of the layer's group finds the hash and time in both layouts:
        // offsets 1 and 2 with a weight, 0 and 1 without.
        const int* hash = values[at + per - 2].Get<int>();
        std::optional<float> time = values[at + per - 1].As<float>();
        if (!weight || !hash || !time || !std::isfinite(*weight) || !std::isfinite(*time)) {
            why = "layer " + std::to_string(i) + " not a finite weight, an int state and a finite time";
            return false;
        }
        weights[i] = engine::Mathf::Clamp01(*weight);
        states[i] = *hash;
        times[i] = *time;
    }
    // A reader that has not found its animator yet keeps nothing; the next record comes within a fraction of a
    // second. Layers beyond either side's count are left as they are.
    if (!FindAnimator()) return true;
    const std::size_t both = std::min(n, static_cast<std::size_t>(layerCount));
    for (std::size_t i = 0; i < both; ++i) {
        // A record without weights keeps the stored ones instead of overwriting them with the
        // placeholder 1.
        if (per == 3) layerWeights[i] = weights[i];
        hashes[i] = states[i];
        normalizedTimes[i] = times[i];
    }
    return true;
}

void AnimatorSync::Update() {
    if (!act || !targetAnimator || layerCount <= 0 || !OnCopy()) return;
    engine::Animator* animator = targetAnimator.get();
    // A frame of 0.02 s closes 0.08 of the remaining gap. The clamp matters for frames longer than
    // 0.25 s, where the factor would pass 1 and overshoot the received time.
    const float blend = engine::Mathf::Clamp01(engine::Time::deltaTime() * kEaseRate);
    // The animator's layer count is asked again because it may now be lower than when the arrays
    // were sized.
    const int layers = std::min(layerCount, animator->layerCount());
    for (int i = 0; i < layers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The eased time advances even for a layer skipped below, so it is already near the
        // received time if the state becomes playable.
        lerpTimes[k] += (normalizedTimes[k] - lerpTimes[k]) * blend;
        // Nothing heard yet, or a state this copy's controller lacks: leave the layer alone rather than warn
        // every frame.
        if (hashes[k] == 0 || !animator->HasState(i, hashes[k])) continue;
        // Playing at an explicit time every frame makes the copy follow the eased time instead of
        // running on its own clock.
        animator->Play(hashes[k], i, lerpTimes[k]);
        if (syncLayerWeight) animator->SetLayerWeight(i, layerWeights[k]);
    }
}

}  // namespace sortie

using sortie::AnimatorSync;
SORTIE_REGISTER(AnimatorSync) {
    c.Field("playerManagerNET", &AnimatorSync::playerManagerNET);
    c.Field("syncLayerWeight", &AnimatorSync::syncLayerWeight);
    c.Field("act", &AnimatorSync::act);
    c.Field("layerCount", &AnimatorSync::layerCount);
    c.Field("targetAnimator", &AnimatorSync::targetAnimator);
}
