/*
 * Loads named content through the replaceable source function, or from the engine's resources when
 * none is set, and instantiates it.
 */
#include "game/session/SessionContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"

namespace sortie {

engine::GameObject* SessionContent::Load(const std::string& name) {
    return source ? source(name) : engine::Resources::Load(name);
}

engine::GameObject* SessionContent::CreateUnder(const std::string& name, engine::Transform* parent) {
    if (name.empty()) return nullptr;
    engine::GameObject* original = Load(name);
    if (!original) return nullptr;
    engine::GameObject* made = engine::World::Current()->Instantiate(original, parent);
    // Only the local position is reset; rotation and scale stay as Instantiate left them.
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    return made;
}

}  // namespace sortie
