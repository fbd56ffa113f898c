/*
 * Prints and compares single values, and keeps property tables as a vector of entries with a hash
 * index from key to position beside it. Lookups go through IndexOf, which trusts the index
 * whenever it isn't empty, so code that moves entries must rebuild it before the next lookup.
 * Writes also draw fresh stamps from one counter shared by all tables: a new value for a held key
 * renews the contents stamp alone, a change of keys renews both.
 */
#include "engine/net/NetValue.h"

#include <algorithm>
#include <atomic>

namespace sortie::engine {

std::string NetValue::Describe() const {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            // The last branch takes whatever is left, which is the array, so a type added to Data
            // needs its own branch before it.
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
    // Types must match first: int 1 and float 1 are unequal. This also guarantees that get_if
    // below finds a value to dereference.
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

std::uint64_t NetProperties::NextKeysStamp() {
    // Relaxed order is enough, since a stamp only has to be unique; it doesn't publish other data
    // between threads.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::ptrdiff_t NetProperties::IndexOf(std::string_view key) const {
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void NetProperties::Reindex() {
    index_.clear();
    // An empty index sends IndexOf back to scanning, so a table that shrinks from 16 entries to 15
    // drops its index here.
    if (entries_.size() < kIndexFrom) return;
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].first, i);
}

// A null value is stored like any other, and Has then reports the key; only Merge treats null as a
// removal.
void NetProperties::Set(std::string_view key, NetValue value) {
    if (std::ptrdiff_t i = IndexOf(key); i >= 0) {
        entries_[static_cast<std::size_t>(i)].second = std::move(value);
        contentsStamp_ = NextKeysStamp();
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
    KeysChanged();
    // The 16th key finds no index and builds one over the whole table; the 17th just adds its own
    // position.
    if (!index_.empty()) {
        index_.emplace(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() >= kIndexFrom) {
        Reindex();
    }
}

void NetProperties::Merge(const NetProperties& other) {
    // Removals are collected and done in one pass, so a merge of many nulls stays linear.
    std::vector<std::size_t> removed;
    // Positions noted for removal stay right during this loop, because Set only replaces in place
    // or appends.
    for (const auto& [key, value] : other.entries_) {
        if (!value.isNull()) {
            Set(key, value);
        } else if (std::ptrdiff_t i = IndexOf(key); i >= 0) {
            removed.push_back(static_cast<std::size_t>(i));
        }
    }
    // Set has already kept stamps and index up to date, and a null for an absent key changes
    // nothing.
    if (removed.empty()) return;
    std::vector<bool> gone(entries_.size(), false);
    for (std::size_t i : removed)
        gone[i] = true;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!gone[i]) entries_[out++] = std::move(entries_[i]);
    entries_.resize(out);
    KeysChanged();
    Reindex();
}

// The pointer leads into the entry vector, so adding or removing a key can invalidate it.
const NetValue* NetProperties::Find(std::string_view key) const {
    std::ptrdiff_t i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

bool NetProperties::Remove(std::string_view key) {
    std::ptrdiff_t i = IndexOf(key);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    KeysChanged();
    // Erasing moves every later entry down one, which leaves their indexed positions wrong until
    // this rebuild.
    Reindex();
    return true;
}

// The keys are copies, so a caller can change the table while walking them.
std::vector<std::string> NetProperties::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.push_back(entry.first);
    return out;
}

}  // namespace sortie::engine
