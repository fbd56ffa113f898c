#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sortie {

class AnimationMixer;
class SimAircraft;

// The own model's canopy: opens only below a ground-speed limit, closes by itself when the aircraft moves faster,
// closes at once at an air start, plays the canopy clip on one or two mixers and announces every command to the
// network relay. It counts as closed only once the mixer reports the close complete.
class SimAutoCanopy : public engine::Component {
public:
    static constexpr float kFirstCheck = 5.0f;    // s after start
    static constexpr float kCheckPeriod = 1.0f;   // s
    static constexpr float kFastSpeed = 1000.0f;  // clip speed of a fast close

    engine::Ref<AnimationMixer> aniMixer;
    engine::Ref<AnimationMixer> aniMixer2;  // optional, for example the cockpit model
    engine::Ref<SimAircraft> acf;           // optional: its ground velocity gives the speed
    bool canopyOpen = true;                 // commanded state
    bool isCanopyOpen = true;               // not fully closed
    float canopyLimitSpeed = 15.0f;         // m/s of ground speed
    float aircraftGNDSpd = 0.0f;
    float canopyOpenCloseSpeed = 3.0f;
    bool isAI = false;
    bool isRemote = false;
    engine::Ref<engine::AudioSource> canopySFX;
    engine::AudioClipRef openCanopyClip, closeCanopyClip;

    void Start() override;

    void OpenCanopy();
    void CloseCanopy(bool fast);
    // Messages.
    engine::Routine AirStart();
    void CanopyCloseCompleted() { isCanopyOpen = false; }
    void InitialStateSync();
    void SetAIAircraft() { isAI = true; }
    void SetRemoteMode() { isRemote = true; }
    // Named call.
    void SlowUpdate();

private:
    void Animate(bool open, float speed);
};

}  // namespace sortie
