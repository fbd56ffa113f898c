#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeOf.h"
#include "engine/core/Value.h"

namespace sortie::engine {

class Transform;
class World;
class Scene;

namespace detail {
template <class T>
bool ConvertsTo(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}
// A component known to be a T: a plain pointer adjustment where the type graph allows one.
template <class T>
T* KnownAs(Component* c) {
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

// A node of the scene: name, tag, layer, active flag, a Transform and components.
class alignas(64) GameObject final : public Object {
public:
    // The tag reads and compares as text; assigning it keeps the world's index of tagged objects current, so that
    // finding by tag looks at the few objects that carry it instead of every object.
    class Tag {
    public:
        static constexpr std::string_view kUntagged = "Untagged";

        Tag(const Tag&) = delete;
        Tag& operator=(const Tag& other) { return *this = std::string_view(other.text_); }
        Tag& operator=(std::string_view text);

        operator const std::string&() const { return text_; }
        const std::string& str() const { return text_; }
        friend bool operator==(const Tag& a, std::string_view b) { return a.text_ == b; }
        friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

    private:
        friend class GameObject;
        explicit Tag(GameObject& owner) : owner_(owner) {}

        GameObject& owner_;
        std::string text_{kUntagged};
    };

    // name and tag, the object's text fields, are declared after the others: the frame seldom reads them.

    // Made in the current world's active scene, at the root.
    static GameObject* Create(std::string name = "GameObject");
    // Made under a parent (in the parent's scene); active unless told otherwise.
    static GameObject* Create(std::string name, Transform* parent, bool active = true);

    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    Transform* transform() const { return transform_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; anything else is refused with a log line

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(std::string_view typeName);  // by registered name; nullptr and a log line if unknown
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    Component* GetComponent(std::string_view typeName) const;  // by registered name, derived types included
    Component* GetComponent(const TypeInfo& type) const;       // derived types included
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages: to this object, down to its descendants, or up to its ancestors. Each returns how many handlers
    // took the message, so a sender that wants to hear of a missing receiver only once can count for itself.
    int SendMessage(std::string_view message, const Value& arg = {},
                    SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    int BroadcastMessage(std::string_view message, const Value& arg = {},
                         SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    int SendMessageUpwards(std::string_view message, const Value& arg = {},
                           SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    // Delivers to the handlers of this object only; returns how many took the message.
    int Deliver(int messageId, const Value& arg);
    // A broadcast passes a subtree none of whose components handles the message (by the mask of the ids handled
    // below, see BelowMask) without walking it. Off: the walk visits every active object and tests each one's mask.
    static inline bool skipDeafSubtrees = true;
    // Deliver remembers the last few messages its mask let by that no component here handles (the ids share the
    // mask's bits), and answers them with none until the components or the registry's handlers change. Off: every
    // such message looks at every component.
    static inline bool rememberUnheard = true;

    // Finding in the current world, active objects only, in creation order. Find accepts "A/B/C" paths.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool isAsset() const { return scene_ == nullptr; }

    // The first component that is a T, from index `from` on; its index in `at`.
    template <class T>
    T* FindComponent(std::size_t from, std::size_t& at) const;

    // The tree, as objects (Transform holds it).
    GameObject* parentObject() const;
    int childCount() const;
    GameObject* childAt(int index) const;  // unchecked: 0 <= index < childCount()
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject(World& world, std::string name, Scene* scene);
    // Takes the component and returns it, or nullptr (logged) when it cannot join this object.
    Component* AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    static int BroadcastFrom(GameObject* go, int messageId, const Value& arg);
    // False when no component here handles the message (by the mask above); true when one may.
    bool MayHandle(int messageId) const;
    // The ids handled here and anywhere below, active or not, gathered again when stale: a clear bit means no
    // component of the subtree handles the ids on it.
    const MessageMask& BelowMask() const;
    void ComponentsChanged() {
        handledAt_ = 0;
        unheardAt_ = 0;
        TreeChanged();
    }
    bool Unheard(int messageId) const;
    void NoteUnheard(int messageId) const;
    // The components or children of this object changed: its mask below is stale, and so are those above it.
    void TreeChanged();
    void RefreshActive();  // recompute activeInHierarchy for this tree and run the lifecycle on changes
    // Sets activeInHierarchy and the components' flag that follows it.
    void SetActiveInHierarchy(bool active) {
        activeInHierarchy_ = active;
        for (const auto& c : components_)
            c->activeAndEnabled_ = active && c->enabled_;
    }
    void SetSceneRecursive(Scene* scene);

    // The object starts on a cache line of its own, and what the frame reads of every object (its world, its
    // transform, whether it is active) shares that line with the object's own base; the components follow.
    World* world_;
    Scene* scene_;
    Transform* transform_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    // The second line holds what a broadcast reads of every object it passes (the ids handled below, and the
    // components); the ids handled here follow on the third.
    // The generation at which belowMask_ was gathered; 0 while it is stale. An object whose mask is stale has stale
    // ones above it all the way up, so that marking a change stops at the first one already stale.
    mutable unsigned belowAt_ = 0;
    // The message ids that some component here handles, gathered from their types at the registry generation
    // handledAt_ (0: gather again, the components changed). A message whose bit is clear reaches no handler, so a
    // broadcast passes the object without looking at its components.
    mutable unsigned handledAt_ = 0;
    mutable MessageMask belowMask_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable MessageMask handledMask_;
    std::size_t index_ = 0;  // in the world's creation-order list
    // Messages no component here handles, noted by Deliver at the registry generation unheardAt_ (0: none holds),
    // the oldest replaced first.
    mutable int unheard_[4] = {-1, -1, -1, -1};
    mutable unsigned unheardAt_ = 0;
    mutable unsigned unheardNext_ = 0;

public:
    std::string name;
    Tag tag{*this};
};

template <class T>
T* GameObject::AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    return AttachComponent(std::move(c), TypeOf<T>()) != nullptr ? raw : nullptr;
}

template <class T>
T* GameObject::FindComponent(std::size_t from, std::size_t& at) const {
    const std::size_t key = ConversionKeyOf<T>();
    for (std::size_t i = from; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->type().ConvertsTo(key, &detail::ConvertsTo<T>, c)) {
            at = i;
            return detail::KnownAs<T>(c);
        }
    }
    at = components_.size();
    return nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    std::size_t at = 0;
    return FindComponent<T>(0, at);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    std::size_t at = 0;
    for (T* t = FindComponent<T>(0, at); t != nullptr; t = FindComponent<T>(at + 1, at))
        out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < childCount(); ++i)
        if (T* t = childAt(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    std::size_t at = 0;
    for (T* t = FindComponent<T>(0, at); t != nullptr; t = FindComponent<T>(at + 1, at))
        out.push_back(t);
    for (int i = 0; i < childCount(); ++i) {
        auto sub = childAt(i)->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        auto mine = go->GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
    }
    return out;
}

inline bool Component::isActiveAndEnabled() const {
    return keepsActiveFlag ? activeAndEnabled_ : enabled_ && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace sortie::engine
