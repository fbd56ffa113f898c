/*
 * Turns a registration block into a static initializer that fills the Registry when the including
 * file's statics are initialized. The macro passes the block's body to Register, which names the
 * type, runs the body on a builder and then touches the registry. The builder stores each member
 * pointer as raw bytes beside a template function instantiated for the same types. That function
 * later restores the pointer and reads, copies or calls the member.
 */
#pragma once

// Included by the .cpp files that register a component or record type, at their end:
//
//   SORTIE_REGISTER(LandingGear) {
//       c.Field("gearSpeed", &LandingGear::gearSpeed);
//       c.Method("LandingGearUp", &LandingGear::LandingGearUp);
//   }
//
// Fields are the content fields (name -> member); methods serve both messages and named calls.

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeOf.h"

namespace sortie::engine {

namespace detail {

// Owner's member M, found from the owner pointer a field is handed (a Component* when AsComponent).
template <class Owner, class M, bool AsComponent>
M& MemberOf(const FieldInfo& f, void* owner) {
    // The bytes carry no type, so Owner and M must be the ones MakeField stored; it ensures this
    // by choosing the reader and copier with its own template arguments.
    M Owner::*member;
    std::memcpy(&member, f.member, sizeof member);
    if constexpr (AsComponent) {
        // The void* was made from a Component*, so it must go back through that type. Casting
        // straight to Owner would skip the address adjustment needed when Component is not at the
        // start of Owner.
        return static_cast<Owner*>(static_cast<Component*>(owner))->*member;
    } else {
        return static_cast<Owner*>(owner)->*member;
    }
}

template <class Owner, class M, bool AsComponent>
void ReadMember(const FieldInfo& f, void* owner, const nlohmann::json& j, FieldReader& r) {
    ReadField(j, MemberOf<Owner, M, AsComponent>(f, owner), r);
}

template <class Owner, class M, bool AsComponent>
void CopyMember(const FieldInfo& f, void* dst, const void* src, const CloneMap& map) {
    // The const_cast only lets the source pass through the same MemberOf as the destination.
    CopyField(MemberOf<Owner, M, AsComponent>(f, dst), MemberOf<Owner, M, AsComponent>(f, const_cast<void*>(src)), map);
}

template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member, bool ownerIsComponent) {
    static_assert(sizeof member <= sizeof FieldInfo::member && std::is_trivially_copyable_v<M Owner::*>);
    FieldInfo f;
    f.name = std::move(name);
    std::memcpy(f.member, &member, sizeof member);
    if (ownerIsComponent) {
        // Owner may be a base of the registered type that does not itself derive from Component.
        // The downcast would not compile for it, so both functions stay null, and FieldInfo::read
        // and copy then do nothing.
        if constexpr (std::is_base_of_v<Component, Owner>) {
            f.readMember = &ReadMember<Owner, M, true>;
            f.copyMember = &CopyMember<Owner, M, true>;
        }
    } else {
        f.readMember = &ReadMember<Owner, M, false>;
        f.copyMember = &CopyMember<Owner, M, false>;
    }
    return f;
}

template <class T>
constexpr bool IsBuiltinArg =
    std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> || std::is_pointer_v<T>;

// Calls fn on obj with the message argument if it fits the parameter type.
template <class Obj, class Fn, class A>
bool CallWith(Obj* obj, Fn fn, const Value& arg, const std::string& name) {
    using D = std::remove_cvref_t<A>;
    // A returned Routine has not run yet, as it suspends at its start, and its destructor destroys
    // the frame. Dropping the result would therefore cancel it, so it is handed to StartCoroutine
    // under the method's name.
    auto invoke = [&](auto&& a) {
        using R = decltype((obj->*fn)(std::forward<decltype(a)>(a)));
        if constexpr (std::is_same_v<R, Routine>) {
            obj->StartCoroutine((obj->*fn)(std::forward<decltype(a)>(a)), name);
        } else {
            (obj->*fn)(std::forward<decltype(a)>(a));
        }
    };
    if constexpr (std::is_same_v<D, Value>) {
        invoke(arg);
        // True means the method was called, whatever it returned; false means the argument did not
        // fit and nothing ran.
        return true;
    } else if constexpr (std::is_same_v<D, bool>) {
        // bool is arithmetic too, so it has to be tested before the built-in case, which would ask
        // for an int instead.
        const bool* p = arg.Get<bool>();
        if (!p) return false;
        invoke(*p);
        return true;
    } else if constexpr (IsBuiltinArg<D>) {
        using Q = std::conditional_t<std::is_integral_v<D>, int, std::conditional_t<std::is_floating_point_v<D>, D, D>>;
        // Integral parameters are all fetched as int and then cast to the parameter's type, so a
        // fetched 300 reaches a std::uint8_t parameter as 44. Other built-in types are fetched as
        // themselves.
        auto v = arg.As<Q>();
        if (!v) return false;
        invoke(static_cast<D>(*v));
        return true;
    } else {
        const D* p = arg.Get<D>();
        if (!p) return false;
        invoke(*p);
        return true;
    }
}

}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& info) : info_(info) {}

    // Fields and methods of B are found on T too.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
        // One base is kept, so a second call replaces the first.
        info_.base = &TypeOf<B>();
        return *this;
    }

    template <class Owner, class M>
    ClassBuilder& Field(std::string name, M Owner::*member) {
        // For an inherited member, &T::member has the declaring class as its Owner, so Owner can
        // be a base of T.
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields.push_back(detail::MakeField<Owner, M>(std::move(name), member, true));
        return *this;
    }

    template <class Owner, class R, class... A>
    ClassBuilder& Method(std::string name, R (Owner::*fn)(A...)) {
        // The null tuple pointer is never read; its type only carries the parameter list, so that
        // AddMethod can deduce A.
        AddMethod<Owner>(std::move(name), fn, static_cast<std::tuple<A...>*>(nullptr));
        return *this;
    }
    // A pointer to a const method is a different type and would not match the overload above.
    template <class Owner, class R, class... A>
    ClassBuilder& Method(std::string name, R (Owner::*fn)(A...) const) {
        AddMethod<Owner>(std::move(name), fn, static_cast<std::tuple<A...>*>(nullptr));
        return *this;
    }

    static bool Register(const char* name, void (*body)(ClassBuilder&)) {
        TypeInfo& info = TypeOf<T>();
        Registry::Instance().Name(info, name);
        ClassBuilder builder(info);
        body(builder);
        // Name has already moved the generation, but a handler cache built while the body runs
        // would miss methods added after it. Moving the generation again makes such a cache stale.
        Registry::Instance().Touch();
        return true;
    }

