#pragma once

// Streams the state and time of every layer of the player aircraft's animator from the owner to the copies, which
// play the same states, easing toward the owner's times.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkView.h"

namespace sortie {

class PlayerManagerNET;

class AnimatorSync : public engine::Component, public engine::NetObservable {
public:
    // A record names its layer count first, so a reader whose animator has other layers (or none yet) reads the
    // layers both have and never mistakes one value for another. Peers are held to this many layers.
    static constexpr int kMaxLayers = 32;
    static constexpr float kEaseRate = 4.0f;  // per s

    engine::Ref<PlayerManagerNET> playerManagerNET;  // the player network object whose aircraft has the animator
    bool syncLayerWeight = false;                    // also stream and apply each layer's weight
    bool act = true;                                 // apply received states on a copy
    int layerCount = 0;                              // 0 until the animator is found
    engine::Ref<engine::Animator> targetAnimator;    // the first animator in the aircraft's tree
    std::vector<int> hashes;                         // per layer: full path hash of the current state
    std::vector<float> normalizedTimes;              // per layer: received normalised time
    std::vector<float> layerWeights;                 // per layer: received weight
    std::vector<float> lerpTimes;                    // per layer: normalised time applied on the copy

    void Awake() override;
    void Update() override;
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

    // Records read so far (refused ones not counted).
    int records() const { return records_; }

private:
    bool FindAnimator();
    bool OnCopy() const;
    bool Read(engine::NetStream& stream, std::string& why);
    int records_ = 0;
    double lastStamp_ = 0.0;  // server time of the newest record read
    bool loggedBadRecord_ = false;
};

}  // namespace sortie
