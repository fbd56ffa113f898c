#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetValue.h"
#include "engine/net/Protocol.h"

namespace sortie::engine {

class NetClient;
class NetPlayer;

// The values one observed component writes on the owner and reads on the other clients, in the same order.
class NetStream {
public:
    explicit NetStream(bool writing, NetValue::Array values = {}) : writing_(writing), values_(std::move(values)) {}

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    // Built in place: any type a NetValue takes.
    template <class T>
    void SendNext(T&& value) {
        values_.emplace_back(std::forward<T>(value));
    }
    // The next value; null once the record is used up.
    const NetValue& ReceiveNext() { return next_ < values_.size() ? values_[next_++] : Null(); }
    // Writes value, or reads into it; false (value unchanged) when reading finds no value of that type.
    template <class T>
    bool Serialize(T& value) {
        if (writing_) {
            values_.emplace_back(value);
            return true;
        }
        if (next_ >= values_.size()) return false;
        std::optional<T> v = values_[next_++].template As<T>();
        if (!v) return false;
        value = std::move(*v);
        return true;
    }
    std::size_t count() const { return values_.size(); }
    NetValue::Array& values() { return values_; }

private:
    static const NetValue& Null() {
        static const NetValue null;
        return null;
    }
    bool writing_;
    NetValue::Array values_;
    std::size_t next_ = 0;
};

// A call argument as it travels: players go by actor number, everything else as its NetValue.
inline NetValue ToNetValue(const NetPlayer* player) {
    return NetPlayerRef{player ? player->actorNumber() : 0};
}
inline NetValue ToNetValue(NetPlayer* player) {
    return ToNetValue(static_cast<const NetPlayer*>(player));
}
template <class T>
NetValue ToNetValue(T&& value) {
    return NetValue(std::forward<T>(value));
}

// A component whose state a view streams.
class NetObservable {
public:
    virtual ~NetObservable() = default;
    virtual void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) = 0;
};

// The network identity of an object: its view id, owner, creation data, interest group and observed components.
// Views of a network-created object get their ids from the client that creates it; a view placed in a scene
// carries a fixed viewID from content and belongs to the room.
class NetworkView : public Component {
public:
    int viewID = 0;                        // fixed id of a scene view; network-created views get theirs at creation
    int group = 0;                         // interest group of streams and calls; may change at every serialisation
    bool synchronize = true;               // stream the observed components
    std::vector<Ref<Component>> observed;  // empty: every NetObservable component on this object, in order

    void Awake() override;
    void OnDestroy() override;

    int ownerActor() const { return owner_; }  // 0: the room
    int creatorActor() const { return creator_; }
    bool isRoomObject() const { return owner_ == 0; }
    bool isMine() const;
    NetPlayer* owner() const;
    const std::string& prefabName() const { return prefab_; }
    const NetValue::Array& instantiationData() const { return data_; }
    NetClient* client() const { return client_; }

    // A remote call by name on this view's object; arguments convert to NetValue.
    template <class... A>
    void RPC(std::string_view method, protocol::Target target, A&&... args) {
        Call(method, target, 0, NetValue::Array{ToNetValue(std::forward<A>(args))...});
    }
    template <class... A>
    void RPC(std::string_view method, const NetPlayer* player, A&&... args);
    void Call(std::string_view method, protocol::Target target, int targetActor, NetValue::Array args);

    // The components whose records this view streams, in order.
    std::vector<Component*> ObservedComponents() const;
    // The same into out, which it clears first.
    void ObservedComponents(std::vector<Component*>& out) const;

private:
    friend class NetClient;
    NetClient* client_ = nullptr;
    int owner_ = 0;
    int creator_ = 0;
    std::string prefab_;
    NetValue::Array data_;
};

template <class... A>
void NetworkView::RPC(std::string_view method, const NetPlayer* player, A&&... args) {
    Call(method, protocol::Target::Player, player ? player->actorNumber() : -1,
         NetValue::Array{ToNetValue(std::forward<A>(args))...});
}

}  // namespace sortie::engine
