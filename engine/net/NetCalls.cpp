/*
 * Keeps one process-wide table from component type and call name to handlers. Add fills it, Find
 * walks a type and then its bases to collect the handlers of an incoming call, and NetArg turns a
 * player reference into the NetPlayer known here.
 */
#include "engine/net/NetCalls.h"

#include <map>
#include <set>

#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"

namespace sortie::engine {

namespace {
struct Table {
    std::map<std::type_index, std::map<std::string, std::vector<NetCalls::Handler>, std::less<>>> byType;
};
// Built on first use, because SORTIE_NET_CALLS fills it from static initialisers whose order
// across source files is not fixed.
Table& Calls() {
    static Table table;
    return table;
}
}  // namespace

void NetCalls::Add(std::type_index type, std::string name, Handler handler) {
    Calls().byType[type][std::move(name)].push_back(std::move(handler));
}

// The pointers lead into the table's vectors, so a later Add for the same type and name can
// invalidate them.
std::vector<const NetCalls::Handler*> NetCalls::Find(const TypeInfo& type, std::string_view name) {
    std::vector<const Handler*> out;
    for (const TypeInfo* t = &type; t != nullptr; t = t->base) {
        auto it = Calls().byType.find(t->type);
        if (it == Calls().byType.end()) continue;
        auto calls = it->second.find(name);
        if (calls == it->second.end()) continue;
        for (const Handler& h : calls->second)
            out.push_back(&h);
    }
    return out;
}

bool NetCalls::HasAny(const TypeInfo& type) {
    for (const TypeInfo* t = &type; t != nullptr; t = t->base)
        if (Calls().byType.count(t->type)) return true;
    return false;
}

std::vector<std::string> NetCalls::Names() {
    std::set<std::string, std::less<>> names;
    for (const auto& [type, calls] : Calls().byType)
        for (const auto& [name, handlers] : calls)
            names.insert(name);
    return {names.begin(), names.end()};
}

namespace detail {
std::optional<NetPlayer*> NetArg<NetPlayer*>::From(const NetValue& v, const NetMessageInfo& info) {
    const NetPlayerRef* ref = v.Get<NetPlayerRef>();
    // No value means the argument is not a player and the handler does not fit; a null player
    // still fits.
    if (!ref) return std::nullopt;
    if (!info.view || !info.view->client()) return static_cast<NetPlayer*>(nullptr);
    return info.view->client()->FindPlayer(ref->actor);  // nullptr when that player has left
}
}  // namespace detail

}  // namespace sortie::engine
