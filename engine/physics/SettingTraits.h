#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/physics/Setting.h"

namespace sortie::engine {

// A setting reads and clones as its value, written through the setting so that its owner hears of it.
template <class T, class Owner>
struct FieldTraits<Setting<T, Owner>> {
    static void Read(const nlohmann::json& j, Setting<T, Owner>& out, FieldReader& r) {
        T value = out;
        FieldTraits<T>::Read(j, value, r);
        out = value;
    }
    static void Copy(Setting<T, Owner>& dst, const Setting<T, Owner>& src, const CloneMap& map) {
        T value = dst;
        CopyField(value, src.get(), map);
        dst = value;
    }
};

}  // namespace sortie::engine
