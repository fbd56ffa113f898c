/*
 * Answers a unit's damage messages with a one-shot clip, drawn at random from the ordinary or the
 * heavy list by the size of the hit; without an audio source it stays silent.
 */
#include "game/weapons/damage/SimDamageSoundEffects.h"

#include "engine/core/Random.h"
#include "engine/core/Register.h"

namespace sortie {

engine::AudioClipRef SimDamageSoundEffects::Draw(const std::vector<engine::AudioClipRef>& clips) {
    // An empty list has no valid index to draw.
    if (clips.empty()) return nullptr;
    const int count = static_cast<int>(clips.size());
    return clips[static_cast<std::size_t>(engine::Random::Range(0, count - 1))];
}

void SimDamageSoundEffects::Play(const std::vector<engine::AudioClipRef>& clips) {
    engine::AudioSource* source = audioSource.get();
    if (source == nullptr) return;
    if (engine::AudioClipRef clip = Draw(clips)) source->PlayOneShot(clip);
}

void SimDamageSoundEffects::Damage(engine::Vector2 damage) {
    if (!audioSource) return;
    // damage.x is the amount. With the default limit, 200 counts as heavy and 199 does not; an
    // empty heavy list falls back to the ordinary clips.
    if (damage.x >= bigDamage && !audioClip_bigDamage.empty())
        Play(audioClip_bigDamage);
    else
        Play(audioClips);
}

void SimDamageSoundEffects::PlayBigDamageSound() {
    Play(audioClip_bigDamage);
}

}  // namespace sortie

using sortie::SimDamageSoundEffects;
SORTIE_REGISTER(SimDamageSoundEffects) {
    using S = SimDamageSoundEffects;
    c.Field("audioSource", &S::audioSource);
    c.Field("audioClips", &S::audioClips);
    c.Field("audioClip_bigDamage", &S::audioClip_bigDamage);
    c.Field("bigDamage", &S::bigDamage);
    c.Method("Damage", &S::Damage);
    c.Method("PlayBigDamageSound", &S::PlayBigDamageSound);
}
