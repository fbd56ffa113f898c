/*
 * Reads a stored component reference back as a pointer and turns whatever a Value holds into a
 * short text for logs.
 */
#include "engine/core/Value.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sortie::engine {

Value::Value(GameObject* v) : data_(Ref<GameObject>(v)) {}

// Null has two causes here: the value holds another kind of data, or it holds a component
// reference that yields null.
Component* Value::ComponentRef() const {
    auto p = std::get_if<Ref<Component>>(&data_);
    return p ? p->get() : nullptr;
}

std::string Value::Describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool v) const { return v ? "bool true" : "bool false"; }
        std::string operator()(int v) const { return "int " + std::to_string(v); }
        std::string operator()(float v) const { return "float " + std::to_string(v); }
        std::string operator()(double v) const { return "double " + std::to_string(v); }
        std::string operator()(const std::string& v) const { return "string \"" + v + "\""; }
        std::string operator()(const Vector2&) const { return "Vector2"; }
        std::string operator()(const Vector3&) const { return "Vector3"; }
        std::string operator()(const Quaternion&) const { return "Quaternion"; }
        std::string operator()(const Ref<GameObject>& v) const {
            return v ? "GameObject '" + v->name + "'" : "GameObject null";
        }
        std::string operator()(const Ref<Component>& v) const {
            return v ? "component on '" + v->gameObject()->name + "'" : "component null";
        }
        // Since std::any accepts almost any copyable type, a new alternative without an operator
        // of its own can end up here and be described as a record. The name is the
        // implementation's spelling and may be mangled.
        std::string operator()(const std::any& v) const { return std::string("record ") + v.type().name(); }
    };
    return std::visit(Visitor{}, data_);
}

}  // namespace sortie::engine
