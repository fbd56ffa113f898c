#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

template <class T>
void ReadField(const nlohmann::json& j, T& out, FieldReader& r);
template <class T>
void CopyField(T& dst, const T& src, const CloneMap& map);

// A record type registered with SORTIE_RECORD: an object whose keys are its fields.
template <class T>
struct RecordTraits {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r) {
        const RecordInfo* info = Registry::Instance().FindRecord(std::type_index(typeid(T)));
        if (info == nullptr) r.Fail("this field's type cannot be read from content");
        if (!j.is_object()) r.Fail("expected an object with the fields of " + info->name);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key().starts_with("//")) continue;  // a comment, as anywhere in content
            const FieldInfo* f = info->FindField(it.key());
            FieldScope s(r, it.key());
            if (f == nullptr) r.Fail("unknown field '" + FieldReader::Excerpt(it.key()) + "' of " + info->name);
            f->read(&out, it.value(), r);
        }
    }
    static void Copy(T& dst, const T& src, const CloneMap& map) {
        dst = src;
        if (const RecordInfo* info = Registry::Instance().FindRecord(std::type_index(typeid(T))))
            for (const FieldInfo& f : info->fields)
                f.copy(&dst, &src, map);
    }
};

// How one content field type is read from JSON and copied when a tree is cloned. Anything not specialised below
// is a record. Specialise for new field types.
template <class T, class Enable = void>
struct FieldTraits : RecordTraits<T> {};

namespace detail {
// What a message says was found instead: the JSON type and the value, cut.
inline std::string Found(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    return std::string(j.type_name()) + " " + FieldReader::ValueExcerpt(j);
}
inline double Number(const nlohmann::json& j, FieldReader& r) {
    if (!j.is_number()) r.Fail("expected a number, found " + Found(j));
    return j.get<double>();
}
// A number that T holds: converting one beyond T's range is undefined.
template <class T>
T Floating(const nlohmann::json& j, FieldReader& r) {
    double v = Number(j, r);
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
        r.Fail("number out of range: " + FieldReader::ValueExcerpt(j));
    return static_cast<T>(v);
}
inline float NumberAt(const nlohmann::json& j, std::size_t i, FieldReader& r) {
    FieldScope s(r, i);
    return Floating<float>(j[i], r);
}
inline void ExpectArray(const nlohmann::json& j, std::size_t n, FieldReader& r, const char* what) {
    if (!j.is_array() || j.size() != n) r.Fail(std::string("expected ") + what);
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader& r) {
        if (!j.is_boolean()) r.Fail("expected true or false, found " + detail::Found(j));
        out = j.get<bool>();
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Whole numbers are compared as integers, so that none is rounded into range; other numbers must be whole.
    static void Read(const nlohmann::json& j, T& out, FieldReader& r) {
        using Limits = std::numeric_limits<T>;
        const auto max = static_cast<std::uint64_t>(Limits::max());
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > max) r.Fail("number out of range: " + FieldReader::ValueExcerpt(j));
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            bool fits = v >= 0 ? static_cast<std::uint64_t>(v) <= max : v >= static_cast<std::int64_t>(Limits::min());
            if (!fits) r.Fail("number out of range: " + FieldReader::ValueExcerpt(j));
            out = static_cast<T>(v);
        } else {
            double v = detail::Number(j, r);
            if (std::floor(v) != v) r.Fail("expected a whole number, found " + FieldReader::ValueExcerpt(j));
            // T holds [-2^digits, 2^digits) when signed, [0, 2^digits) when not.
            double top = std::ldexp(1.0, Limits::digits);
            if (v >= top || v < (Limits::is_signed ? -top : 0.0))
                r.Fail("number out of range: " + FieldReader::ValueExcerpt(j));
            out = static_cast<T>(v);
        }
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r) {
        std::underlying_type_t<T> v{};
        FieldTraits<std::underlying_type_t<T>>::Read(j, v, r);
        out = static_cast<T>(v);
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, FieldReader& r) { out = detail::Floating<T>(j, r); }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader& r) {
        if (!j.is_string()) r.Fail("expected a string, found " + detail::Found(j));
        out = j.get<std::string>();
    }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& out, FieldReader& r) {
        detail::ExpectArray(j, 2, r, "[x, y]");
        out = Vector2(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r));
    }
};

template <>
struct FieldTraits<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& out, FieldReader& r) {
        detail::ExpectArray(j, 3, r, "[x, y, z]");
        out = Vector3(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r));
    }
};

// [x, y, z] are Euler degrees; [x, y, z, w] is the quaternion itself.
template <>
struct FieldTraits<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& out, FieldReader& r) {
        if (j.is_array() && j.size() == 3) {
            out = Quaternion::Euler(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r));
        } else if (j.is_array() && j.size() == 4) {
            out = Quaternion(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r),
                             detail::NumberAt(j, 3, r))
                      .normalized();
        } else {
            r.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        }
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldReader& r);
};

