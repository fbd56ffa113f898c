#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace sortie::engine {

class GameObject;
class Transform;
class TypeInfo;
class World;
class Collider;
struct Collision;

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

// Behaviour attached to a game object. Override the lifecycle hooks as public members; the frame only visits
// components whose type overrides Update, FixedUpdate or LateUpdate.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Kept on the component: the frame and the physics sync read it for thousands of components, and going through
    // the object would touch one more cold line each time.
    Transform* transform() const { return transform_; }
    // Kept on the component too, as the object's transform is: reading it touches no line of the object.
    World& world() const { return *world_; }
    const std::string& name() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // isActiveAndEnabled reads a flag that the component keeps with its own enabled flag and its object's
    // activeInHierarchy, set wherever either changes; false reads both of them at each call.
    static inline bool keepsActiveFlag = true;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Components on the same object and its tree.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Messages to this component's object; each returns how many handlers took the message.
    int SendMessage(std::string_view message, const Value& arg = {},
                    SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;
    int BroadcastMessage(std::string_view message, const Value& arg = {},
                         SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;
    int SendMessageUpwards(std::string_view message, const Value& arg = {},
                           SendMessageOptions options = SendMessageOptions::DontRequireReceiver) const;

    // Named calls of this component's registered methods, on scaled time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Routines run until they finish or the object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine, std::string_view label = {});
    Coroutine StartCoroutine(std::string_view method);  // a registered method that returns a Routine
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(std::string_view label);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;

    // What the frame and the systems read of many components comes first.
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, which it keeps for life
    World* world_ = nullptr;          // the object's
    bool enabled_ = true;
    bool activeAndEnabled_ = false;  // enabled_ and the object active in the hierarchy (see keepsActiveFlag)
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool startPending_ = false;
    const TypeInfo* type_ = nullptr;
    int phaseSlot_[3] = {-1, -1, -1};  // index in the world's Update / FixedUpdate / LateUpdate lists
    int routineCount_ = 0;             // running routines owned by this component
    std::size_t findSlot_ = 0;         // place in the world's list of its type
};

}  // namespace sortie::engine

// The template helpers above are defined with GameObject.
#include "engine/core/GameObject.h"
