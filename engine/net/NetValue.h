#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// A player named in a call argument or a property, by actor number.
struct NetPlayerRef {
    int actor = 0;
    bool operator==(const NetPlayerRef&) const = default;
};

// A value that travels through the room service: properties, call arguments, creation data, stream records.
class NetValue {
public:
    using Array = std::vector<NetValue>;
    using Data = std::variant<std::monostate, bool, int, float, double, std::string, Vector2, Vector3, Quaternion,
                              NetPlayerRef, Array>;

    NetValue() = default;
    NetValue(bool v) : data_(v) {}
    NetValue(int v) : data_(v) {}
    NetValue(float v) : data_(v) {}
    NetValue(double v) : data_(v) {}
    NetValue(const char* v) : data_(std::string(v)) {}
    NetValue(std::string v) : data_(std::move(v)) {}
    NetValue(std::string_view v) : data_(std::string(v)) {}
    NetValue(const Vector2& v) : data_(v) {}
    NetValue(const Vector3& v) : data_(v) {}
    NetValue(const Quaternion& v) : data_(v) {}
    NetValue(NetPlayerRef v) : data_(v) {}
    NetValue(Array v) : data_(std::move(v)) {}
    template <class T>
    NetValue(const std::vector<T>& items) : data_(Array(items.begin(), items.end())) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    const Data& data() const { return data_; }

    // Exact type; nullptr otherwise.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&data_);
    }
    // As a parameter of type T: exact, or a widening number (int to float or double, float to double); arrays
    // convert element by element. nullopt when the value does not fit.
    template <class T>
    std::optional<T> As() const;

    // "int 3", "string 'abc'", "array[2]" for log lines.
    std::string Describe() const;
    bool operator==(const NetValue& other) const;

private:
    Data data_;
};

template <class T>
struct NetIsVector : std::false_type {};
template <class T>
struct NetIsVector<std::vector<T>> : std::true_type {};

template <class T>
std::optional<T> NetValue::As() const {
    if constexpr (std::is_same_v<T, NetValue>) {
        return *this;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto p = Get<float>()) return *p;
        if (auto p = Get<int>()) return static_cast<float>(*p);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto p = Get<double>()) return *p;
        if (auto p = Get<float>()) return static_cast<double>(*p);
        if (auto p = Get<int>()) return static_cast<double>(*p);
        return std::nullopt;
    } else if constexpr (NetIsVector<T>::value && !std::is_same_v<T, Array>) {
        auto arr = Get<Array>();
        if (!arr) return std::nullopt;
        T out;
        out.reserve(arr->size());
        for (const NetValue& item : *arr) {
            auto v = item.As<typename T::value_type>();
            if (!v) return std::nullopt;
            out.push_back(std::move(*v));
        }
        return out;
    } else {
        if (auto p = Get<T>()) return *p;
        return std::nullopt;
    }
}

// Custom properties in the order their keys were first set; setting a key again keeps its place. Lookups are
// by hash once a table is more than a few keys long, so building or merging a table costs time linear in its size.
class NetProperties {
public:
    using Entry = std::pair<std::string, NetValue>;

    NetProperties() = default;
    NetProperties(std::initializer_list<Entry> entries) {
        for (const auto& [k, v] : entries)
            Set(k, v);
    }
    // A copy, a move and an assignment give both tables involved a fresh key stamp.
    NetProperties(const NetProperties& other) : entries_(other.entries_), index_(other.index_) {}
    NetProperties(NetProperties&& other) noexcept
        : entries_(std::move(other.entries_)), index_(std::move(other.index_)) {
        other.KeysChanged();
    }
    NetProperties& operator=(const NetProperties& other) {
        if (this == &other) return *this;
        entries_ = other.entries_;
        index_ = other.index_;
        KeysChanged();
        return *this;
    }
    NetProperties& operator=(NetProperties&& other) noexcept {
        if (this == &other) return *this;
        entries_ = std::move(other.entries_);
        index_ = std::move(other.index_);
        KeysChanged();
        other.KeysChanged();
        return *this;
    }
    ~NetProperties() = default;

    void Set(std::string_view key, NetValue value);
    // Sets every key of other, in its order; a null value removes its key.
    void Merge(const NetProperties& other);
    const NetValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        const NetValue* v = Find(key);
        return v ? v->As<T>() : std::nullopt;
    }
    bool Remove(std::string_view key);
    std::vector<std::string> keys() const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool operator==(const NetProperties& other) const { return entries_ == other.entries_; }
    // Which keys the table holds, where: a number no other table and no other key set of this one ever had, so
    // that a reader who found a key missing can tell, by this alone, that it is still missing. Setting the value of
    // a key the table holds keeps it.
    std::uint64_t keysStamp() const { return keysStamp_; }
    // Which keys and values the table holds, from the same counter: every write draws a new one (a value set again
    // as it was included), reads never do. A reader who took it can tell, by this alone, that the table reads as it
    // did then.
    std::uint64_t contentsStamp() const { return contentsStamp_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    static constexpr std::size_t kIndexFrom = 16;  // shorter tables are scanned

    std::ptrdiff_t IndexOf(std::string_view key) const;
    void Reindex();
    static std::uint64_t NextKeysStamp();
    void KeysChanged() {
        keysStamp_ = NextKeysStamp();
        contentsStamp_ = NextKeysStamp();
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;  // empty below kIndexFrom
    std::uint64_t keysStamp_ = NextKeysStamp();
    std::uint64_t contentsStamp_ = NextKeysStamp();
};

}  // namespace sortie::engine
