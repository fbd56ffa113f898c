#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace sortie::engine {

// A non-owning reference to a game object or component that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = handle_ ? handle_->object : nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { handle_.reset(); }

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
    std::shared_ptr<detail::ObjectHandle> handle_;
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
