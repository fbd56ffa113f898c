#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace sortie::engine {

// A call stored in content: a message sent to an object when the event fires, with a fixed argument or, when
// none is given, the event's own value.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    Value argument;  // from "argument": a number, string or bool
};

// Listeners of a widget event: code listeners (AddListener) and content calls, in that order of adding.
template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    int AddListener(Listener f) {
        listeners_.push_back({++nextId_, std::move(f)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size() + calls.size()); }

    void Invoke(A... args) const {
        // Copied: a listener may add or remove listeners.
        const auto snapshot = listeners_;
        for (const Entry& e : snapshot)
            e.f(args...);
        for (const PersistentCall& c : calls) {
            GameObject* go = c.target.get();
            if (go == nullptr || c.method.empty()) continue;
            if (!c.argument.isNone()) {
                go->SendMessage(c.method, c.argument, SendMessageOptions::RequireReceiver);
            } else if constexpr (sizeof...(A) == 1) {
                go->SendMessage(c.method, Value(args...), SendMessageOptions::RequireReceiver);
            } else {
                go->SendMessage(c.method, Value(), SendMessageOptions::RequireReceiver);
            }
        }
    }

    std::vector<PersistentCall> calls;

private:
    struct Entry {
        int id;
        Listener f;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

namespace detail {
void ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, FieldReader& r);
}

// [{"target": {"ref": "path"}, "method": "Name", "argument": value}, ...]; code listeners are not copied with
// the object, content calls are (retargeted inside the copy).
template <class... A>
struct FieldTraits<UIEvent<A...>> {
    static void Read(const nlohmann::json& j, UIEvent<A...>& out, FieldReader& r) {
        detail::ReadPersistentCalls(j, out.calls, r);
    }
    static void Copy(UIEvent<A...>& dst, const UIEvent<A...>& src, const CloneMap& map) {
        dst.calls.resize(src.calls.size());
        for (std::size_t i = 0; i < src.calls.size(); ++i) {
            dst.calls[i].method = src.calls[i].method;
            dst.calls[i].argument = src.calls[i].argument;
            CopyField(dst.calls[i].target, src.calls[i].target, map);
        }
    }
};

}  // namespace sortie::engine
