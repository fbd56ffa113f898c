/*
 * Works out at compile time which hooks a component type overrides and stores the result in the
 * type's registry record. TypeOf does this once per type, inside a function-local static, and
 * later calls return the same record. World reads the resulting mask to decide which phase lists a
 * component joins.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace sortie::engine {

std::string DemangledName(const std::type_info& type);

template <class T>
constexpr unsigned HooksOf() {
    unsigned m = 0;
    // Naming a member through T yields a pointer to the class that declares it. An Update
    // inherited straight from Component therefore has the base pointer type and leaves the bit
    // clear, while one declared in T or in a class between them sets it.
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        m |= kHookCollision;
    using TriggerHook = void (Component::*)(Collider*);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
        m |= kHookTrigger;
    return m;
}

// The type's reflection record, made on first use so that unregistered test components work too.
template <class T>
TypeInfo& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "only components have a TypeInfo");
    static TypeInfo* info = [] {
        TypeInfo& i = Registry::Instance().Of(std::type_index(typeid(T)));
        i.hooks = HooksOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if (i.name.empty()) i.name = DemangledName(typeid(T));
        return &i;
    }();
    return *info;
}

}  // namespace sortie::engine
