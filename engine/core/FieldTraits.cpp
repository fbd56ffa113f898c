/*
 * Holds the field decoding that need not be compiled in each user of the header: colours, curves,
 * references and shared assets, plus ready-made ReadField instances for common types. ReadField
 * first passes a value through ResolveAsset, then hands it to the type's Read. References are only
 * checked here and queued on the reader, which binds them once the document is built. Bad content
 * leaves through Fail, which never returns, so the code after a check can rely on it.
 */
#include "engine/core/FieldTraits.h"

namespace sortie::engine {

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& out, FieldReader& r) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        unsigned v[4] = {0, 0, 0, 255};
        // Each step reads two hex digits after the '#'. "#FF8000" gives 255, 128 and 0 for i = 0,
        // 2 and 4, and alpha keeps its preset 255, so the colour is about (1, 0.5, 0, 1).
        for (std::size_t i = 0; ok && i + 1 < s.size(); i += 2) {
            char* end = nullptr;
            std::string byte = s.substr(i + 1, 2);
            v[i / 2] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
            // The conversion must have used both characters: "1G" stops after the first and is
            // refused.
            ok = end == byte.c_str() + 2;
        }
        if (!ok) r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + FieldReader::Excerpt(s) + "\"");
        out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    out = Color(detail::NumberAt(j, 0, r), detail::NumberAt(j, 1, r), detail::NumberAt(j, 2, r),
                j.size() == 4 ? detail::NumberAt(j, 3, r) : 1.0f);
}

void FieldTraits<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, FieldReader& r) {
    // Points at the list itself, whether it stands bare or under "keys", so one loop serves both
    // forms without copying the JSON.
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) r.Fail("expected a curve {\"keys\": [[time, value], ...]}");
        keys = &*j.find("keys");
    }
    if (!keys->is_array()) r.Fail("expected a curve as a list of [time, value] keys");
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        // Puts the key's index in the path, so an error names the key that caused it.
        FieldScope s(r, i);
        const auto& k = (*keys)[i];
        detail::ExpectArray(k, 2, r, "a key [time, value]");
        frames.push_back(Keyframe{detail::NumberAt(k, 0, r), detail::NumberAt(k, 1, r)});
    }
    // Assigned only after every key has been read; a bad key leaves the old curve in place.
    out = AnimationCurve(frames);
}

namespace detail {

void ReadReference(const nlohmann::json& j, void* slot, BindReference bind, FieldReader& r) {
    // The slot is left alone for null; the caller in FieldTraits.h has already cleared it.
    if (j.is_null()) return;
    if (!j.is_object() || (!j.contains("ref") && !j.contains("prefab")))
        r.Fail("expected null, {\"ref\": \"path\"} or {\"prefab\": \"Name\"}");
    std::string component;
    if (auto named = j.find("component"); named != j.end()) {
        // An empty name is refused because Bind takes an empty string to mean that no component
        // was named.
        if (!named->is_string() || named->get<std::string>().empty())
            r.Fail("\"component\" must name a component type");
        component = named->get<std::string>();
    }
    // The lambda runs after this function has returned, so it owns its copy of the name but holds
    // only the address of the slot. The field must not move before then, which is why lists are
    // sized before their elements are read.
    r.DeferReference(j, [slot, bind, component](GameObject* go) { return bind(go, component, slot); });
}

Component* NamedComponent(const GameObject* go, const std::string& component, std::string& error) {
    Component* c = go->GetComponent(component);
    if (c == nullptr)
        error = "object '" + FieldReader::Excerpt(go->name) + "' has no component '" + FieldReader::Excerpt(component) +
                "'";
    return c;
}

// Null means that the target is null or was not cloned; Copy then keeps the source's reference, so
// a clone still points at objects outside its own tree.
Object* FindClone(const Object* target, const CloneMap& map) {
    if (target == nullptr) return nullptr;
    auto it = map.find(target);
    return it == map.end() ? nullptr : it->second;
}

std::string MissingComponent(const GameObject* go) {
    return "object '" + FieldReader::Excerpt(go->name) + "' has no component of the field's type";
}

const nlohmann::json& ResolveAsset(const nlohmann::json& j, FieldReader& r) {
    // Only an object whose single key is "asset" counts; with a second key it is read as an
    // ordinary value. The result refers to j or to the reader's asset, not a copy, and is not
    // resolved again at this level.
    if (!(j.is_object() && j.size() == 1 && j.contains("asset"))) return j;
    const auto& name = *j.find("asset");
    if (!name.is_string()) r.Fail("asset name must be a string");
    const nlohmann::json* asset = r.FindAsset(name.get<std::string>());
    if (asset == nullptr) r.Fail("unknown asset '" + FieldReader::Excerpt(name.get<std::string>()) + "'");
    return *asset;
}

}  // namespace detail

// These match the extern template declarations in the header, which stop other files from
// instantiating the same types. A type listed there without its line here would fail to link.
template void ReadField(const nlohmann::json&, bool&, FieldReader&);
template void ReadField(const nlohmann::json&, int&, FieldReader&);
template void ReadField(const nlohmann::json&, float&, FieldReader&);
template void ReadField(const nlohmann::json&, double&, FieldReader&);
template void ReadField(const nlohmann::json&, std::string&, FieldReader&);
template void ReadField(const nlohmann::json&, Vector2&, FieldReader&);
template void ReadField(const nlohmann::json&, Vector3&, FieldReader&);
template void ReadField(const nlohmann::json&, Quaternion&, FieldReader&);
template void ReadField(const nlohmann::json&, Color&, FieldReader&);
template void ReadField(const nlohmann::json&, AnimationCurve&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<int>&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<float>&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<std::string>&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<Vector3>&, FieldReader&);
template void ReadField(const nlohmann::json&, Ref<GameObject>&, FieldReader&);
template void ReadField(const nlohmann::json&, Ref<Transform>&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<Ref<GameObject>>&, FieldReader&);
template void ReadField(const nlohmann::json&, std::vector<Ref<Transform>>&, FieldReader&);

}  // namespace sortie::engine
