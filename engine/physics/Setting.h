#pragma once

#include <cstdint>

namespace sortie::engine {

// A component field the simulation builds from. It reads as its value; a write of a new value tells its owner
// (Owner::SettingEdited), so the simulation looks again only at what was written instead of comparing every
// component at each sync. The owner is found from where the field sits in it, so a setting lives only in its owner:
// it cannot be copied out (`auto m = body->mass` would keep a setting whose owner is not there; take the value), and
// assigning one setting's value to another tells the other's owner.
template <class T, class Owner>
class Setting {
public:
    Setting(Owner* owner, const T& value)
        : value_(value),
          back_(
              static_cast<std::uint16_t>(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner))) {}
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting& other) { return *this = other.value_; }
    // The value is stored even when it compares equal (a zero of the other sign), as a plain field would take it.
    Setting& operator=(const T& value) {
        const bool changed = !(value == value_);
        value_ = value;
        if (changed) owner()->SettingEdited();
        return *this;
    }

    template <class U>
    Setting& operator+=(const U& u) {
        return *this = value_ + u;
    }
    template <class U>
    Setting& operator-=(const U& u) {
        return *this = value_ - u;
    }
    template <class U>
    Setting& operator*=(const U& u) {
        return *this = value_ * u;
    }
    template <class U>
    Setting& operator/=(const U& u) {
        return *this = value_ / u;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Owner* owner() { return reinterpret_cast<Owner*>(reinterpret_cast<char*>(this) - back_); }

    T value_;
    std::uint16_t back_;  // bytes from the owner to this field
};

}  // namespace sortie::engine
