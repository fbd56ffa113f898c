#include "engine/net/NetworkView.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Register.h"
#include "engine/net/NetClient.h"

namespace sortie::engine {

void NetworkView::Awake() {
    // A view placed in a scene joins its world's client by its fixed id; network-created views are registered
    // by the client before they wake.
    if (client_ == nullptr && viewID > 0) {
        if (NetClient* c = world().GetSystem<NetClient>()) c->RegisterView(this);
    }
}

void NetworkView::OnDestroy() {
    if (client_) client_->ForgetView(this);
}

bool NetworkView::isMine() const {
    if (client_ == nullptr || !client_->inRoom()) return true;  // nothing else controls it
    return client_->Controls(*this);
}

NetPlayer* NetworkView::owner() const {
    if (client_ == nullptr || owner_ == 0) return nullptr;
    return client_->FindPlayer(owner_);
}

void NetworkView::Call(std::string_view method, protocol::Target target, int targetActor, NetValue::Array args) {
    if (client_ == nullptr) {
        Debug::LogError("network call '" + std::string(method) + "' on '" + gameObject()->name +
                        "': the view has no network client");
        return;
    }
    client_->Call(*this, method, target, targetActor, std::move(args));
}

std::vector<Component*> NetworkView::ObservedComponents() const {
    std::vector<Component*> out;
    ObservedComponents(out);
    return out;
}

void NetworkView::ObservedComponents(std::vector<Component*>& out) const {
    out.clear();
    if (!observed.empty()) {
        for (const Ref<Component>& ref : observed)
            out.push_back(ref.get());  // null slots keep their place
        return;
    }
    // Whether a component's type streams is learnt once per type: the client asks for every view it serializes.
    const std::size_t key = ConversionKeyOf<NetObservable>();
    for (const auto& c : gameObject()->components())
        if (c->type().ConvertsTo(key, &detail::ConvertsTo<NetObservable>, c.get())) out.push_back(c.get());
}

}  // namespace sortie::engine

using sortie::engine::NetworkView;
SORTIE_REGISTER(NetworkView) {
    c.Field("viewID", &NetworkView::viewID);
    c.Field("group", &NetworkView::group);
    c.Field("synchronize", &NetworkView::synchronize);
    c.Field("observed", &NetworkView::observed);
}
