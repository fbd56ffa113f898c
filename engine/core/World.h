#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class Component;
class GameObject;
struct MethodInfo;
class Transform;
class TypeInfo;

// A service that runs inside the frame (physics, animation, content...). Hooks run in the order of `order`.
// The defaults below do nothing but note that the system leaves the hook to them, and the frame calls that hook of
// the system no more: an override has no need to call them.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int order() const { return 0; }
    virtual void FixedStep(float /*dt*/) { idle_ |= 1u << kFixedStepHook; }  // after FixedUpdate: the physics step
    virtual void BeforeLateUpdate(float /*dt*/) {  // after routines: animation poses transforms here
        idle_ |= 1u << kBeforeLateUpdateHook;
    }
    virtual void FrameEnd() { idle_ |= 1u << kFrameEndHook; }  // after deferred destroys

private:
    friend class World;
    static constexpr int kFixedStepHook = 0, kBeforeLateUpdateHook = 1, kFrameEndHook = 2;
    std::uint8_t idle_ = 0;  // bit h: hook h is the default
};

// Builds scenes by name; the content module installs one. Prepare reads and checks everything first, so that a
// scene that cannot be built leaves the loaded scenes as they were.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // False, with the reason logged, when the scene cannot be built.
    virtual bool Prepare(World& world, std::string_view name) = 0;
    // Builds the prepared scene's objects into scene (through Adopt, which wakes them).
    virtual void Build(World& world, Scene& scene) = 0;
};

