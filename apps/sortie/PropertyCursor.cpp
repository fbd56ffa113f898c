#include "apps/sortie/PropertyCursor.h"

namespace sortie::app {

const engine::NetValue* PropertyCursor::Find(const engine::NetProperties& table) {
    const auto& entries = table.entries();
    // The same key stamp is the same table with its keys where they were at the last read.
    const std::uint64_t stamp = table.keysStamp();
    if (stamp == readAt_) return present_ ? &entries[at_].second : nullptr;
    readAt_ = stamp;
    if (at_ < entries.size() && entries[at_].first == key_) {
        present_ = true;
        return &entries[at_].second;
    }
    const engine::NetValue* found = table.Find(key_);
    present_ = found != nullptr;
    if (found == nullptr) return nullptr;
    // Moved (a key before it was removed) or not seen yet: remember where it is now.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (&entries[i].second == found) {
            at_ = i;
            break;
        }
    return found;
}

}  // namespace sortie::app
