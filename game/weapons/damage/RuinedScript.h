#pragma once

// On a ruin or a wreck: its fire and smoke and an explosion when it appears, pieces that come off one by one, a last
// explosion when it meets the ground (a hard impact leaves only smoke), and its removal.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie {

class RuinedScript : public engine::Component {
public:
    static constexpr float kHardImpactSpeed = 50.0f;                         // m/s: faster and the wreck goes at once
    static constexpr float kRemovalDelay = 30.0f;                            // s a wreck lies on the ground
    static constexpr float kPieceMassMin = 500.0f, kPieceMassMax = 2000.0f;  // kg
    static constexpr int kPieceLayer = 25;

    std::vector<engine::Ref<engine::GameObject>> CameraPivot_prefabs;  // kept for content; nothing reads them
    std::vector<engine::Ref<engine::GameObject>> goParts;
    engine::Ref<engine::GameObject> Explosion_prefab;
    engine::Ref<engine::GameObject> Smoke_prefab;
    std::vector<engine::Ref<engine::GameObject>> effects_prefab;
    engine::Ref<engine::GameObject> waterSplash;
    int partCount = 0;  // pieces still attached
    bool isExploded = false;
    bool autoDestroy = true;
    float breakMaxDelay = 1.0f;  // s
    float breakMinDelay = 0.0f;  // s

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Messages and named calls.
    engine::Routine DestroyMe();
    void BreakAPart();

private:
    void NextPiece();
};

}  // namespace sortie
