#include "engine/core/GameObject.h"

#include <atomic>
#include <ostream>

#include "engine/core/Debug.h"
#include "engine/core/LayerEdits.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine {

namespace {
std::atomic<std::uint64_t> gLayerEdits{0};
}  // namespace

std::uint64_t LayerEdits() {
    return gLayerEdits.load(std::memory_order_relaxed);
}

GameObject::GameObject(World& world, std::string n, Scene* scene) : world_(&world), scene_(scene), name(std::move(n)) {}

GameObject::~GameObject() = default;

GameObject::Tag& GameObject::Tag::operator=(std::string_view text) {
    if (text == text_) return *this;
    std::string previous = std::move(text_);
    text_ = std::string(text);
    owner_.world_->Retag(&owner_, previous);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const GameObject::Tag& tag) {
    return out << tag.str();
}

GameObject* GameObject::Create(std::string n) {
    return World::Current()->CreateGameObject(std::move(n));
}

GameObject* GameObject::Create(std::string n, Transform* parent, bool active) {
    return World::Current()->CreateGameObject(std::move(n), parent, active);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]: " +
                        std::to_string(layer) + " on '" + name + "'");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    gLayerEdits.fetch_add(1, std::memory_order_relaxed);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* parent = transform_->parent();
    bool should = activeSelf_ && scene_ != nullptr && !destroyPending_ &&
                  (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    if (should) {
        // The whole tree is active before anything in it wakes, as when a scene is loaded: an Awake that sends a
        // message down its tree reaches the children.
        std::vector<GameObject*> woken;
        world_->MarkActive(this, woken);
        for (GameObject* go : woken)
            if (go->activeInHierarchy_ && !go->destroyPending_) world_->Awaken(go);
        return;
    }
    SetActiveInHierarchy(false);
    ++world_->structureChanges_;
    world_->Deactivate(this);
    // Hooks above may have changed the tree; walk a copy.
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        if (child->parent() == transform_) child->gameObject()->RefreshActive();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    if (scene_ != scene) ++world_->structureChanges_;
    scene_ = scene;
    for (Transform* child : transform_->children())
        child->gameObject()->SetSceneRecursive(scene);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component* raw = c.get();
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A second transform would take over as the object's own and cut it off from its parent and children.
        if (transform_ != nullptr) {
            Debug::LogError("AddComponent: '" + name + "' already has a Transform");
            return nullptr;
        }
        raw->gameObject_ = this;
        raw->transform_ = t;
        raw->world_ = world_;
        raw->activeAndEnabled_ = raw->enabled_ && activeInHierarchy_;
        raw->type_ = &type;
        components_.push_back(std::move(c));
        ComponentsChanged();
        transform_ = t;
        world_->IndexComponent(raw);
        return raw;
    }
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->world_ = world_;
    raw->activeAndEnabled_ = raw->enabled_ && activeInHierarchy_;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    ComponentsChanged();
    world_->IndexComponent(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        world_->CallHook(raw, &Component::Awake, "Awake");
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyPending_) world_->EnableComponent(raw);
    }
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::Instance().Find(typeName);
    if (type == nullptr) {
        Debug::LogError("AddComponent: no component type named '" + std::string(typeName) + "' (on '" + name + "')");
        return nullptr;
    }
    return AddComponent(*type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Debug::LogError("AddComponent: " + type.name + " cannot be created (on '" + name + "')");
        return nullptr;
    }
    return AttachComponent(type.create(), type);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = Registry::Instance().Find(typeName);
    return type != nullptr ? GetComponent(*type) : nullptr;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}

namespace {
// Calls the first of c's handlers that takes the message; true when one did.
bool CallHandlers(World& world, Component* c, const std::vector<const MethodInfo*>& handlers, const Value& arg) {
    for (const MethodInfo* m : handlers) {
        bool took = false;
        try {
            took = m->call(c, arg);
        } catch (...) {
            world.ReportException(c, m->name, std::current_exception());
            took = true;
        }
        if (took) return true;
    }
    return false;
}
}  // namespace

namespace {
// The registry's generation: a type registering methods later moves it on.
const unsigned* const kRegistryGeneration = Registry::Instance().generationCounter();

// Whether the components' types handle the id by their masks, gathering the union again when it is stale. A
// function of this file rather than the member, so that the walk below takes it in line.
inline const MessageMask& HandledMask(MessageMask& mask, unsigned& at,
                                      const std::vector<std::unique_ptr<Component>>& components) {
    if (at != *kRegistryGeneration) [[unlikely]] {
        MessageMask all;
        for (const auto& c : components)
            all |= c->type().MethodMask();
        mask = all;
        at = *kRegistryGeneration;
    }
    return mask;
}

inline bool MaskHas(MessageMask& mask, unsigned& at, const std::vector<std::unique_ptr<Component>>& components,
                    int messageId) {
    if (messageId < 0) return false;
    return HandledMask(mask, at, components).Has(messageId);
}
}  // namespace

bool GameObject::MayHandle(int messageId) const {
    return MaskHas(handledMask_, handledAt_, components_, messageId);
}

const MessageMask& GameObject::BelowMask() const {
    if (belowAt_ == *kRegistryGeneration) [[likely]]
        return belowMask_;
    MessageMask all = HandledMask(handledMask_, handledAt_, components_);
    for (const Transform* child : transform_->children())
        all |= child->gameObject()->BelowMask();
    belowMask_ = all;
    belowAt_ = *kRegistryGeneration;
    return belowMask_;
}

