/*
 * Gives each object its id and shared handle, clears the handle when the object ends, and passes
 * destroy requests to the owning world. A component reaches its world through its game object;
 * null is ignored.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sortie::engine {

std::atomic<std::uint64_t> detail::releasedHandles{0};

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), handle_(std::make_shared<detail::ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    // The owner may already have released the handle; the check keeps releasedHandles from moving
    // twice for one object.
    if (handle_->object != nullptr) ReleaseHandle();
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->world().Destroy(go, delaySeconds);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->gameObject()->world().Destroy(c, delaySeconds);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->world().DestroyImmediate(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        c->gameObject()->world().DestroyImmediate(c);
    }
}

}  // namespace sortie::engine
