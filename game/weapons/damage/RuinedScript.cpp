/*
 * Start dresses the wreck with its effects and begins a chain of timed calls: BreakAPart frees one
 * piece and NextPiece schedules the next until none is left. Collisions run beside that chain, and
 * the first contact with terrain or water sets isExploded, after which further collisions are
 * ignored. A soft landing starts the wait in DestroyMe, while a hard one or water removes the
 * wreck at once.
 */
#include "game/weapons/damage/RuinedScript.h"

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

using engine::GameObject;

namespace {
constexpr int kWaterLayer = 4;
constexpr int kTerrainLayer = 8;
}  // namespace

void RuinedScript::Start() {
    engine::Transform* t = transform();
    for (const auto& effect : effects_prefab)
        if (const GameObject* e = effect.get())
            if (GameObject* made = engine::Instantiate(e, t)) {
                // Overrides the prefab's own offset, so the effect sits at the wreck's origin and
                // moves with it as its child.
                made->transform()->SetLocalPosition(engine::Vector3::zero());
                made->transform()->SetLocalRotation(engine::Quaternion::identity());
            }
    if (const GameObject* boom = Explosion_prefab.get()) engine::Instantiate(boom, t->position(), t->rotation());
    partCount = static_cast<int>(goParts.size());
    NextPiece();
}

// The delays are read at each scheduling, so a change made on impact counts from the next piece
// on; a call already pending keeps its delay.
void RuinedScript::NextPiece() {
    Invoke("BreakAPart", engine::Random::Range(breakMinDelay, breakMaxDelay));
}

void RuinedScript::BreakAPart() {
    // Counts down from the end of the list: three pieces go as 2, 1, 0, and the fourth call gets
    // -1 and ends the chain. An empty entry only uses up its turn.
    --partCount;
    if (partCount < 0) return;
    if (GameObject* piece = goParts[static_cast<std::size_t>(partCount)].get()) {
        auto* body = piece->AddComponent<engine::Rigidbody>();
        if (body != nullptr) {
            body->mass = engine::Random::Range(kPieceMassMin, kPieceMassMax);
            // Without the wreck's velocity the piece would start from rest while the wreck flies
            // on.
            if (const auto* own = GetComponent<engine::Rigidbody>()) body->SetVelocity(own->velocity());
        }
        piece->SetLayer(kPieceLayer);
    }
    NextPiece();
}

engine::Routine RuinedScript::DestroyMe() {
    co_await engine::Seconds(kRemovalDelay);
    // Read after the wait, so switching autoDestroy off meanwhile still keeps the wreck.
    if (autoDestroy) engine::Object::Destroy(gameObject());
}

void RuinedScript::OnCollisionEnter(const engine::Collision& collision) {
    if (isExploded) return;
    for (const engine::ContactPoint& contact : collision.contacts) {
        const engine::Collider* other = contact.otherCollider;
        if (other == nullptr) continue;
        const int layer = other->gameObject()->layer();
        engine::Transform* t = transform();
        if (layer == kTerrainLayer) {
            breakMaxDelay = 0.0f;  // the remaining pieces come off one a frame
            isExploded = true;
            if (const GameObject* boom = Explosion_prefab.get())
                engine::Instantiate(boom, t->position(), t->rotation());
            // Exactly 50 m/s still counts as soft. With autoDestroy off a hard impact comes here
            // too, and DestroyMe then leaves the wreck standing.
            if (collision.relativeVelocity.magnitude() <= kHardImpactSpeed || !autoDestroy) {
                BroadcastMessage("DestroyMe");
            } else {
                // Where the wreck was: a child would go with it.
                if (const GameObject* smoke = Smoke_prefab.get())
                    engine::Instantiate(smoke, t->position(), t->rotation());
                engine::Object::Destroy(gameObject());
            }
            return;
        }
        // Water takes the wreck even when autoDestroy is off.
        if (layer == kWaterLayer) {
            isExploded = true;
            if (const GameObject* splash = waterSplash.get())
                engine::Instantiate(splash, contact.point, engine::Quaternion::identity());
            engine::Object::Destroy(gameObject());
            return;
        }
    }
}

}  // namespace sortie

using sortie::RuinedScript;
SORTIE_REGISTER(RuinedScript) {
    using R = RuinedScript;
    c.Field("CameraPivot_prefabs", &R::CameraPivot_prefabs);
    c.Field("goParts", &R::goParts);
    c.Field("Explosion_prefab", &R::Explosion_prefab);
    c.Field("Smoke_prefab", &R::Smoke_prefab);
    c.Field("effects_prefab", &R::effects_prefab);
    c.Field("waterSplash", &R::waterSplash);
    c.Field("autoDestroy", &R::autoDestroy);
    c.Field("breakMaxDelay", &R::breakMaxDelay);
    c.Field("breakMinDelay", &R::breakMinDelay);
    c.Method("DestroyMe", &R::DestroyMe);
    c.Method("BreakAPart", &R::BreakAPart);
}
