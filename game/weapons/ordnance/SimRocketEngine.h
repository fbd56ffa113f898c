#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

// A rocket motor on a released store (a rocket or a missile): after a delay it pushes the store's body forward for
// its burn time, with flame, smoke and sound.
class SimRocketEngine : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> mainRigid;  // none: the body on the motor's own object
    float duration = 10.0f;                    // s of burn
    float force = 2000.0f;                     // N
    float engineFireDelay = 0.0f;              // s
    engine::Ref<engine::GameObject> flameRender;
    engine::Ref<engine::ParticleSystem> smokeRender;
    bool act = false;  // burning
    engine::Ref<engine::AudioSource> engineSoundFX;
    bool NoForceIfIsRemote = false;
    std::vector<engine::Ref<engine::GameObject>> GOsToEnableWhenLaunch;

    void Awake() override;
    void FixedUpdate() override;

    void Fire();
    void SetRemoteMode() { isRemote_ = true; }
    void SlowFire();
    void StopEngine();

private:
    void Smoke(bool on);
    bool isRemote_ = false;
};

}  // namespace sortie
