#include "engine/net/NetValue.h"

#include <algorithm>

namespace sortie::engine {

std::string NetValue::Describe() const {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<X, bool>)
                return x ? "bool true" : "bool false";
            else if constexpr (std::is_same_v<X, int>)
                return "int " + std::to_string(x);
            else if constexpr (std::is_same_v<X, float>)
                return "float " + std::to_string(x);
            else if constexpr (std::is_same_v<X, double>)
                return "double " + std::to_string(x);
            else if constexpr (std::is_same_v<X, std::string>)
                return "string '" + x + "'";
            else if constexpr (std::is_same_v<X, Vector2>)
                return "Vector2";
            else if constexpr (std::is_same_v<X, Vector3>)
                return "Vector3";
            else if constexpr (std::is_same_v<X, Quaternion>)
                return "Quaternion";
            else if constexpr (std::is_same_v<X, NetPlayerRef>)
                return "player " + std::to_string(x.actor);
            else
                return "array[" + std::to_string(x.size()) + "]";
        },
        data_);
}

bool NetValue::operator==(const NetValue& other) const {
    if (data_.index() != other.data_.index()) return false;
    return std::visit(
        [&other](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            const X& y = *std::get_if<X>(&other.data_);
            if constexpr (std::is_same_v<X, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<X, Vector2>)
                return x.x == y.x && x.y == y.y;
            else if constexpr (std::is_same_v<X, Vector3>)
                return x.x == y.x && x.y == y.y && x.z == y.z;
            else if constexpr (std::is_same_v<X, Quaternion>)
                return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w;
            else
                return x == y;
        },
        data_);
}

void NetProperties::Set(std::string_view key, NetValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

void NetProperties::Merge(const NetProperties& other) {
    for (const auto& [key, value] : other.entries_) {
        if (value.isNull()) {
            Remove(key);  // a null value removes the key, as the service does
        } else {
            Set(key, value);
        }
    }
}

const NetValue* NetProperties::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

bool NetProperties::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::vector<std::string> NetProperties::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.push_back(entry.first);
    return out;
}

}  // namespace sortie::engine
