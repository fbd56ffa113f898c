#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class GameObject;
class Component;

// The one argument of a message: nothing, a plain value, an object or component reference, or any record by value.
class Value {
public:
    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const Vector2& v) : data_(v) {}
    Value(const Vector3& v) : data_(v) {}
    Value(const Quaternion& v) : data_(v) {}
    Value(GameObject* v);
    Value(const Ref<GameObject>& v) : data_(v) {}
    template <class C>
    requires std::is_base_of_v<Component, C> Value(C* v) : data_(Ref<Component>(static_cast<Component*>(v))) {}

    // Any other type travels as a record, matched by exact type.
    template <class T>
    static Value Record(T v) {
        Value out;
        out.data_ = std::any(std::move(v));
        return out;
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(data_); }

    // Exact access; nullptr when the value holds something else.
    template <class T>
    const T* Get() const {
        if constexpr (std::is_same_v<T, GameObject*> || std::is_same_v<T, Component*>) {
            static_assert(!sizeof(T), "use As<T>() for references");
        } else if constexpr (IsBuiltin<T>()) {
            return std::get_if<T>(&data_);
        } else {
            const std::any* a = std::get_if<std::any>(&data_);
            return a ? std::any_cast<T>(a) : nullptr;
        }
        return nullptr;
    }

    // Converting access as message handlers see it: int and float (and double) convert to each other; a
    // component pointer of type T matches when the referenced component is a T; nullopt when it does not fit.
    template <class T>
    std::optional<T> As() const;

    // A short description for logs ("float 2.5", "GameObject 'Wing'").
    std::string Describe() const;

private:
    template <class T>
    static constexpr bool IsBuiltin() {
        return std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
               std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
               std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Ref<GameObject>> ||
               std::is_same_v<T, Ref<Component>>;
    }
    template <class T>
    std::optional<T> Number() const {
        if (auto p = std::get_if<int>(&data_)) return static_cast<T>(*p);
        if (auto p = std::get_if<float>(&data_)) return static_cast<T>(*p);
        if (auto p = std::get_if<double>(&data_)) return static_cast<T>(*p);
        return std::nullopt;
    }
    Component* ComponentRef() const;

    std::variant<std::monostate, bool, int, float, double, std::string, Vector2, Vector3, Quaternion, Ref<GameObject>,
                 Ref<Component>, std::any>
        data_;
};

template <class T>
std::optional<T> Value::As() const {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return Number<T>();
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        if (auto p = std::get_if<Ref<GameObject>>(&data_)) return p->get();
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        auto p = std::get_if<Ref<Component>>(&data_);
        if (!p) return std::nullopt;
        Component* c = p->get();
        if (c == nullptr) return static_cast<T>(nullptr);
        auto* cast = dynamic_cast<T>(c);
        if (cast == nullptr) return std::nullopt;
        return cast;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        if (auto p = std::get_if<std::string>(&data_)) return std::string_view(*p);
        return std::nullopt;
    } else {
        if (auto p = Get<T>()) return *p;
        return std::nullopt;
    }
}

}  // namespace sortie::engine