// [[time, value], ...], or {"keys": [[time, value], ...]}.
template <>
struct FieldTraits<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& out, FieldReader& r);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected a list, found " + detail::Found(j));
        // Sized before reading so that deferred references into elements stay valid.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope s(r, i);
            ReadField(j[i], out[i], r);
        }
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            CopyField(dst[i], src[i], map);
    }
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Read(const nlohmann::json& j, std::array<T, N>& out, FieldReader& r) {
        if (!j.is_array() || j.size() != N) r.Fail("expected a list of " + std::to_string(N));
        for (std::size_t i = 0; i < N; ++i) {
            FieldScope s(r, i);
            ReadField(j[i], out[i], r);
        }
    }
    static void Copy(std::array<T, N>& dst, const std::array<T, N>& src, const CloneMap& map) {
        for (std::size_t i = 0; i < N; ++i)
            CopyField(dst[i], src[i], map);
    }
};

namespace detail {
// The parts of reading and cloning a reference that do not depend on its type, compiled once.
// Binds slot to go, or to go's component of the registered type name when one is named; returns an error or "".
using BindReference = std::string (*)(GameObject* go, const std::string& component, void* slot);
void ReadReference(const nlohmann::json& j, void* slot, BindReference bind, FieldReader& r);
Object* FindClone(const Object* target, const CloneMap& map);
std::string MissingComponent(const GameObject* go);
// The component named by its registered type on go: null with the error in `error` when it is not there.
Component* NamedComponent(const GameObject* go, const std::string& component, std::string& error);
}  // namespace detail

// A reference: null, {"ref": "path"} inside the document, or {"prefab": "Name"}.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, FieldReader& r) {
        out = nullptr;
        detail::ReadReference(j, &out, &Bind, r);
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        if (Object* clone = detail::FindClone(src.get(), map)) {
            dst = static_cast<T*>(clone);
            return;
        }
        dst = src;
    }

private:
    static std::string Bind(GameObject* go, const std::string& component, void* slot) {
        Ref<T>& out = *static_cast<Ref<T>*>(slot);
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
            if (!component.empty()) return "a component is named for a field that holds an object";
            if constexpr (std::is_same_v<T, GameObject>)
                out = go;
            else
                out = go->transform();
        } else if (!component.empty()) {
            // Named: that component, which must be of the field's type (a field of a base type takes any).
            std::string error;
            Component* named = detail::NamedComponent(go, component, error);
            if (named == nullptr) return error;
            T* c = dynamic_cast<T*>(named);
            if (c == nullptr) return "component '" + component + "' is not of the field's type";
            out = c;
        } else {
            T* c = go->template GetComponent<T>();
            if (c == nullptr) return detail::MissingComponent(go);
            out = c;
        }
        return "";
    }
};

// Copies by assignment unless the traits say otherwise.
template <class T, class = void>
struct HasCopy : std::false_type {};
template <class T>
struct HasCopy<T, std::void_t<decltype(FieldTraits<T>::Copy(std::declval<T&>(), std::declval<const T&>(),
                                                            std::declval<const CloneMap&>()))>> : std::true_type {};

template <class T>
void CopyField(T& dst, const T& src, const CloneMap& map) {
    if constexpr (HasCopy<T>::value) {
        FieldTraits<T>::Copy(dst, src, map);
    } else {
        dst = src;
    }
}

namespace detail {
// {"asset": "Name"} stands for the shared asset of that name anywhere a field value may stand: the asset, else j.
const nlohmann::json& ResolveAsset(const nlohmann::json& j, FieldReader& r);
}  // namespace detail

template <class T>
void ReadField(const nlohmann::json& j, T& out, FieldReader& r) {
    // A value replaces what an earlier read of the same field left, the references in it too; only a record
    // changes just the fields it names, and those replace their own.
    if constexpr (!std::is_base_of_v<RecordTraits<T>, FieldTraits<T>>) r.ForgetReferences();
    FieldTraits<T>::Read(detail::ResolveAsset(j, r), out, r);
}

// The field types most classes use are read by code compiled once, in the engine.
extern template void ReadField(const nlohmann::json&, bool&, FieldReader&);
extern template void ReadField(const nlohmann::json&, int&, FieldReader&);
extern template void ReadField(const nlohmann::json&, float&, FieldReader&);
extern template void ReadField(const nlohmann::json&, double&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::string&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Vector2&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Vector3&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Quaternion&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Color&, FieldReader&);
extern template void ReadField(const nlohmann::json&, AnimationCurve&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<int>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<float>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<std::string>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<Vector3>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Ref<GameObject>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, Ref<Transform>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<Ref<GameObject>>&, FieldReader&);
extern template void ReadField(const nlohmann::json&, std::vector<Ref<Transform>>&, FieldReader&);

}  // namespace sortie::engine