// The whole simulation: objects, scenes, the frame schedule, timers, routines and the log.
// One world is current at a time (the newest); the engine's static facades (Time, Debug, Find...) read it.
class World {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame's scaled time, so a slow frame cannot spiral
        int seed = 0;
        // Shortcuts that give the same results as the plain way, kept switchable so that the two can be compared.
        // A message passes objects none of whose components handles it by a mask of the ids they handle, without
        // looking at each component; false looks at each.
        bool maskMessages = true;
        // An animator whose last pose held and whose parameters, layer weights, states and fades have not been
        // edited since tells it is at rest from its clip times and driven transforms alone; false compares every
        // parameter and layer with the last pose's key.
        bool quickAnimatorRest = true;
        // A system's hook that is WorldSystem's own (it does nothing) is called once and then passed over; false calls
        // every hook of every system in every frame.
        bool skipIdleHooks = true;
    };

    World();
    explicit World(const Settings& settings);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // What the world was made with; the clock's setters below change their own values, not these.
    const Settings& settings() const { return settings_; }
    // Makes this world the current one, for a process that steps several (scripted network peers).
    void MakeCurrent();

    // One frame: fixed steps (FixedUpdate, physics, FixedStep waiters) for the accumulated time, then Update,
    // named calls, routines, LateUpdate, end-of-frame routines and deferred destroys.
    void Step(float frameSeconds);
    bool inStep() const { return inStep_; }

    // Objects.
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr, bool active = true);
    // An object that belongs to no scene: never active in the hierarchy (templates, loaded prefabs).
    GameObject* CreateAsset(std::string name = "GameObject");
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Moves an asset tree into the active scene (or under parent) and wakes it.
    void Adopt(GameObject* asset, Transform* parent = nullptr);
    // Moves several asset trees into a scene at once: every object is in the scene and active before the first
    // Awake runs, so that Awake can find the others (scene loading).
    void AdoptAll(const std::vector<GameObject*>& assets, Scene* scene);
    // A copy of a tree that belongs to no scene yet (Instantiate is CloneAsset + Adopt).
    GameObject* CloneAsset(const GameObject* original);
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& objects() const { return objects_; }  // creation order; may hold nullptr
    std::size_t objectCount() const;
    std::size_t componentCount() const;

    // Finding (active objects only unless said), creation order.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The components of exactly this registered type (not its subtypes), appended in no set order.
    void CollectOfExactType(const TypeInfo* type, bool includeInactive, std::vector<Component*>& out) const;
    // Goes up at every change a find could see: objects and components made and destroyed, components enabled and
    // disabled, objects activated, deactivated, moved into a scene, reparented or reordered among their siblings,
    // tags set. An answer found under one count holds as long as the count stands.
    std::uint64_t structureChanges() const { return structureChanges_; }

    // Scenes. LoadScene replaces every loaded scene (objects kept by DontDestroyOnLoad survive); additive keeps
    // them. Inside a frame the change is made at the end of the frame.
    void SetSceneLoader(SceneLoader* loader) { sceneLoader_ = loader; }
    bool LoadScene(std::string_view name, bool additive = false);
    bool UnloadScene(std::string_view name);
    Scene* activeScene() const { return activeScene_; }
    Scene* GetSceneByName(std::string_view name) const;
    std::vector<Scene*> loadedScenes() const;
    std::vector<std::function<void(Scene&)>> sceneLoaded;  // called after a scene has been built and woken

    // Services.
    template <class T, class... A>
    T& AddSystem(A&&... args);
    template <class T>
    T* GetSystem() const;

    // Log.
    void AddLogSink(LogSink sink) { logSinks_.push_back(std::move(sink)); }
    void ClearLogSinks() { logSinks_.clear(); }
    void WriteLog(LogLevel level, std::string_view text);
    int logCount(LogLevel level) const { return logCounts_[static_cast<int>(level)]; }

    // Clock (see Time for the facade).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double frameTime() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }

    // Named calls and routines (used through Component).
    bool ScheduleInvoke(Component* c, std::string_view method, float delay, float period, bool repeating);
    void CancelInvokes(Component* c, int methodId);  // methodId -1: all of the component's calls
    bool HasInvokes(const Component* c, int methodId) const;
    Coroutine StartRoutine(Component* owner, Routine routine, std::string_view label);
    void StopRoutine(std::uint64_t id);
    void StopRoutines(Component* owner, std::string_view label);  // empty label: all of the owner's routines
    bool RoutineRunning(std::uint64_t id) const;
    std::uint64_t nextRoutineId() const { return nextRoutineId_; }
    std::size_t routineCount() const;
    std::size_t pendingInvokeCount() const;

    // What a cache of the world poses of marked transforms needs to hear of them (see Transform::MarkForSync).
    struct TransformEdits {
        std::vector<Transform*> listed;  // edited since the list was last taken, in the order of their first edit
        std::uint64_t scales = 0;        // scale edits of marked transforms
        std::uint64_t parents = 0;       // parent changes of marked transforms
        bool unlisted = false;           // edits made meanwhile list nothing (the cache writing back its own poses)
    };
    TransformEdits& transformEdits() { return transformEdits_; }

    // Reports a failure inside a hook, handler or routine without stopping the frame.
    void ReportException(const Component* c, std::string_view where, const std::exception_ptr& error);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // A call's record on a cache line of its own: the pass that runs it reads most of it.
    struct alignas(64) InvokeEntry {
        double due;
        std::uint64_t seq;
        Component* component;
        const MethodInfo* method;  // the handler called, found once: a component's type never changes
        int methodId;
        float period;
        int scheduledFrame;
        int fifo = -1;           // the queue of its period; -1 for a one-shot call or one repeating every frame
        std::uint32_t slot = 0;  // index in the component's list while pending
        bool repeating = false;
        bool cancelled = false;
    };
    // Heap keys by value: comparing them does not chase pointers into cold entries.
    struct InvokeKey {
        double due;
        std::uint64_t seq;
        InvokeEntry* entry;
        bool operator>(const InvokeKey& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    // Repeating calls of one period, earliest first, in a ring: a call due again goes back in at due + period, behind
    // every call of that period that came up before it, so the queue stays in order without sifting.
    struct InvokeFifo {
        float period;
        std::vector<InvokeKey> ring;  // a power of two long
        std::size_t head = 0;
        std::size_t count = 0;
    };
    // The due time and seq of a queue's first call; an empty queue's is at infinity.
    struct InvokeHead {
        double due;
        std::uint64_t seq;
    };
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        std::string label;
        std::coroutine_handle<Routine::promise_type> handle;
        bool running = false;
        bool stopRequested = false;
        int suspendedFrame = 0;
        std::uint64_t suspendedFixedStep = 0;
    };
    struct DelayedDestroy {
        double due;
        std::shared_ptr<detail::ObjectHandle> target;  // a target destroyed meanwhile reads null
    };

    void RegisterObject(GameObject* go);
    void MarkActive(GameObject* go, std::vector<GameObject*>& woken);
    void Awaken(GameObject* go);      // lifecycle for an object that became active in the hierarchy
    void Deactivate(GameObject* go);  // lifecycle for an object that left the hierarchy's active set
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AddToPhases(Component* c);
    void RemoveFromPhases(Component* c);
    void FlushStarts();
    void RunPhase(int phase);
    void RunInvokes();
    // Queues a call: behind the calls of its period when it comes after all of them, else in the heap.
    void PushInvoke(const InvokeKey& key);
    // The queues whose first call is due by limit, as bits (bit q: invokeHeads_[q]); the one of them holding the next
    // call; taking that call off it.
    std::uint64_t DueInvokeQueues(double limit) const;
    std::size_t NextInvoke(std::uint64_t due) const;
    void PopInvoke(std::size_t queue);
    int InvokeFifoOf(float period);  // the queue of a period, made on first use; -1 past the 63rd period
    void UnlistInvoke(InvokeEntry* e);
    void ResumeRoutines(RoutineWait::Kind kind);
    void Resume(RoutineEntry& r);
    void FinishRoutine(RoutineEntry& r);
    void CompactRoutines();
    // The tag index: an object's tag changed from previous (its new one is on the object).
    void Retag(GameObject* go, std::string_view previous);
    void UnlistTag(GameObject* go, std::string_view tag);
    bool Registered(const GameObject* go) const;
    void DestroyHandleNow(const std::shared_ptr<detail::ObjectHandle>& h);
    void CompactObjects();
    void StopOwnerRoutines(const GameObject* go);
    void ProcessDestroys();
    void DestroyTree(GameObject* go, bool runCallbacks);
    void DestroyComponentNow(Component* c, bool runCallbacks);
    void FreeDestroyed();
    void ApplyPendingScenes();
    void UnloadSceneNow(Scene* scene);
    Scene* MakeScene(std::string_view name);
    void CallHook(Component* c, void (Component::*hook)(), const char* name);
    // One hook of every system not known to leave it to the default, in order (see SystemsFor).
    void RunSystemHook(int hook, float dt);
    const std::vector<WorldSystem*>& SystemsFor(int hook);

    // Finding by type. Every component is listed under its exact type, in scene order (its object's creation
    // order, then its place on the object); a queried type's family is the exact types that convert to it, learnt
    // from one component of each, so a find looks at a few lists instead of every object.
    using IsA = bool (*)(const Component*);
    template <class T>
    static bool ConvertsTo(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    // A small number per queried type, the same in every library of the process.
    static std::size_t FamilyKey(const std::type_info& type);
    template <class T>
    static std::size_t FamilyKeyOf() {
        static const std::size_t key = FamilyKey(typeid(T));
        return key;
    }
    void IndexComponent(Component* c);
    void UnindexComponent(Component* c);
    Component* FirstOfFamily(std::size_t key, IsA isA, bool includeInactive) const;
    void CollectFamily(std::size_t key, IsA isA, bool includeInactive, std::vector<Component*>& out) const;
    const std::vector<std::size_t>& FamilyMembers(std::size_t key, IsA isA) const;
    void SortBucket(std::size_t bucket) const;

    // Systems by type: a slot per type, the same in every library of the process.
    static std::size_t SystemSlot(const std::type_info& type);
    template <class T>
    static std::size_t SystemSlotOf() {
        static const std::size_t slot = SystemSlot(typeid(T));
        return slot;
    }

    Settings settings_;

    std::vector<GameObject*> objects_;                // creation order; nullptr where destroyed
    std::vector<std::unique_ptr<GameObject>> owned_;  // owns every object, parallel to objects_
    std::size_t liveObjects_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed this frame, freed after the frame

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    SceneLoader* sceneLoader_ = nullptr;
    struct PendingScene {
        std::string name;
        bool additive;
        bool unload;
    };
    std::vector<PendingScene> pendingScenes_;

    // A phase's entry holds whether its component has started, so that the pass skips one that has not without
    // reading it: with many objects each component read is a cache miss. One word an entry, the component's address
    // with kStarted in its lowest bit (a component is aligned to more than a byte), so that a line of the list holds
    // eight of them; a removed one is 0.
    class PhaseEntry {
    public:
        PhaseEntry() = default;
        PhaseEntry(Component* component, bool started)
            : word_(reinterpret_cast<std::uintptr_t>(component) | (started ? kStarted : 0)) {}
        Component* component() const { return reinterpret_cast<Component*>(word_ & ~kStarted); }
        bool started() const { return (word_ & kStarted) != 0; }
        // Only while started().
        Component* startedComponent() const { return reinterpret_cast<Component*>(word_ - kStarted); }
        void MarkStarted() { word_ |= kStarted; }

    private:
        static constexpr std::uintptr_t kStarted = 1;
        std::uintptr_t word_ = 0;
    };
    std::vector<PhaseEntry> phases_[3];
    std::size_t phaseHoles_[3] = {0, 0, 0};
    std::vector<Component*> pendingStarts_;

    // Pending calls by (due, seq), in a queue per period of repeating calls and a heap for the rest (one-shot calls
    // and first delays out of their queue's order). The next call is the least of the queues' heads and the heap's
    // top: invokeHeads_[0] is the heap's, invokeHeads_[k + 1] the head of invokeFifos_[k], so the choice reads one
    // short array.
    std::vector<InvokeKey> invokes_;
    std::vector<InvokeFifo> invokeFifos_;
    std::vector<InvokeHead> invokeHeads_;
    std::vector<InvokeKey> invokesNotYet_;  // due but made this frame: queued again once the pass is over
    std::unordered_map<const Component*, std::vector<InvokeEntry*>> invokesByComponent_;
    std::uint64_t invokeSeq_ = 0;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;  // start order; finished entries have no handle
    std::unordered_map<std::uint64_t, RoutineEntry*> routinesById_;
    std::uint64_t nextRoutineId_ = 1;
    int routinePassDepth_ = 0;

    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::shared_ptr<detail::ObjectHandle>> destroyQueue_;  // objects and components
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemsBySlot_;
    // Per hook, the snapshot of the systems its pass calls, kept to allocate once; made again when a system was
    // added or was found to leave the hook to the default.
    struct HookPass {
        std::vector<WorldSystem*> systems;
        std::size_t madeOf = 0;  // systems_.size() when made
        bool stale = true;
    };
    HookPass hookPasses_[3];

    // Every registered object with a tag other than the default, per tag, in creation order. Inactive objects stay
    // listed (a find skips them); destroyed ones leave with their tree.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;

    struct TypeBucket {
        std::vector<Component*> items;  // scene order when sorted; nullptr where one was removed
        std::size_t holes = 0;
        bool sorted = true;
    };
    struct TypeFamily {
        std::size_t seen = 0;                       // buckets looked at
        std::vector<std::size_t> members;           // buckets whose type converts
        std::vector<std::size_t> unknown;           // looked at while empty: decided once they hold a component
        std::uint64_t sweptAt = ~std::uint64_t{0};  // the structure count when the unknown were last looked at
    };
    mutable std::vector<TypeBucket> buckets_;
    std::unordered_map<const TypeInfo*, std::size_t> bucketOfType_;
    mutable std::vector<TypeFamily> families_;
    mutable std::vector<Component*> foundScratch_;  // FindObjectsOfType's gathering list
    std::uint64_t structureChanges_ = 0;

    std::vector<Transform*> broadcastStack_;  // children waiting for a broadcast, shared by nested walks
    TransformEdits transformEdits_;

    std::vector<LogSink> logSinks_;
    int logCounts_[3] = {0, 0, 0};

    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool inStep_ = false;
};

template <class T, class... A>
T& World::AddSystem(A&&... args) {
    auto sys = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *sys;
    const std::size_t slot = SystemSlotOf<T>();
    if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = sys.get();
    auto pos = systems_.begin();
    while (pos != systems_.end() && (*pos)->order() <= ref.order())
        ++pos;
    systems_.insert(pos, std::move(sys));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    const std::size_t slot = SystemSlotOf<T>();
    return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
}

// The current world's Instantiate, as game code writes it.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace sortie::engine

#include "engine/core/GameObject.h"

namespace sortie::engine {

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    Component* c = FirstOfFamily(FamilyKeyOf<T>(), &ConvertsTo<T>, includeInactive);
    return c != nullptr ? dynamic_cast<T*>(c) : nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    // Gathered in a list kept between calls, so that a call allocates only its result. Every member of the
    // family converts to T (that is how it joined): a class of components needs no checked cast.
    std::vector<Component*>& found = foundScratch_;
    found.clear();
    CollectFamily(FamilyKeyOf<T>(), &ConvertsTo<T>, includeInactive, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) {
        if constexpr (std::is_base_of_v<Component, T>)
            out.push_back(static_cast<T*>(c));
        else
            out.push_back(dynamic_cast<T*>(c));
    }
    return out;
}

}  // namespace sortie::engine