private:
    template <class Owner, class Fn, class... A>
    static bool CallMethod(const MethodInfo& m, Component* c, const Value& arg) {
        Fn fn = nullptr;
        std::memcpy(&fn, m.member, sizeof fn);
        auto* obj = static_cast<Owner*>(c);
        // A method without a parameter ignores the argument, so it accepts a message sent with any
        // value.
        if constexpr (sizeof...(A) == 0) {
            using R = decltype((obj->*fn)());
            if constexpr (std::is_same_v<R, Routine>) {
                obj->StartCoroutine((obj->*fn)(), m.name);
            } else {
                (obj->*fn)();
            }
            return true;
        } else {
            return detail::CallWith<Owner, Fn, A...>(obj, fn, arg, m.name);
        }
    }

    template <class Owner, class Fn, class... A>
    void AddMethod(std::string name, Fn fn, std::tuple<A...>*) {
        static_assert(sizeof...(A) <= 1, "messages and named calls take at most one argument");
        static_assert(std::is_base_of_v<Owner, T>);
        MethodInfo m;
        m.name = name;
        // Types that register the same name share one id, so a message reaches the handlers of
        // each by comparing integers.
        m.id = MessageId(name);
        m.takesArgument = sizeof...(A) == 1;
        using R = decltype((std::declval<Owner*>()->*fn)(std::declval<A>()...));
        m.startsRoutine = std::is_same_v<R, Routine>;
        static_assert(sizeof fn <= sizeof m.member && std::is_trivially_copyable_v<Fn>);
        std::memcpy(m.member, &fn, sizeof fn);
        // The thunk is instantiated with the exact Fn whose bytes were just stored, which is what
        // makes copying them back valid.
        m.thunk = &CallMethod<Owner, Fn, A...>;
        info_.methods.push_back(std::move(m));
    }

    TypeInfo& info_;
};

template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class M>
    RecordBuilder& Field(std::string name, M T::*member) {
        // A record's owner pointer is the record itself, so the false selects the direct cast
        // without the step through Component.
        info_.fields.push_back(detail::MakeField<T, M>(std::move(name), member, false));
        return *this;
    }

    static bool Register(const char* name, void (*body)(RecordBuilder&)) {
        RecordInfo& info = Registry::Instance().RecordOf(std::type_index(typeid(T)));
        Registry::Instance().Name(info, name);
        RecordBuilder builder(info);
        body(builder);
        Registry::Instance().Touch();
        return true;
    }

private:
    RecordInfo& info_;
};

}  // namespace sortie::engine

#define SORTIE_CONCAT_INNER(a, b) a##b
#define SORTIE_CONCAT(a, b) SORTIE_CONCAT_INNER(a, b)

// The function is declared first so that the static's initializer can take its address. The macro
// ends in the function's header, so the braces written after it become the body. Names are built
// from the line, so two registrations in a file must stand on different lines.
#define SORTIE_REGISTER_AS(Type, Name)                                                                   \
    static void SORTIE_CONCAT(sortie_reflect_, __LINE__)(::sortie::engine::ClassBuilder<Type> & c);      \
    [[maybe_unused]] static const bool SORTIE_CONCAT(sortie_reflected_, __LINE__) =                      \
        ::sortie::engine::ClassBuilder<Type>::Register(Name, &SORTIE_CONCAT(sortie_reflect_, __LINE__)); \
    static void SORTIE_CONCAT(sortie_reflect_, __LINE__)([[maybe_unused]] ::sortie::engine::ClassBuilder<Type> & c)

#define SORTIE_REGISTER(Type) SORTIE_REGISTER_AS(Type, #Type)

#define SORTIE_RECORD_AS(Type, Name)                                                                     \
    static void SORTIE_CONCAT(sortie_record_, __LINE__)(::sortie::engine::RecordBuilder<Type> & c);      \
    [[maybe_unused]] static const bool SORTIE_CONCAT(sortie_recorded_, __LINE__) =                       \
        ::sortie::engine::RecordBuilder<Type>::Register(Name, &SORTIE_CONCAT(sortie_record_, __LINE__)); \
    static void SORTIE_CONCAT(sortie_record_, __LINE__)([[maybe_unused]] ::sortie::engine::RecordBuilder<Type> & c)

// The name is the type as spelled in the macro, including any qualification.
#define SORTIE_RECORD(Type) SORTIE_RECORD_AS(Type, #Type)
