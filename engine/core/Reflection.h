#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"

namespace sortie::engine {

class Component;
class Object;
class FieldReader;
struct Routine;

// Lets maps keyed by std::string be searched with a string_view without building a string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Maps originals to their copies while a tree is cloned, so that references inside the tree follow the copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

// Message and named-call names are interned once; dispatch compares integers.
int MessageId(std::string_view name);
const std::string& MessageName(int id);

// A set of message ids, each on bit id modulo kBits: a clear bit means none of the ids on it is in the set. Wide
// enough that the ids a type, an object or a whole subtree handles leave most bits clear.
struct MessageMask {
    static constexpr unsigned kBits = 256;
    std::uint64_t words[kBits / 64] = {};

    bool Has(int id) const {
        if (id < 0) return false;
        const unsigned bit = static_cast<unsigned>(id) % kBits;
        return ((words[bit / 64] >> (bit % 64)) & 1u) != 0;
    }
    void Add(int id) {
        if (id < 0) return;
        const unsigned bit = static_cast<unsigned>(id) % kBits;
        words[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    MessageMask& operator|=(const MessageMask& other) {
        for (unsigned w = 0; w < kBits / 64; ++w)
            words[w] |= other.words[w];
        return *this;
    }
};

struct FieldInfo {
    std::string name;
    // owner is the Component* for component fields, the record itself for record fields.
    void read(void* owner, const nlohmann::json& value, FieldReader& reader) const {
        if (readMember != nullptr) readMember(*this, owner, value, reader);
    }
    void copy(void* dst, const void* src, const CloneMap& map) const {
        if (copyMember != nullptr) copyMember(*this, dst, src, map);
    }

    // Plain functions of the owner and field types, with the member pointer kept as bytes: cheaper to compile in
    // every registering file than a closure per field.
    void (*readMember)(const FieldInfo& f, void* owner, const nlohmann::json& value, FieldReader& reader) = nullptr;
    void (*copyMember)(const FieldInfo& f, void* dst, const void* src, const CloneMap& map) = nullptr;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
};

struct MethodInfo {
    std::string name;
    int id = -1;
    bool takesArgument = false;
    bool startsRoutine = false;
    // Calls the method if the argument fits its parameter; false when it does not (the handler is skipped).
    bool call(Component* c, const Value& arg) const { return thunk(*this, c, arg); }
    // A plain function of the registering type, with the member function kept as bytes: a named call or a message
    // costs one indirect call instead of a closure's two.
    bool (*thunk)(const MethodInfo& m, Component* c, const Value& arg) = nullptr;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
};

// Lifecycle hooks a type overrides, so the frame only visits components that have work in a phase and contacts
// reach only the components that handle them.
enum HookBits : unsigned {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
    kHookCollision = 8,  // any of OnCollisionEnter / Stay / Exit
    kHookTrigger = 16,   // any of OnTriggerEnter / Stay / Exit
};

// A small number per C++ type, the same in every library of the process, for the conversion memo below.
std::size_t ConversionKey(const std::type_info& type);
template <class T>
std::size_t ConversionKeyOf() {
    static const std::size_t key = ConversionKey(typeid(T));
    return key;
}

class TypeInfo {
public:
    std::string name;
    std::type_index type;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    unsigned hooks = 0;
    std::vector<FieldInfo> fields;    // declared by this type only; see FindField for inherited ones
    std::vector<MethodInfo> methods;  // declared by this type only

    explicit TypeInfo(std::type_index t);

    const FieldInfo* FindField(std::string_view fieldName) const;
    // All fields of the type and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    // Handlers of a message id, own before inherited; nullptr when the type has none. Most types handle few
    // messages, so a mask of the handled ids answers most misses without the map.
    const std::vector<const MethodInfo*>* FindMethods(int id) const {
        if (cacheGeneration_ != *registryGeneration_) RebuildMethods();
        if (!methodMask_.Has(id)) return nullptr;
        auto it = methodCache_.find(id);
        return it == methodCache_.end() ? nullptr : &it->second;
    }
    // The message ids the type or a base handles: a clear bit means no handler.
    const MessageMask& MethodMask() const {
        if (cacheGeneration_ != *registryGeneration_) RebuildMethods();
        return methodMask_;
    }
    bool IsA(const TypeInfo& other) const;

    // Whether a component of this exact type converts to the C++ type numbered key (ConversionKeyOf), learnt by
    // trying isA on one of them and then remembered: a component's type never changes, so a look-up by type tests
    // a byte instead of casting through the type graph.
    bool ConvertsTo(std::size_t key, bool (*isA)(const Component*), const Component* sample) const {
        if (key < convertsTo_.size() && convertsTo_[key] != 0) return convertsTo_[key] > 0;
        return LearnConversion(key, isA, sample);
    }

private:
    bool LearnConversion(std::size_t key, bool (*isA)(const Component*), const Component* sample) const;

    mutable std::vector<signed char> convertsTo_;  // per key: 0 not yet known, 1 converts, -1 does not
    void RebuildMethods() const;

    const unsigned* registryGeneration_;  // the registry's: methods registered later invalidate the cache
    mutable unsigned cacheGeneration_ = 0;
    mutable MessageMask methodMask_;
    mutable std::unordered_map<int, std::vector<const MethodInfo*>> methodCache_;
};

class RecordInfo {
public:
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

class Registry {
public:
    static Registry& Instance();

    const TypeInfo* Find(std::string_view name) const;
    const RecordInfo* FindRecord(std::string_view name) const;
    std::vector<const TypeInfo*> Types() const;

    TypeInfo& Of(std::type_index type);
    RecordInfo& RecordOf(std::type_index type);
    const RecordInfo* FindRecord(std::type_index type) const;
    void Name(TypeInfo& info, std::string name);
    void Name(RecordInfo& info, std::string name);
    unsigned generation() const { return generation_; }
    const unsigned* generationCounter() const { return &generation_; }
    void Touch() { ++generation_; }

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::unordered_map<std::string, RecordInfo*, StringHash, std::equal_to<>> recordsByName_;
    unsigned generation_ = 1;
};

}  // namespace sortie::engine
