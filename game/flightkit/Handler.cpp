/*
 * Builds a child object with an audio source under a given parent, sets the source up and hands it
 * back through the reference parameter.
 */
#include "game/flightkit/Handler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie {

bool Handler::SetupSoundSource(engine::Transform* parent, const engine::AudioClipRef& clip, const std::string& name,
                               float range, bool loop, bool playAtOnce, engine::AudioSource*& source) {
    // Cleared first, so a failed call does not leave the caller with an old pointer.
    source = nullptr;
    if (parent == nullptr) return false;
    engine::GameObject* point = parent->gameObject()->world().CreateGameObject(name, parent);
    point->transform()->SetLocalPosition(engine::Vector3::zero());
    auto* s = point->AddComponent<engine::AudioSource>();
    s->clip = clip;
    // Zero before Play, so a sound started at once stays unheard until the caller raises it.
    s->volume = 0.0f;
    s->loop = loop;
    s->spatialBlend = 1.0f;
    s->dopplerLevel = 0.0f;
    s->rolloffMode = engine::AudioRolloffMode::Custom;
    s->maxDistance = range;
    s->playOnAwake = playAtOnce;
    if (playAtOnce) s->Play();
    source = s;
    return true;
}

}  // namespace sortie
