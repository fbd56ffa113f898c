#include "apps/sortie/PropertyCursor.h"

namespace sortie::app {

const engine::NetValue* PropertyCursor::Find(const engine::NetProperties& table) {
    const auto& entries = table.entries();
    if (at_ < entries.size() && entries[at_].first == key_) return &entries[at_].second;
    if (table.keysStamp() == missingAt_) return nullptr;
    const engine::NetValue* found = table.Find(key_);
    if (found == nullptr) {
        missingAt_ = table.keysStamp();
        return nullptr;
    }
    // Moved (a key before it was removed) or not seen yet: remember where it is now.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (&entries[i].second == found) {
            at_ = i;
            break;
        }
    return found;
}

}  // namespace sortie::app
