#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace sortie::engine {

// A non-owning reference to a game object or component that reads as null once its target is destroyed.
// It keeps the target's address beside the shared handle: while no handle anywhere was cleared since it last looked
// (detail::releasedHandles unchanged), the address is the answer without reading the handle; otherwise it reads the
// handle again. A target, once gone, never comes back, so a ref that read null stays null without looking.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : handle_(target ? target->handle() : nullptr),
          target_(handle_ ? static_cast<T*>(handle_->object) : nullptr),
          seen_(detail::releasedHandles.load(std::memory_order_relaxed)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    // A moved-from ref reads null, as its handle is gone with the move.
    Ref(Ref&& other) noexcept
        : handle_(std::move(other.handle_)), target_(std::exchange(other.target_, nullptr)), seen_(other.seen_) {}
    Ref& operator=(Ref&& other) noexcept {
        handle_ = std::move(other.handle_);
        target_ = std::exchange(other.target_, nullptr);
        seen_ = other.seen_;
        return *this;
    }

    T* get() const {
        T* t = target_;
        if (t != nullptr && seen_ != detail::releasedHandles.load(std::memory_order_relaxed)) [[unlikely]]
            t = Look();
        return t;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        handle_.reset();
        target_ = nullptr;
    }

    // Exact overloads for every pairing game code writes (ref == ptr, ptr == ref, Ref<Base> == Ref<Derived>), so
    // that none of them is left ambiguous against the built-in pointer comparison reached through operator T*.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    template <class U>
    requires(!std::is_same_v<U, T> && requires(T * t, U* u) { t == u; }) friend bool operator==(const Ref& a,
                                                                                                const Ref<U>& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    // The handle read again after some handle was cleared: the target if it is still alive, else null for good.
    [[gnu::noinline]] T* Look() const {
        target_ = static_cast<T*>(handle_->object);
        seen_ = detail::releasedHandles.load(std::memory_order_relaxed);
        return target_;
    }

    std::shared_ptr<detail::ObjectHandle> handle_;
    mutable T* target_ = nullptr;  // null: no target, or the target is gone
    mutable std::uint64_t seen_ = 0;
};

// Registries of live components: add once; remove one and drop the refs whose targets are gone.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace sortie::engine
