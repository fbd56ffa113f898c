/*
 * Interns message names as integers and holds the process-wide tables of component and record
 * types. An entry is created by its C++ type first and can be found by name only once Name has run
 * on it. Each TypeInfo links to its base, and look-ups walk that chain from the type upwards.
 * Handlers found on the walk are kept in a cache, which is rebuilt on the next query after the
 * registry's generation has moved.
 */
#include "engine/core/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/TypeOf.h"

namespace sortie::engine {

namespace {
// An id is the index of its name in names. The deque matters: appending leaves references to its
// elements valid, so a string handed out by MessageName survives later interning.
struct MessageTable {
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
    std::deque<std::string> names;
};
// Built on first use, so static initializers in other files can intern names whatever order they
// run in.
MessageTable& Messages() {
    static MessageTable table;
    return table;
}
}  // namespace

int MessageId(std::string_view name) {
    MessageTable& t = Messages();
    // Heterogeneous lookup: no string is built for a name already known.
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& MessageName(int id) {
    static const std::string unknown = "?";
    MessageTable& t = Messages();
    if (id < 0 || id >= static_cast<int>(t.names.size())) return unknown;
    return t.names[id];
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the result with malloc, hence the free below, which also accepts
    // null.
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    std::free(raw);
    // The longer prefix goes first: "sortie::engine::Camera" becomes "Camera", where trying
    // "sortie::" first would leave "engine::Camera".
    for (std::string_view prefix : {"sortie::engine::", "sortie::"}) {
        if (name.rfind(prefix, 0) == 0) {
            name.erase(0, prefix.size());
            break;
        }
    }
    return name;
}

// The nearest declaration wins, so a field named again in a derived type hides the inherited one.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        chain.push_back(t);
    // The pointers lead into each type's fields vector, so they hold only until a field is added
    // there.
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

// The registry's counter starts at 1 and cacheGeneration_ at 0, so the first query builds the
// cache.
TypeInfo::TypeInfo(std::type_index t) : type(t), registryGeneration_(Registry::Instance().generationCounter()) {}

void TypeInfo::RebuildMethods() const {
    methodCache_.clear();
    methodMask_ = {};
    // Starting at this type puts its own handlers ahead of inherited ones under the same id.
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const MethodInfo& m : t->methods) {
            methodCache_[m.id].push_back(&m);
            methodMask_.Add(m.id);
        }
    cacheGeneration_ = *registryGeneration_;
}

bool TypeInfo::LearnConversion(std::size_t key, bool (*isA)(const Component*), const Component* sample) const {
    if (key >= convertsTo_.size()) convertsTo_.resize(key + 1, 0);
    const bool converts = isA(sample);
    convertsTo_[key] = converts ? 1 : -1;
    return converts;
}

std::size_t ConversionKey(const std::type_info& type) {
    // A template's static differs per library when its symbols are not exported; the type's name does not.
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::size_t> keys;
    std::lock_guard lock(guard);
    // The size is read before the insertion, so new types get 0, 1, 2 and so on, while a known
    // type keeps its key. Dense keys let convertsTo_ be a plain vector.
    return keys.emplace(std::type_index(type), keys.size()).first->second;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const RecordInfo* Registry::FindRecord(std::string_view name) const {
    auto it = recordsByName_.find(name);
    return it == recordsByName_.end() ? nullptr : it->second;
}

const RecordInfo* Registry::FindRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::Types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_)
        out.push_back(info);
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

TypeInfo& Registry::Of(std::type_index type) {
    // The map owns entries through pointers, so a rehash moves no TypeInfo and addresses kept as
    // base or in byName_ stay valid.
    auto& slot = types_[type];
    if (!slot) slot = std::make_unique<TypeInfo>(type);
    return *slot;
}

RecordInfo& Registry::RecordOf(std::type_index type) {
    auto& slot = records_[type];
    if (!slot) slot = std::make_unique<RecordInfo>();
    return *slot;
}

void Registry::Name(TypeInfo& info, std::string name) {
    info.name = std::move(name);
    // A name already in use now leads to the newer entry.
    byName_[info.name] = &info;
    ++generation_;
}

void Registry::Name(RecordInfo& info, std::string name) {
    info.name = std::move(name);
    recordsByName_[info.name] = &info;
    ++generation_;
}

}  // namespace sortie::engine
