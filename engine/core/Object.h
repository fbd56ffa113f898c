#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace sortie::engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed so that refs read null.
struct ObjectHandle {
    Object* object = nullptr;
};

// Moves on whenever a handle is cleared. A Ref keeps its target's address with the count it last read the handle
// at: while the count has not moved since, no handle was cleared and the address still names a live object.
// Atomic since worlds may live on several threads; an object and the refs to it belong to one world's thread.
extern std::atomic<std::uint64_t> releasedHandles;
}  // namespace detail

// Base of game objects and components: a process-unique instance id and the handle that Refs follow.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<detail::ObjectHandle>& handle() const { return handle_; }

    // Destroy at the end of the frame (or after delaySeconds of scaled time).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* object);

protected:
    // Called by the owner just before the memory goes: refs read null from here on.
    void ReleaseHandle() {
        handle_->object = nullptr;
        detail::releasedHandles.fetch_add(1, std::memory_order_relaxed);
    }

private:
    int instanceId_;
    std::shared_ptr<detail::ObjectHandle> handle_;
};

}  // namespace sortie::engine