void GameObject::TreeChanged() {
    for (GameObject* go = this; go != nullptr && go->belowAt_ != 0;) {
        go->belowAt_ = 0;
        // Called while the object's transform is being attached, before it has one.
        const Transform* up = go->transform_ != nullptr ? go->transform_->parent() : nullptr;
        go = up != nullptr ? up->gameObject() : nullptr;
    }
}

bool GameObject::Unheard(int messageId) const {
    return unheardAt_ == *kRegistryGeneration && (unheard_[0] == messageId || unheard_[1] == messageId ||
                                                  unheard_[2] == messageId || unheard_[3] == messageId);
}

void GameObject::NoteUnheard(int messageId) const {
    if (unheardAt_ != *kRegistryGeneration) {
        unheard_[0] = unheard_[1] = unheard_[2] = unheard_[3] = -1;
        unheardNext_ = 0;
        unheardAt_ = *kRegistryGeneration;
    }
    unheard_[unheardNext_] = messageId;
    unheardNext_ = (unheardNext_ + 1) % 4;
}

int GameObject::Deliver(int messageId, const Value& arg) {
    if (world_->settings().maskMessages && !MaskHas(handledMask_, handledAt_, components_, messageId)) return 0;
    // A message the mask lets by for another id on its bit, found unheard here before: nothing has changed since.
    const bool remember = rememberUnheard;
    if (remember && Unheard(messageId)) return 0;
    Component* first = nullptr;
    const std::vector<const MethodInfo*>* firstHandlers = nullptr;
    std::size_t count = 0;
    for (const auto& c : components_) {
        if (const auto* handlers = c->type_->FindMethods(messageId)) {
            if (count++ == 0) {
                first = c.get();
                firstHandlers = handlers;
            }
        }
    }
    if (count == 0) {
        if (remember) NoteUnheard(messageId);
        return 0;
    }
    // A lone receiver is called at once: nothing that its handler adds or removes could change who else hears.
    if (count == 1) return CallHandlers(*world_, first, *firstHandlers, arg) ? 1 : 0;
    int delivered = 0;
    // The receivers are taken first: a handler may add components or remove any of them (itself too), which
    // would shift an index and skip the next receiver. One removed meanwhile reads null and is passed over.
    constexpr std::size_t kInline = 8;
    std::shared_ptr<detail::ObjectHandle> inlineReceivers[kInline];
    std::vector<std::shared_ptr<detail::ObjectHandle>> spilled;
    std::shared_ptr<detail::ObjectHandle>* receivers = inlineReceivers;
    if (count > kInline) {
        spilled.resize(count);
        receivers = spilled.data();
    }
    std::size_t n = 0;
    for (const auto& c : components_)
        if (n < count && c->type_->FindMethods(messageId) != nullptr) receivers[n++] = c->handle();
    for (std::size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(receivers[i]->object);
        if (c == nullptr) continue;
        if (CallHandlers(*world_, c, *c->type_->FindMethods(messageId), arg)) ++delivered;
    }
    return delivered;
}

namespace {
void NoReceiver(std::string_view message, const GameObject* go) {
    Debug::LogError("SendMessage " + std::string(message) + " has no receiver! (sent to '" + go->name + "')");
}

}  // namespace

// An object's children are taken once it has heard the message and before any of them does, since a handler may
// change the tree. They wait on a stack shared by the whole walk (and by any broadcast a handler starts, which works
// above this walk's part of it), last child first: each is visited, with everything below it, before its next
// sibling, depth first in child order. A walk allocates nothing once the stack has grown.
int GameObject::BroadcastFrom(GameObject* go, int id, const Value& arg) {
    std::vector<Transform*>& stack = go->world_->broadcastStack_;
    const std::size_t base = stack.size();
    int n = 0;
    const bool masked = go->world_->settings().maskMessages;
    const bool skipDeaf = masked && skipDeafSubtrees;
    for (GameObject* at = go;;) {
        // A subtree that handles nothing of it is passed whole: nothing in it would be called, so nothing in it
        // changes while the walk would go through it.
        if (at->activeInHierarchy() && !(skipDeaf && !at->BelowMask().Has(id))) {
            // Most objects a broadcast passes handle nothing of it: told by the mask without a call.
            const bool passed = masked && !MaskHas(at->handledMask_, at->handledAt_, at->components_, id);
            if (!passed) n += at->Deliver(id, arg);
            const std::vector<Transform*>& children = at->transform()->children();
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        if (stack.size() == base) return n;
        at = stack.back()->gameObject();
        stack.pop_back();
    }
}

int GameObject::SendMessage(std::string_view message, const Value& arg, SendMessageOptions options) {
    int n = activeInHierarchy_ ? Deliver(MessageId(message), arg) : 0;
    if (n == 0 && options == SendMessageOptions::RequireReceiver) NoReceiver(message, this);
    return n;
}

int GameObject::BroadcastMessage(std::string_view message, const Value& arg, SendMessageOptions options) {
    int n = BroadcastFrom(this, MessageId(message), arg);
    if (n == 0 && options == SendMessageOptions::RequireReceiver) NoReceiver(message, this);
    return n;
}

int GameObject::SendMessageUpwards(std::string_view message, const Value& arg, SendMessageOptions options) {
    int id = MessageId(message);
    int n = 0;
    for (Transform* t = transform_; t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (go->activeInHierarchy_) n += go->Deliver(id, arg);
    }
    if (n == 0 && options == SendMessageOptions::RequireReceiver) NoReceiver(message, this);
    return n;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

int GameObject::childCount() const {
    return transform_->childCount();
}

GameObject* GameObject::childAt(int index) const {
    return transform_->children()[index]->gameObject();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return World::Current()->Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    return World::Current()->FindWithTag(t);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    return World::Current()->FindGameObjectsWithTag(t);
}

}  // namespace sortie::engine
