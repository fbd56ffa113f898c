#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeOf.h"
#include "engine/net/NetValue.h"

namespace sortie::engine {

class NetClient;
class NetPlayer;
class NetworkView;

// What a remote-call handler or a stream reader may learn about the packet: who sent it and when (server time).
struct NetMessageInfo {
    NetPlayer* sender = nullptr;  // nullptr when the sender has left
    double timestamp = 0.0;       // s, server time of the packet
    NetworkView* view = nullptr;
};

// Remote-call handlers by component type and call name. A handler takes typed parameters in the order of the
// call's arguments, optionally followed by `const NetMessageInfo&`; a call whose arguments do not fit is skipped.
class NetCalls {
public:
    using Handler = std::function<bool(Component*, const NetValue::Array&, const NetMessageInfo&)>;

    static void Add(std::type_index type, std::string name, Handler handler);
    // Handlers of the type and of its registered bases; nullptr-free list, own first.
    static std::vector<const Handler*> Find(const TypeInfo& type, std::string_view name);
    static bool HasAny(const TypeInfo& type);
    // Every call name some type has a handler for, sorted: what a process can be sent.
    static std::vector<std::string> Names();
};

namespace detail {

template <class P>
struct NetArg {
    using D = std::remove_cvref_t<P>;
    static std::optional<D> From(const NetValue& v, const NetMessageInfo&) { return v.As<D>(); }
};
template <>
struct NetArg<NetPlayer*> {
    static std::optional<NetPlayer*> From(const NetValue& v, const NetMessageInfo& info);
};

template <class T>
constexpr bool IsInfo = std::is_same_v<std::remove_cvref_t<T>, NetMessageInfo>;

}  // namespace detail

template <class T>
class NetCallBuilder {
public:
    template <class Owner, class R, class... A>
    NetCallBuilder& Call(std::string name, R (Owner::*fn)(A...)) {
        static_assert(std::is_base_of_v<Owner, T>);
        using Params = std::tuple<A...>;
        constexpr std::size_t n = sizeof...(A);
        // Nested so that a handler without parameters never names the last parameter's type.
        if constexpr (n > 0) {
            if constexpr (detail::IsInfo<std::tuple_element_t<n - 1, Params>>) {
                Add<Owner>(std::move(name), fn, std::make_index_sequence<n - 1>{}, true);
            } else {
                Add<Owner>(std::move(name), fn, std::make_index_sequence<n>{}, false);
            }
        } else {
            Add<Owner>(std::move(name), fn, std::make_index_sequence<0>{}, false);
        }
        return *this;
    }

    static bool Register(void (*body)(NetCallBuilder&)) {
        NetCallBuilder b;
        body(b);
        return true;
    }

private:
    template <class Owner, class Fn, std::size_t... I>
    void Add(std::string name, Fn fn, std::index_sequence<I...>, bool withInfo) {
        NetCalls::Add(std::type_index(typeid(T)), std::move(name),
                      [fn, withInfo](Component* c, const NetValue::Array& args, const NetMessageInfo& info) -> bool {
                          if (args.size() != sizeof...(I)) return false;
                          auto* obj = static_cast<Owner*>(static_cast<T*>(c));
                          return Invoke<Owner>(obj, fn, args, info, withInfo, std::index_sequence<I...>{});
                      });
    }

    template <class Owner, class R, class... A, std::size_t... I>
    static bool Invoke(Owner* obj, R (Owner::*fn)(A...), const NetValue::Array& args, const NetMessageInfo& info,
                       bool withInfo, std::index_sequence<I...>) {
        using Params = std::tuple<A...>;
        auto converted = std::make_tuple(
            detail::NetArg<std::remove_cvref_t<std::tuple_element_t<I, Params>>>::From(args[I], info)...);
        if (!(std::get<I>(converted).has_value() && ...)) return false;
        if constexpr (sizeof...(I) < sizeof...(A)) {
            (void)withInfo;
            (obj->*fn)(std::move(*std::get<I>(converted))..., info);
        } else {
            (void)withInfo;
            (void)info;
            (obj->*fn)(std::move(*std::get<I>(converted))...);
        }
        return true;
    }
};

}  // namespace sortie::engine

// At the end of a component's .cpp, next to SORTIE_REGISTER:
//   SORTIE_NET_CALLS(PlayerRelay) { c.Call("RPC_SelectWeapon", &PlayerRelay::RPC_SelectWeapon); }
#define SORTIE_NET_CALLS(Type)                                                                             \
    static void SORTIE_NET_CONCAT(sortie_netcalls_, __LINE__)(::sortie::engine::NetCallBuilder<Type> & c); \
    [[maybe_unused]] static const bool SORTIE_NET_CONCAT(sortie_netcalls_done_, __LINE__) =                \
        ::sortie::engine::NetCallBuilder<Type>::Register(&SORTIE_NET_CONCAT(sortie_netcalls_, __LINE__));  \
    static void SORTIE_NET_CONCAT(sortie_netcalls_,                                                        \
                                  __LINE__)([[maybe_unused]] ::sortie::engine::NetCallBuilder<Type> & c)
#define SORTIE_NET_CONCAT_INNER(a, b) a##b
#define SORTIE_NET_CONCAT(a, b) SORTIE_NET_CONCAT_INNER(a, b)
