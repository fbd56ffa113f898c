#include "engine/input/InputName.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace sortie::engine {

namespace {
// Names only ever join, so ids and the texts behind them stay valid for the process.
struct NameTable {
    std::mutex guard;
    std::deque<std::string> names;
    std::unordered_map<std::string_view, int> ids;  // views into names
};

NameTable& Table() {
    static NameTable table;
    return table;
}
}  // namespace

InputName::InputName(std::string_view name) {
    NameTable& t = Table();
    std::lock_guard lock(t.guard);
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<int>(t.names.size());
    t.ids.emplace(t.names.emplace_back(name), id_);
}

const std::string& InputName::str() const {
    NameTable& t = Table();
    std::lock_guard lock(t.guard);
    return t.names[static_cast<std::size_t>(id_)];
}

}  // namespace sortie::engine
