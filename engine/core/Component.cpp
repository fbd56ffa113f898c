/*
 * Forwards a component's calls to its two partners: name, tag and message calls go to the owning
 * game object, while timed calls, routines and enable changes go to the world. The forwarders use
 * those pointers unchecked, so the component must be attached first; SetEnabled alone checks for a
 * missing object. Method names become message ids on the way.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_->name;
}

const std::string& Component::typeName() const {
    return type_->name;
}

// The flags change even on a component that is unattached, inactive or not yet awake, but the
// world is told only when the object is active and Awake has happened. Both flags are set before
// that call, so code it runs already reads the new state.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    activeAndEnabled_ = value && gameObject_ != nullptr && gameObject_->activeInHierarchy();
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (value) {
        world().EnableComponent(this);
    } else {
        world().DisableComponent(this);
    }
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

int Component::SendMessage(std::string_view message, const Value& arg, SendMessageOptions options) const {
    return gameObject_->SendMessage(message, arg, options);
}

int Component::BroadcastMessage(std::string_view message, const Value& arg, SendMessageOptions options) const {
    return gameObject_->BroadcastMessage(message, arg, options);
}

int Component::SendMessageUpwards(std::string_view message, const Value& arg, SendMessageOptions options) const {
    return gameObject_->SendMessageUpwards(message, arg, options);
}

void Component::Invoke(std::string_view method, float delay) {
    world().ScheduleInvoke(this, method, delay, 0, false);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
    world().ScheduleInvoke(this, method, firstDelay, period, true);
}

void Component::CancelInvoke() {
    // -1 takes the place of a message id here and in IsInvoking, where no method is named.
    world().CancelInvokes(this, -1);
}

void Component::CancelInvoke(std::string_view method) {
    world().CancelInvokes(this, MessageId(method));
}

bool Component::IsInvoking() const {
    return world().HasInvokes(this, -1);
}

bool Component::IsInvoking(std::string_view method) const {
    return world().HasInvokes(this, MessageId(method));
}

Coroutine Component::StartCoroutine(Routine routine, std::string_view label) {
    return world().StartRoutine(this, std::move(routine), label);
}

Coroutine Component::StartCoroutine(std::string_view method) {
    const auto* handlers = type_->FindMethods(MessageId(method));
    if (handlers != nullptr) {
        for (const MethodInfo* m : *handlers) {
            if (m->startsRoutine && !m->takesArgument) {
                // The routine started by the call gets the next id.
                std::uint64_t id = world().nextRoutineId();
                m->call(this, Value());
                return world().RoutineRunning(id) ? Coroutine{id} : Coroutine{};
            }
        }
    }
    Debug::LogError("StartCoroutine: " + typeName() + " has no routine named '" + std::string(method) + "'");
    return Coroutine{};
}

void Component::StopCoroutine(Coroutine routine) {
    if (routine) world().StopRoutine(routine.id);
}

void Component::StopCoroutine(std::string_view label) {
    world().StopRoutines(this, label);
}

void Component::StopAllCoroutines() {
    world().StopRoutines(this, {});
}

// True lets co_await go on without suspending: with no current world, or once the routine has
// stopped running, there is nothing to wait for.
bool Coroutine::await_ready() const noexcept {
    World* w = World::Current();
    return w == nullptr || !w->RoutineRunning(id);
}

}  // namespace sortie::engine
