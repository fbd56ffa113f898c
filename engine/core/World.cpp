/*
 * Runs a game world frame by frame: Step advances the clocks, then drives starts, fixed steps,
 * updates, timed calls, routines, late updates, destruction and scene changes in a set order.
 * Objects sit in one list in creation order, and their index in it is what tag lists and type
 * buckets sort by. Hooks may create, disable or destroy things while a list is being walked, so
 * removal leaves an empty slot behind, and destroyed objects stay in memory in graveyards for a
 * while. Step squeezes the phase, routine and object lists at its end, after the passes over them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <mutex>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace sortie::engine {

namespace {
// Live worlds, oldest first; the newest is current. A list rather than a link to the previous world, because a
// world may go while a newer one lives (a held world replaced by a fresh one) and must not be returned to.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// The newest of them, read by every facade call (Time, Debug, Find...): kept apart from the list.
World* current = nullptr;
void RefreshCurrent() {
    current = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}
constexpr double kTimeEpsilon = 1e-9;
// A repeating call's period below which it runs every frame instead (see RunInvokes).
constexpr float kMinInvokePeriod = 1e-5f;
// The object list is compacted once it holds this many holes (and they are at least half of it).
constexpr std::size_t kCompactHoles = 64;
constexpr int kPhaseUpdate = 0, kPhaseFixed = 1, kPhaseLate = 2;
constexpr unsigned kPhaseBits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
constexpr const char* kDontDestroyOnLoad = "DontDestroyOnLoad";
}  // namespace

World::World() : World(Settings{}) {}

World::World(const Settings& settings) : settings_(settings) {
    fixedDeltaTime_ = settings.fixedDeltaTime;
    maximumDeltaTime_ = settings.maximumDeltaTime;
    invokeHeads_.push_back({std::numeric_limits<double>::infinity(), 0});  // the heap's, empty
    LiveWorlds().push_back(this);
    RefreshCurrent();
    // A run is repeatable for its seed whatever drew from the process-wide source before.
    Random::InitState(settings.seed);
    activeScene_ = MakeScene("Untitled");
}

// Tears down in order of dependence. Root objects go first, so their hooks still find a working
// world, and a copy of the list is walked because those hooks may add or remove objects. Coroutine
// frames and pending calls follow, then the systems, while the destroyed objects are still held in
// the graveyards. Last, the world leaves the live list.
World::~World() {
    // Every object gets its OnDisable and OnDestroy, as when the program quits.
    for (GameObject* go : std::vector<GameObject*>(objects_)) {
        if (go != nullptr && go->transform()->parent() == nullptr && !go->destroyPending_) DestroyTree(go, true);
    }
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    for (const InvokeKey& k : invokes_)
        delete k.entry;
    invokes_.clear();
    for (InvokeFifo& f : invokeFifos_)
        for (std::size_t i = 0; i < f.count; ++i)
            delete f.ring[(f.head + i) & (f.ring.size() - 1)].entry;
    invokeFifos_.clear();
    systems_.clear();
    for (HookPass& pass : hookPasses_)
        pass.systems.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    owned_.clear();
    std::erase(LiveWorlds(), this);
    RefreshCurrent();
}

World* World::Current() {
    return current;
}

void World::MakeCurrent() {
    std::erase(LiveWorlds(), this);
    LiveWorlds().push_back(this);
    RefreshCurrent();
}

Scene* World::MakeScene(std::string_view name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::string(name), nextSceneHandle_++)));
    return scenes_.back().get();
}

// ---------------------------------------------------------------- objects

void World::RegisterObject(GameObject* go) {
    ++structureChanges_;
    // objects_ and owned_ run in parallel, and index_ is the position in both. DestroyTree and
    // CompactObjects rely on that, so an entry must not be added to one alone.
    go->index_ = objects_.size();
    objects_.push_back(go);
    owned_.emplace_back(go);
    ++liveObjects_;
}

// The order matters: activeSelf_ is written directly, and RefreshActive comes last, once the
// transform exists and hangs under its parent. With a parent the object joins the parent's scene,
// otherwise the active one, and an Untitled scene is made if there is none.
GameObject* World::CreateGameObject(std::string name, Transform* parent, bool active) {
    Scene* scene = parent ? parent->gameObject()->scene_ : activeScene_;
    if (parent == nullptr && scene == nullptr) scene = activeScene_ = MakeScene("Untitled");
    auto* go = new GameObject(*this, std::move(name), scene);
    RegisterObject(go);
    go->activeSelf_ = active;
    go->AttachComponent(std::make_unique<Transform>(), TypeOf<Transform>());
    if (parent != nullptr) go->transform_->LinkParent(parent, parent->childCount());
    go->RefreshActive();
    return go;
}

GameObject* World::CreateAsset(std::string name) {
    auto* go = new GameObject(*this, std::move(name), nullptr);
    RegisterObject(go);
    go->AttachComponent(std::make_unique<Transform>(), TypeOf<Transform>());
    return go;
}

namespace {
struct ClonePair {
    Component* copy;
    const Component* original;
};

// Copies the tree depth first into assets, which belong to no scene yet. Objects, transforms and
// components are entered in map from original to copy, and pairs keeps each copied component with
// its source so that CloneAsset can copy the fields afterwards. A component whose type has no
// create function is logged and left out, so it has neither a map entry nor a pair.
GameObject* CloneTree(World& world, const GameObject* src, CloneMap& map, std::vector<ClonePair>& pairs) {
    GameObject* dst = world.CreateAsset(src->name);
    dst->tag = src->tag;
    dst->SetLayer(src->layer());
    if (!src->activeSelf()) dst->SetActive(false);
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    map[src] = dst;
    map[st] = dt;
    for (const auto& c : src->components()) {
        if (c.get() == st) continue;
        const TypeInfo& type = c->type();
        if (!type.create) {
            Debug::LogError("Instantiate: cannot copy " + type.name + " on '" + src->name + "'");
            continue;
        }
        Component* copy = dst->AddComponent(type);
        copy->SetEnabled(c->enabled());
        map[c.get()] = copy;
        pairs.push_back({copy, c.get()});
    }
    for (Transform* child : st->children()) {
        GameObject* cc = CloneTree(world, child->gameObject(), map, pairs);
        cc->transform()->SetParent(dt, false);
    }
    return dst;
}
}  // namespace

GameObject* World::CloneAsset(const GameObject* original) {
    if (original == nullptr) {
        WriteLog(LogLevel::Error, "Instantiate: the object to copy is null");
        return nullptr;
    }
    CloneMap map;
    std::vector<ClonePair> pairs;
    GameObject* copy = CloneTree(*this, original, map, pairs);
    // Fields last, once every copy exists, so that references inside the tree follow the copy.
    for (const ClonePair& p : pairs) {
        for (const FieldInfo* f : p.copy->type().AllFields())
            f->copy(p.copy, p.original, map);
    }
    copy->name = original->name + "(Clone)";
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    GameObject* copy = CloneAsset(original);
    if (copy != nullptr) Adopt(copy, parent);
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    GameObject* copy = CloneAsset(original);
    if (copy == nullptr) return nullptr;
    // The pose is a world pose; it is in place before anything wakes.
    Transform* t = copy->transform_;
    if (parent != nullptr) {
        // The copy is not linked to the parent yet, so the world pose is turned into the parent's
        // space by hand. With the parent turned 30 degrees about an axis and 50 degrees wanted
        // about the same one, the local rotation comes out as 20.
        t->SetLocalPosition(parent->InverseTransformPoint(position));
        t->SetLocalRotation(Quaternion::Inverse(parent->rotation()) * rotation);
    } else {
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    }
    Adopt(copy, parent);
    return copy;
}

void World::Adopt(GameObject* asset, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene_ : activeScene_;
    if (scene == nullptr) scene = activeScene_ = MakeScene("Untitled");
    asset->SetSceneRecursive(scene);
    if (parent != nullptr) asset->transform_->LinkParent(parent, parent->childCount());
    asset->RefreshActive();
}

// Marks a tree active from the top down and lists what it marked in woken, parents before
// children; the caller does the waking. An object counts only if its own flag is set, it is not
// being destroyed and its parent is already active, so the walk stops at an inactive object and
// leaves everything below it as it was.
void World::MarkActive(GameObject* go, std::vector<GameObject*>& woken) {
    Transform* parent = go->transform_->parent();
    bool active =
        go->activeSelf_ && !go->destroyPending_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
    if (!active) return;
    ++structureChanges_;
    go->SetActiveInHierarchy(true);
    woken.push_back(go);
    for (Transform* child : go->transform_->children())
        MarkActive(child->gameObject(), woken);
}

// Marks all the trees before waking any, so that an Awake in the first tree already finds the
// objects of the last one active. The second loop tests again because an earlier Awake may have
// deactivated or destroyed an object since it was marked.
void World::AdoptAll(const std::vector<GameObject*>& assets, Scene* scene) {
    std::vector<GameObject*> woken;
    for (GameObject* go : assets) {
        go->SetSceneRecursive(scene);
        MarkActive(go, woken);
    }
    for (GameObject* go : woken) {
        if (go->activeInHierarchy_ && !go->destroyPending_) Awaken(go);
    }
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return World::Current()->Instantiate(original, parent);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Current()->Instantiate(original, position, rotation, parent);
}

std::size_t World::objectCount() const {
    return liveObjects_;
}

std::size_t World::componentCount() const {
    std::size_t n = 0;
    for (GameObject* go : objects_)
        if (go != nullptr) n += go->components_.size();
    return n;
}

// Matches the first name against the list in creation order and hands the rest of the path to the
// transform: Ship/Wing/Tip looks for Ship, then for Wing/Tip below it. If the rest is not found
// under one Ship, or is found inactive, the next object named Ship is tried. Assets and inactive
// objects are passed over.
GameObject* World::Find(std::string_view path) const {
    std::string_view first = path;
    std::string_view rest;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1), first = path;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (GameObject* go : objects_) {
        if (go == nullptr || go->isAsset() || !go->activeInHierarchy_ || go->name != first) continue;
        if (rest.empty()) return go;
        Transform* t = go->transform_->Find(rest);
        if (t != nullptr && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    if (tag == GameObject::Tag::kUntagged) {
        for (GameObject* go : objects_)
            if (go != nullptr && go->activeInHierarchy_ && go->tag == tag) return go;
        return nullptr;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (GameObject* go : it->second)
        if (go->activeInHierarchy_) return go;
    return nullptr;
}

bool World::Registered(const GameObject* go) const {
    return go->index_ < objects_.size() && objects_[go->index_] == go;
}

// The lists in tagged_ are kept in creation order by index_: with 2, 5 and 9 listed, an object
// with index 7 goes in before 9. go->tag must already hold the new tag when this is called, and
// previous the old one. Untagged objects get no list, so searches for them walk the object list.
void World::Retag(GameObject* go, std::string_view previous) {
    ++structureChanges_;
    // An object already destroyed and unlisted (its OnDestroy has run) is not listed again.
    if (!Registered(go)) return;
    if (previous != GameObject::Tag::kUntagged) UnlistTag(go, previous);
    const std::string& tag = go->tag;
    if (tag == GameObject::Tag::kUntagged) return;
    auto it = tagged_.find(std::string_view(tag));
    if (it == tagged_.end()) it = tagged_.emplace(tag, std::vector<GameObject*>{}).first;
    auto& list = it->second;
    // Creation order; an object made now goes last, so the search is for an older object retagged.
    auto at = std::upper_bound(list.begin(), list.end(), go->index_,
                               [](std::size_t index, const GameObject* o) { return index < o->index_; });
    list.insert(at, go);
}

void World::UnlistTag(GameObject* go, std::string_view tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    std::erase(it->second, go);
    if (it->second.empty()) tagged_.erase(it);
}

// ---------------------------------------------------------------- finding by type

namespace {
// Numbers for types, shared by every library of the process: a template's static differs per library when the
// symbols are not exported, the type's name does not.
std::size_t NumberOf(std::unordered_map<std::type_index, std::size_t>& numbers, const std::type_info& type) {
    static std::mutex guard;
    std::lock_guard lock(guard);
    // The size is read before the insertion, so a new type gets the next number, 0 then 1 then 2,
    // and a known type keeps the one it has. Without gaps the numbers can serve as vector indexes,
    // as FamilyMembers uses them.
    return numbers.emplace(std::type_index(type), numbers.size()).first->second;
}

// Scene order of two components: their objects' creation order, then their places on the object.
std::size_t PlaceOnObject(const Component* c) {
    const auto& list = c->gameObject()->components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return i;
    return list.size();
}
}  // namespace

std::size_t World::FamilyKey(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::size_t> keys;
    return NumberOf(keys, type);
}

std::size_t World::SystemSlot(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::size_t> slots;
    return NumberOf(slots, type);
}

// A bucket holds the components of one exact type and keeps its position in buckets_ when it
// empties, since families remember it by number. To see whether order still holds, it is enough to
// look at the last filled entry: if its object has index 9 and the new component's has 4, the
// bucket is flagged, and SortBucket puts it right at the next query that needs order.
void World::IndexComponent(Component* c) {
    ++structureChanges_;
    auto [it, added] = bucketOfType_.emplace(c->type_, buckets_.size());
    if (added) buckets_.emplace_back();
    TypeBucket& b = buckets_[it->second];
    // Appended in order unless the object is older than the last one listed (a component added to an old object).
    if (b.sorted) {
        for (auto last = b.items.rbegin(); last != b.items.rend(); ++last) {
            if (*last == nullptr) continue;
            if ((*last)->gameObject_->index_ > c->gameObject_->index_) b.sorted = false;
            break;
        }
    }
    c->findSlot_ = b.items.size();
    b.items.push_back(c);
}

// Clears the slot rather than erasing it, which keeps findSlot_ right for the others. Once holes
// outnumber the rest, 3 of 5 for example, the list is squeezed and each findSlot_ renumbered.
// Erasing keeps the relative order, so a sorted bucket stays sorted.
void World::UnindexComponent(Component* c) {
    ++structureChanges_;
    auto it = bucketOfType_.find(c->type_);
    if (it == bucketOfType_.end()) return;
    TypeBucket& b = buckets_[it->second];
    if (c->findSlot_ >= b.items.size() || b.items[c->findSlot_] != c) return;
    b.items[c->findSlot_] = nullptr;
    // Holes are dropped once they are half the list, so a scene that keeps spawning stays small.
    if (++b.holes * 2 > b.items.size()) {
        std::erase(b.items, nullptr);
        b.holes = 0;
        for (std::size_t i = 0; i < b.items.size(); ++i)
            b.items[i]->findSlot_ = i;
    }
}

// Sorts by object index, then by place on the object, and only when IndexComponent has flagged the
// bucket. The keys are worked out once beforehand because PlaceOnObject walks the component list
// each time. findSlot_ has to be rewritten along with the order, or UnindexComponent would not
// find the component in its slot.
void World::SortBucket(std::size_t bucket) const {
    TypeBucket& b = buckets_[bucket];
    if (b.sorted) return;
    std::erase(b.items, nullptr);
    b.holes = 0;
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, Component*>> keyed;
    keyed.reserve(b.items.size());
    for (Component* c : b.items)
        keyed.push_back({{c->gameObject_->index_, PlaceOnObject(c)}, c});
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        b.items[i] = keyed[i].second;
        b.items[i]->findSlot_ = i;
    }
    b.sorted = true;
}

// Finds which type buckets belong to a family. New buckets go into unknown; one with a component
// in it is settled by a single isA call and leaves unknown, whether it joined or not, while an
// empty one stays there until something is listed in it. The result is cached against
// structureChanges_, so a query with no change since the last sweep returns at once.
const std::vector<std::size_t>& World::FamilyMembers(std::size_t key, IsA isA) const {
    if (key >= families_.size()) families_.resize(key + 1);
    TypeFamily& f = families_[key];
    // A bucket is made, and an empty one fills, only as a component is listed, which moves the count.
    if (f.sweptAt == structureChanges_) return f.members;
    f.sweptAt = structureChanges_;
    for (; f.seen < buckets_.size(); ++f.seen)
        f.unknown.push_back(f.seen);
    // A type is decided by any one of its components: they all convert alike.
    std::erase_if(f.unknown, [&](std::size_t bucket) {
        for (Component* c : buckets_[bucket].items) {
            if (c == nullptr) continue;
            if (isA(c)) f.members.push_back(bucket);
            return true;
        }
        return false;
    });
    return f.members;
}

namespace {
bool Findable(const Component* c, bool includeInactive) {
    const GameObject* go = c->gameObject();
    return !go->isAsset() && (includeInactive || go->activeInHierarchy());
}
}  // namespace

void World::CollectOfExactType(const TypeInfo* type, bool includeInactive, std::vector<Component*>& out) const {
    auto it = bucketOfType_.find(type);
    if (it == bucketOfType_.end()) return;
    for (Component* c : buckets_[it->second].items)
        if (c != nullptr && Findable(c, includeInactive)) out.push_back(c);
}

// Takes the first findable component of each sorted bucket and keeps the earliest of these in
// scene order. Within a bucket nothing later can win, hence the break. Two on the same object are
// told apart by their place on it.
Component* World::FirstOfFamily(std::size_t key, IsA isA, bool includeInactive) const {
    Component* best = nullptr;
    for (std::size_t bucket : FamilyMembers(key, isA)) {
        SortBucket(bucket);
        for (Component* c : buckets_[bucket].items) {
            if (c == nullptr || !Findable(c, includeInactive)) continue;
            const std::size_t at = c->gameObject_->index_;
            if (best == nullptr || at < best->gameObject_->index_ ||
                (at == best->gameObject_->index_ && PlaceOnObject(c) < PlaceOnObject(best)))
                best = c;
            break;
        }
    }
    return best;
}

void World::CollectFamily(std::size_t key, IsA isA, bool includeInactive, std::vector<Component*>& out) const {
    const auto& members = FamilyMembers(key, isA);
    for (std::size_t bucket : members) {
        SortBucket(bucket);
        for (Component* c : buckets_[bucket].items)
            if (c != nullptr && Findable(c, includeInactive)) out.push_back(c);
    }
    // A single sorted bucket is already in scene order; results from several are joined end to end
    // and need one more sort. It covers the whole of out, including anything the caller already
    // had in it.
    if (members.size() > 1) {
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, Component*>> keyed;
        keyed.reserve(out.size());
        for (Component* c : out)
            keyed.push_back({{c->gameObject_->index_, PlaceOnObject(c)}, c});
        std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            out[i] = keyed[i].second;
    }
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag == GameObject::Tag::kUntagged) {
        for (GameObject* go : objects_)
            if (go != nullptr && go->activeInHierarchy_ && go->tag == tag) out.push_back(go);
        return out;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return out;
    for (GameObject* go : it->second)
        if (go->activeInHierarchy_) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- lifecycle

void World::CallHook(Component* c, void (Component::*hook)(), const char* name) {
    try {
        (c->*hook)();
    } catch (...) {
        ReportException(c, name, std::current_exception());
    }
}

void World::ReportException(const Component* c, std::string_view where, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string owner = c ? c->typeName() : std::string("?");
    std::string object = c && c->gameObject() ? c->gameObject()->name : std::string("?");
    WriteLog(LogLevel::Error, "Exception in " + owner + "." + std::string(where) + " on '" + object + "': " + what);
}

// Wakes and enables one component at a time, so the second component's Awake runs after the first
// one's OnEnable. awoken_ is set before the call, which keeps a nested Awaken from running Awake
// twice. The index loop allows for components added by a hook. If a hook deactivates the object
// the walk ends; components not reached keep awoken_ false and get their Awake on a later
// activation.
void World::Awaken(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c == go->transform_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            CallHook(c, &Component::Awake, "Awake");
        }
        if (!go->activeInHierarchy_) return;  // Awake deactivated the object
        if (c->enabled_ && !c->onEnableCalled_) EnableComponent(c);
        if (!go->activeInHierarchy_) return;
    }
}

void World::Deactivate(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i)
        DisableComponent(go->components_[i].get());
    // Routines end with the object's activity, not with the component's: DisableComponent alone
    // leaves them running.
    StopOwnerRoutines(go);
}

// onEnableCalled_ records that an OnEnable still awaits its OnDisable, which keeps the two paired.
// It is set before the hook, so a hook that disables its own component gets its OnDisable.
// startPending_ outlives a disable, so enabling again before the next flush does not list the
// component twice.
void World::EnableComponent(Component* c) {
    if (c->onEnableCalled_) return;
    ++structureChanges_;
    c->onEnableCalled_ = true;
    AddToPhases(c);
    if (!c->started_ && !c->startPending_) {
        c->startPending_ = true;
        pendingStarts_.push_back(c);
    }
    CallHook(c, &Component::OnEnable, "OnEnable");
}

void World::DisableComponent(Component* c) {
    if (!c->onEnableCalled_) return;
    ++structureChanges_;
    c->onEnableCalled_ = false;
    RemoveFromPhases(c);
    CallHook(c, &Component::OnDisable, "OnDisable");
}

// Only components whose type overrides a phase's hook enter that phase's list, so default hooks
// cost nothing per frame. A slot of 0 or more means already listed. A component enabled again
// after its Start goes in marked as started; a new one has to wait for FlushStarts.
void World::AddToPhases(Component* c) {
    unsigned hooks = c->type_->hooks;
    for (int p = 0; p < 3; ++p) {
        if ((hooks & kPhaseBits[p]) == 0 || c->phaseSlot_[p] >= 0) continue;
        c->phaseSlot_[p] = static_cast<int>(phases_[p].size());
        phases_[p].emplace_back(c, c->started_);
    }
}

// Blanks the entry in place, since RunPhase may be walking this list; Step closes the gaps after
// the passes.
void World::RemoveFromPhases(Component* c) {
    for (int p = 0; p < 3; ++p) {
        if (c->phaseSlot_[p] < 0) continue;
        phases_[p][c->phaseSlot_[p]] = PhaseEntry();
        c->phaseSlot_[p] = -1;
        ++phaseHoles_[p];
    }
}

// Works batch by batch, because a Start may create and enable further components, which are then
// started in this same call. The pending flag is cleared before the checks, so a component that is
// disabled by now can be listed again when it is next enabled. Its phase entries are marked just
// before Start, and from then on the passes call it.
void World::FlushStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (c == nullptr) continue;
            c->startPending_ = false;
            if (c->started_ || !c->onEnableCalled_) continue;
            c->started_ = true;
            for (int p = 0; p < 3; ++p)
                if (c->phaseSlot_[p] >= 0) phases_[p][c->phaseSlot_[p]].MarkStarted();
            CallHook(c, &Component::Start, "Start");
        }
    }
}

namespace {
// One phase's pass, with its hook fixed at compile time: each component costs a plain virtual call, not a call
// through a member pointer chosen at run time.
template <void (Component::*Hook)(), class List>
void RunHooks(World& world, List& list, const char* name) {
    const std::size_t n = list.size();  // components enabled during the phase wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        if (!list[i].started()) continue;  // not started yet, or removed
        Component* c = list[i].startedComponent();
        try {
            (c->*Hook)();
        } catch (...) {
            world.ReportException(c, name, std::current_exception());
        }
    }
}
}  // namespace

void World::RunPhase(int phase) {
    auto& list = phases_[phase];
    switch (phase) {
        case kPhaseUpdate:
            RunHooks<&Component::Update>(*this, list, "Update");
            break;
        case kPhaseFixed:
            RunHooks<&Component::FixedUpdate>(*this, list, "FixedUpdate");
            break;
        default:
            RunHooks<&Component::LateUpdate>(*this, list, "LateUpdate");
            break;
    }
}

// ---------------------------------------------------------------- the frame

void World::Step(float frameSeconds) {
    if (inStep_) throw std::logic_error("World::Step called inside a frame");
    inStep_ = true;
    ++frameCount_;
    if (frameSeconds < 0.0f) frameSeconds = 0.0f;
    unscaledDeltaTime_ = frameSeconds;
    unscaledTime_ += frameSeconds;
    // The cap applies after scaling: a frame of 0.5 s at time scale 1 with a maximum of 0.1 moves
    // time_ by 0.1 and unscaledTime_ by 0.5. A time scale of 0 gives a frame of length 0, in which
    // Update and LateUpdate still run.
    float scaled = std::min(frameSeconds * timeScale_, maximumDeltaTime_);
    deltaTime_ = scaled;
    time_ += scaled;

    // The frame's bookkeeping passes are called only when they have something to do, each tested here by what
    // its pass would find first: most frames start, resume, destroy, load and free nothing.
    const auto flushStarts = [this] {
        if (!pendingStarts_.empty()) FlushStarts();
    };
    const auto resumeRoutines = [this](RoutineWait::Kind pass) {
        if (!routines_.empty()) ResumeRoutines(pass);
    };
    flushStarts();
    // Fixed steps catch up with the frame's time; the frame cap above bounds how many run.
    while (fixedDeltaTime_ > 0.0f && fixedTime_ + fixedDeltaTime_ <= time_ + kTimeEpsilon) {
        // With a step of 0.02 and time_ going from 0 to 0.05, steps run for 0.02 and 0.04, and the
        // remaining 0.01 counts towards the next frame. Starts are flushed before each step so
        // that a component enabled in one step gets its Start before its first FixedUpdate.
        fixedTime_ += fixedDeltaTime_;
        ++fixedStepCount_;
        inFixedStep_ = true;
        flushStarts();
        RunPhase(kPhaseFixed);
        RunSystemHook(WorldSystem::kFixedStepHook, fixedDeltaTime_);
        resumeRoutines(RoutineWait::Kind::FixedStep);
        inFixedStep_ = false;
    }

    flushStarts();
    RunPhase(kPhaseUpdate);
    RunInvokes();
    resumeRoutines(RoutineWait::Kind::NextFrame);
    RunSystemHook(WorldSystem::kBeforeLateUpdateHook, deltaTime_);
    flushStarts();
    RunPhase(kPhaseLate);
    resumeRoutines(RoutineWait::Kind::EndOfFrame);

    if (!delayedDestroys_.empty() || !destroyQueue_.empty()) ProcessDestroys();
    if (!pendingScenes_.empty()) ApplyPendingScenes();
    RunSystemHook(WorldSystem::kFrameEndHook, 0.0f);

    // Squeezes out the entries blanked by RemoveFromPhases: A, gap, B becomes A, B, and B's slot
    // drops from 2 to 1. Without the slot update a later removal would blank another component's
    // entry. The order is kept.
    for (int p = 0; p < 3; ++p) {
        if (phaseHoles_[p] == 0) continue;
        auto& list = phases_[p];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r].component();
            if (c == nullptr) continue;
            c->phaseSlot_[p] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        phaseHoles_[p] = 0;
    }
    // Every routine with a handle is listed by id: fewer listed than kept means some have finished.
    if (routinesById_.size() < routines_.size()) CompactRoutines();
    // Only a destroy adds to the graveyards and to the holes a compaction takes out.
    if (!graveyard_.empty() || !componentGraveyard_.empty() || !deadScenes_.empty() ||
        objects_.size() - liveObjects_ >= kCompactHoles)
        FreeDestroyed();
    inStep_ = false;
}

// A system's hooks left to the defaults note it at their first call, which comes in the first pass after the
// system joined: only a pass whose list was just made looks at the notes, and the next one makes the list again
// without those systems.
void World::RunSystemHook(int hook, float dt) {
    HookPass& pass = hookPasses_[hook];
    const bool made = pass.stale || pass.madeOf != systems_.size();
    const std::vector<WorldSystem*>& systems = made ? SystemsFor(hook) : pass.systems;
    unsigned idle = 0;
    switch (hook) {
        case WorldSystem::kFixedStepHook:
            for (WorldSystem* sys : systems) {
                sys->FixedStep(dt);
                idle |= made ? sys->idle_ : 0u;
            }
            break;
        case WorldSystem::kBeforeLateUpdateHook:
            for (WorldSystem* sys : systems) {
                sys->BeforeLateUpdate(dt);
                idle |= made ? sys->idle_ : 0u;
            }
            break;
        default:
            for (WorldSystem* sys : systems) {
                sys->FrameEnd();
                idle |= made ? sys->idle_ : 0u;
            }
            break;
    }
    if (settings_.skipIdleHooks && (idle & (1u << hook)) != 0) pass.stale = true;
}

// A copy of the system list, so that a system added inside another's hook neither shifts the loop nor runs twice;
// it joins from the next hook on. The frame's passes never overlap (Step does not nest), so a hook's pass is never
// made again while it is walked.
// Systems are only ever added, so a snapshot made of as many as the list holds is the list as it stands.
const std::vector<WorldSystem*>& World::SystemsFor(int hook) {
    HookPass& pass = hookPasses_[hook];
    const unsigned bit = settings_.skipIdleHooks ? 1u << hook : 0u;
    pass.systems.clear();
    for (const auto& sys : systems_)
        if ((sys->idle_ & bit) == 0) pass.systems.push_back(sys.get());
    pass.madeOf = systems_.size();
    pass.stale = false;
    return pass.systems;
}

void World::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) fixedDeltaTime_ = seconds;
}

void World::SetTimeScale(float scale) {
    timeScale_ = scale < 0.0f ? 0.0f : scale;
}

// ---------------------------------------------------------------- named calls

bool World::ScheduleInvoke(Component* c, std::string_view method, float delay, float period, bool repeating) {
    int id = MessageId(method);
    const MethodInfo* callable = nullptr;
    if (const auto* handlers = c->type_->FindMethods(id)) {
        for (const MethodInfo* m : *handlers)
            if (!m->takesArgument) {
                callable = m;
                break;
            }
    }
    if (callable == nullptr) {
        WriteLog(LogLevel::Error,
                 "Trying to Invoke method: " + c->typeName() + "." + std::string(method) + " couldn't be called.");
        return false;
    }
    // A negative delay counts as 0. The sequence number settles the order of calls due at the same
    // moment, and frameCount_ lets RunInvokes hold back a call made during the frame that is
    // running.
    auto* e = new InvokeEntry{time() + std::max(0.0f, delay), invokeSeq_++, c, callable, id, period, frameCount_};
    e->repeating = repeating;
    // Repeating calls of equal period come due again in the order they last ran, so a ring per
    // period stays sorted without the cost of a heap. Periods at or below the minimum get no ring.
    if (repeating && period > kMinInvokePeriod) e->fifo = InvokeFifoOf(period);
    PushInvoke({e->due, e->seq, e});
    auto& list = invokesByComponent_[c];
    e->slot = static_cast<std::uint32_t>(list.size());
    list.push_back(e);
    return true;
}

// Takes a pending call off its component's list; its queue lets go of it when it comes up.
void World::UnlistInvoke(InvokeEntry* e) {
    auto it = invokesByComponent_.find(e->component);
    if (it == invokesByComponent_.end()) return;
    auto& list = it->second;
    // Removes by moving the last entry into the gap, which saves a shift: taking A from A, B, C
    // leaves C, B, and C's slot becomes 0. Because of the test against e, a second call for the
    // same entry removes nothing.
    if (e->slot < list.size() && list[e->slot] == e) {
        list[e->slot] = list.back();
        list[e->slot]->slot = e->slot;
        list.pop_back();
    }
    if (list.empty()) invokesByComponent_.erase(it);
}

// Marks entries instead of freeing them, because keys in the heap or a ring still point at them;
// RunInvokes frees each when its key comes up. A negative id cancels all calls of the component.
// The list is copied because UnlistInvoke reorders the original and erases it once empty.
void World::CancelInvokes(Component* c, int methodId) {
    auto it = invokesByComponent_.find(c);
    if (it == invokesByComponent_.end()) return;
    std::vector<InvokeEntry*> list = it->second;
    for (InvokeEntry* e : list) {
        if (methodId >= 0 && e->methodId != methodId) continue;
        e->cancelled = true;
        UnlistInvoke(e);
    }
}

bool World::HasInvokes(const Component* c, int methodId) const {
    auto it = invokesByComponent_.find(c);
    if (it == invokesByComponent_.end()) return false;
    for (InvokeEntry* e : it->second)
        if (!e->cancelled && (methodId < 0 || e->methodId == methodId)) return true;
    return false;
}

std::size_t World::pendingInvokeCount() const {
    std::size_t n = invokes_.size();
    for (const InvokeFifo& f : invokeFifos_)
        n += f.count;
    return n;
}

// Gives the ring for a period, made on first use; ring k has its head at position k + 1 in
// invokeHeads_, after the heap's. With 64 heads in use, 63 rings and the heap, the word is full
// and -1 sends the call to the heap. A ring starts with 16 slots and must keep a power of two as
// its size, since positions wrap by masking.
int World::InvokeFifoOf(float period) {
    for (std::size_t k = 0; k < invokeFifos_.size(); ++k)
        if (invokeFifos_[k].period == period) return static_cast<int>(k);
    // Queues are told apart by bits of one word (the heap's is bit 0); calls of further periods share the heap.
    if (invokeHeads_.size() >= 64) return -1;
    invokeFifos_.push_back({period, std::vector<InvokeKey>(16)});
    invokeHeads_.push_back({std::numeric_limits<double>::infinity(), 0});
    return static_cast<int>(invokeFifos_.size() - 1);
}

// A ring takes a key only if it sorts after the ring's last one, so the head is its earliest; a
// call that would come sooner goes to the heap instead. With 16 slots, head 14 and 3 keys, the
// keys sit in 14, 15 and 0, and the next goes to 17 & 15 = 1.
void World::PushInvoke(const InvokeKey& key) {
    if (key.entry->fifo >= 0) {
        InvokeFifo& f = invokeFifos_[static_cast<std::size_t>(key.entry->fifo)];
        std::size_t mask = f.ring.size() - 1;
        if (f.count == 0 || key > f.ring[(f.head + f.count - 1) & mask]) {
            if (f.count == f.ring.size()) {
                std::vector<InvokeKey> grown(f.ring.size() * 2);
                for (std::size_t i = 0; i < f.count; ++i)
                    grown[i] = f.ring[(f.head + i) & mask];
                f.ring.swap(grown);
                f.head = 0;
                mask = f.ring.size() - 1;
            }
            f.ring[(f.head + f.count) & mask] = key;
            if (f.count++ == 0) invokeHeads_[static_cast<std::size_t>(key.entry->fifo) + 1] = {key.due, key.seq};
            return;
        }
    }
    invokes_.push_back(key);
    std::push_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeKey>());
    invokeHeads_[0] = {invokes_.front().due, invokes_.front().seq};
}

// Returns one bit for each queue whose head is due. With heads 1.0, 5.0 and 2.0 and a limit of
// 2.0, bits 0 and 2 are set, giving 5. Empty queues have infinity as their head, which no finite
// limit reaches, so they need no test of their own.
std::uint64_t World::DueInvokeQueues(double limit) const {
    std::uint64_t due = 0;
    const std::size_t n = invokeHeads_.size();
    std::size_t q = 0;
#if defined(__SSE2__)
    // Two heads a compare: the same test, its bits taken two at a time.
    const __m128d until = _mm_set1_pd(limit);
    for (; q + 2 <= n; q += 2) {
        const __m128d dues = _mm_loadh_pd(_mm_load_sd(&invokeHeads_[q].due), &invokeHeads_[q + 1].due);
        due |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmple_pd(dues, until))) << q;
    }
#endif
    for (; q < n; ++q)
        due |= static_cast<std::uint64_t>(invokeHeads_[q].due <= limit) << q;
    return due;
}

// Picks the queue with the earliest head, the lower sequence number winning a tie. due must not be
// 0, or there is no bit to begin with. Each due &= due - 1 clears the lowest bit: 1010 in binary
// becomes 1000, so queues 1 and 3 are compared.
std::size_t World::NextInvoke(std::uint64_t due) const {
    std::size_t best = static_cast<std::size_t>(std::countr_zero(due));
    for (due &= due - 1; due != 0; due &= due - 1) {
        const std::size_t q = static_cast<std::size_t>(std::countr_zero(due));
        const InvokeHead& h = invokeHeads_[q];
        const InvokeHead& b = invokeHeads_[best];
        if (h.due < b.due || (h.due == b.due && h.seq < b.seq)) best = q;
    }
    return best;
}

void World::PopInvoke(std::size_t queue) {
    constexpr InvokeHead kEmpty{std::numeric_limits<double>::infinity(), 0};
    if (queue == 0) {
        std::pop_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeKey>());
        invokes_.pop_back();
        invokeHeads_[0] = invokes_.empty() ? kEmpty : InvokeHead{invokes_.front().due, invokes_.front().seq};
        return;
    }
    InvokeFifo& f = invokeFifos_[queue - 1];
    f.head = (f.head + 1) & (f.ring.size() - 1);
    --f.count;
    invokeHeads_[queue] = f.count == 0 ? kEmpty : InvokeHead{f.ring[f.head].due, f.ring[f.head].seq};
}

void World::RunInvokes() {
    // Calls made this frame wait for the next one, even with a delay of 0.
    std::vector<InvokeKey>& notYet = invokesNotYet_;
    const double limit = time_ + kTimeEpsilon;
    // Only a few queues have a call due in a frame: the next call is chosen among their heads alone. A queue leaves
    // the set when its head is no longer due; a call queued again due within the frame may bring one in, and the set
    // is found again. A call made by a call cannot run in this pass: left where it is, it blocks no call due behind
    // it (those are queued again after it, and found), and waits as it would among the ones held back.
    std::uint64_t due = DueInvokeQueues(limit);
    while (due != 0) {
        // Most frames have one queue due at a time: its call is the next.
        const std::size_t queue =
            (due & (due - 1)) == 0 ? static_cast<std::size_t>(std::countr_zero(due)) : NextInvoke(due);
        if (queue > 0) {
            // A repeating call at the head of its period's ring, as most are, goes round the ring: taken off its head
            // and queued again (as PushInvoke queues it: into the slot it freed when it comes after every call left,
            // which taking it off leaves room for, else the heap), the ring's head noted once after both.
            InvokeFifo& f = invokeFifos_[queue - 1];
            InvokeEntry* e = f.ring[f.head].entry;
            if (e->repeating && !e->cancelled && e->scheduledFrame < frameCount_ &&
                e->fifo == static_cast<int>(queue - 1)) {
                const std::size_t mask = f.ring.size() - 1;
                f.head = (f.head + 1) & mask;
                --f.count;
                // Counted from the due time, not from now: a call due at 1.0 every 0.5 s that
                // comes up at time 2.1 runs for 1.0, 1.5 and 2.0 in this one pass and is left due
                // at 2.5.
                e->due += e->period;
                const InvokeKey again{e->due, e->seq, e};
                if (f.count == 0 || again > f.ring[(f.head + f.count - 1) & mask])
                    f.ring[(f.head + f.count++) & mask] = again;
                else
                    PushInvoke(again);
                const InvokeKey& first = f.ring[f.head];
                invokeHeads_[queue] = {first.due, first.seq};
                if (!(first.due <= limit)) due &= ~(std::uint64_t{1} << queue);
                if (e->due <= limit) due = DueInvokeQueues(limit);
                // The method runs after all the queue work, because it may schedule, cancel or
                // destroy. f and first must not be used past this point, as a call with a new
                // period can move the contents of invokeFifos_.
                Component* c = e->component;
                if (const MethodInfo* method = e->method) {
                    try {
                        method->call(c, Value());
                    } catch (...) {
                        ReportException(c, method->name, std::current_exception());
                    }
                }
                continue;
            }
        }
        const InvokeKey key =
            queue == 0 ? invokes_.front() : invokeFifos_[queue - 1].ring[invokeFifos_[queue - 1].head];
        PopInvoke(queue);
        if (!(invokeHeads_[queue].due <= limit)) due &= ~(std::uint64_t{1} << queue);
        InvokeEntry* e = key.entry;
        if (e->cancelled) {
            delete e;
            continue;
        }
        if (e->scheduledFrame >= frameCount_) {
            // Set aside until the loop ends; pushed back at once, it could become the head again
            // and the loop would not finish.
            notYet.push_back(key);
            continue;
        }
        Component* c = e->component;
        const MethodInfo* method = e->method;
        if (e->repeating) {
            // Carry the overshoot forward so that a period does not drift with the frame rate.
            if (e->period > kMinInvokePeriod) {
                e->due += e->period;
            } else {
                // Due now, but marked with this frame, so it is held back in notYet and runs once
                // per frame. Adding a period of 0 instead would keep it due for ever within this
                // pass.
                e->due = time_;
                e->scheduledFrame = frameCount_;
            }
            PushInvoke({e->due, e->seq, e});
            if (e->due <= limit) due = DueInvokeQueues(limit);
        } else {
            // Taken off the lists before the call, so that a method which cancels its own
            // component's calls does not touch this entry, and one that schedules itself again
            // adds a separate one. The entry is freed after the call.
            e->cancelled = true;
            UnlistInvoke(e);
        }
        if (method != nullptr) {
            try {
                method->call(c, Value());
            } catch (...) {
                ReportException(c, method->name, std::current_exception());
            }
        }
        if (!e->repeating) delete e;
    }
    for (const InvokeKey& k : notYet)
        PushInvoke(k);
    notYet.clear();
}

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(Component* owner, Routine routine, std::string_view label) {
    if (!routine.handle) return {};
    if (!owner->gameObject()->activeInHierarchy_) {
        WriteLog(LogLevel::Error,
                 "Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->label = std::string(label);
    entry->handle = routine.release();
    RoutineEntry* r = entry.get();
    ++owner->routineCount_;
    routines_.push_back(std::move(entry));
    routinesById_[r->id] = r;
    std::uint64_t id = r->id;
    // A routine runs at once up to its first wait.
    Resume(*r);
    return Coroutine{id};
}

// Runs a routine up to its next wait. running is set around the call, so a stop asked for from
// inside only raises stopRequested and the frame is not destroyed while it executes. The frame and
// fixed step noted afterwards tell ResumeRoutines whether the wait began in the current one. An
// escaped exception is reported and ends the routine.
void World::Resume(RoutineEntry& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    r.suspendedFrame = frameCount_;
    r.suspendedFixedStep = fixedStepCount_;
    auto& promise = r.handle.promise();
    if (promise.error) {
        ReportException(r.owner, r.label.empty() ? "routine" : r.label, promise.error);
        FinishRoutine(r);
        return;
    }
    if (r.handle.done() || r.stopRequested) FinishRoutine(r);
}

// Destroys the coroutine frame but leaves the empty entry in routines_, since a pass may be
// walking it by index; CompactRoutines removes it later. A second call finds no handle and
// returns.
void World::FinishRoutine(RoutineEntry& r) {
    if (!r.handle) return;
    if (r.running) {
        r.stopRequested = true;  // destroyed once it has suspended again
        return;
    }
    r.handle.destroy();
    r.handle = {};
    --r.owner->routineCount_;
    routinesById_.erase(r.id);
}

void World::CompactRoutines() {
    // Entries may not move while ResumeRoutines is walking them.
    if (routinePassDepth_ > 0) return;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
}

void World::ResumeRoutines(RoutineWait::Kind pass) {
    ++routinePassDepth_;
    const std::size_t n = routines_.size();  // routines started during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = *routines_[i];
        if (!r.handle || r.running) continue;
        RoutineWait& w = r.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::FixedStep:
                // A wait that began in this very step is not over until the next one.
                ready = pass == RoutineWait::Kind::FixedStep && r.suspendedFixedStep < fixedStepCount_;
                break;
            case RoutineWait::Kind::EndOfFrame:
                // No frame test here: a routine that begins this wait during Update resumes at the
                // end of the same frame.
                ready = pass == RoutineWait::Kind::EndOfFrame;
                break;
            default:
                // The remaining kinds are checked once a frame, and not in the frame where the
                // wait began: a routine waiting 0 seconds resumes in the next frame at the
                // earliest.
                if (pass != RoutineWait::Kind::NextFrame || r.suspendedFrame >= frameCount_) break;
                switch (w.kind) {
                    case RoutineWait::Kind::NextFrame:
                        ready = true;
                        break;
                    case RoutineWait::Kind::Seconds:
                        ready = time_ + kTimeEpsilon >= w.until;
                        break;
                    case RoutineWait::Kind::RealtimeSeconds:
                        ready = unscaledTime_ + kTimeEpsilon >= w.until;
                        break;
                    case RoutineWait::Kind::Until:
                    case RoutineWait::Kind::While:
                        try {
                            // A missing predicate counts as true, so Until goes on at its first
                            // check and While keeps waiting.
                            bool holds = w.predicate ? w.predicate() : true;
                            ready = w.kind == RoutineWait::Kind::Until ? holds : !holds;
                        } catch (...) {
                            ReportException(r.owner, r.label.empty() ? "routine" : r.label, std::current_exception());
                            FinishRoutine(r);
                        }
                        break;
                    case RoutineWait::Kind::Routine:
                        ready = !RoutineRunning(w.routine);
                        break;
                    default:
                        break;
                }
        }
        if (ready && r.handle) Resume(r);
    }
    --routinePassDepth_;
}

void World::StopRoutine(std::uint64_t id) {
    auto it = routinesById_.find(id);
    if (it != routinesById_.end()) FinishRoutine(*it->second);
}

// An empty label stops the owner's routines whatever their label. A routine that calls this on
// itself goes on to its next wait and is destroyed then.
void World::StopRoutines(Component* owner, std::string_view label) {
    if (owner->routineCount_ == 0) return;
    for (auto& r : routines_) {
        if (r->handle && r->owner == owner && (label.empty() || r->label == label)) FinishRoutine(*r);
    }
}

void World::StopOwnerRoutines(const GameObject* go) {
    bool any = false;
    for (const auto& c : go->components_)
        any = any || c->routineCount_ > 0;
    if (!any) return;
    for (auto& r : routines_) {
        if (r->handle && r->owner->gameObject() == go) FinishRoutine(*r);
    }
}

bool World::RoutineRunning(std::uint64_t id) const {
    auto it = routinesById_.find(id);
    return it != routinesById_.end() && !it->second->stopRequested;
}

std::size_t World::routineCount() const {
    return routinesById_.size();
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* go, float delaySeconds) {
    if (go == nullptr) return;
    // Handles are queued instead of pointers, so an object that has gone by other means before its
    // turn is skipped in DestroyHandleNow. A delay of zero or less queues the object straight
    // away, and inside a frame it then goes once the hooks have run.
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({time() + delaySeconds, go->handle()});
        return;
    }
    if (go->destroyPending_) return;
    destroyQueue_.push_back(go->handle());
}

void World::Destroy(Component* c, float delaySeconds) {
    if (c == nullptr) return;
    if (dynamic_cast<Transform*>(c) != nullptr) {
        WriteLog(LogLevel::Error, "Destroying the Transform of '" + c->name() + "' is not allowed; destroy the object");
        return;
    }
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({time() + delaySeconds, c->handle()});
        return;
    }
    if (c->destroyPending_) return;
    destroyQueue_.push_back(c->handle());
}

// Runs the hooks and unlists the tree before returning, but the memory stays in the graveyard for
// now, so that callers further up the stack can still return through the object.
void World::DestroyImmediate(GameObject* go) {
    if (go != nullptr && !go->destroyPending_) DestroyTree(go, true);
}

void World::DestroyImmediate(Component* c) {
    if (c == nullptr) return;
    if (dynamic_cast<Transform*>(c) != nullptr) {
        WriteLog(LogLevel::Error, "Destroying the Transform of '" + c->name() + "' is not allowed; destroy the object");
        return;
    }
    if (!c->destroyPending_) DestroyComponentNow(c, true);
}

void World::DestroyHandleNow(const std::shared_ptr<detail::ObjectHandle>& h) {
    Object* o = h->object;
    if (o == nullptr) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->destroyPending_) DestroyTree(go, true);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->destroyPending_) DestroyComponentNow(c, true);
    }
}

void World::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> later;
        for (auto& d : delayedDestroys_) {
            if (d.due <= time_ + kTimeEpsilon) {
                destroyQueue_.push_back(d.target);
            } else {
                later.push_back(d);
            }
        }
        delayedDestroys_.swap(later);
    }
    // OnDestroy may destroy more; run until nothing is left.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<detail::ObjectHandle>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch)
            DestroyHandleNow(h);
    }
}

namespace {
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectTree(child->gameObject(), out);
}
}  // namespace

// Takes down a whole tree in stages. Every object is marked first, so that requests by the hooks
// to destroy one of them again are ignored. Then OnDisable runs for the entire tree before the
// first OnDestroy, and only then is the root cut from its parent and everything unlisted, so the
// hooks still see the tree in place. Parents come before their children.
void World::DestroyTree(GameObject* root, bool runCallbacks) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree)
        go->destroyPending_ = true;
    // OnDisable for what was active, then OnDestroy for everything that woke.
    for (GameObject* go : tree) {
        if (!go->activeInHierarchy_) continue;
        ++structureChanges_;
        go->SetActiveInHierarchy(false);
        if (runCallbacks) Deactivate(go);
    }
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->destroyPending_ = true;
            if (c->awoken_ && runCallbacks) CallHook(c, &Component::OnDestroy, "OnDestroy");
        }
    }
    if (Transform* parent = root->transform_->parent()) {
        ++structureChanges_;
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform_), siblings.end());
        root->transform_->parent_ = nullptr;
        parent->gameObject()->TreeChanged();
    }
    bool anyStartPending = false;
    // From here on no list may keep a pointer into the tree: phases, pending calls, routines, type
    // buckets, tag lists and the object list let go of it before its memory is freed. Each object
    // leaves a null at its index, which keeps the other indexes right.
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            RemoveFromPhases(c.get());
            CancelInvokes(c.get(), -1);
            StopRoutines(c.get(), {});
            UnindexComponent(c.get());
            anyStartPending = anyStartPending || c->startPending_;
            c->ReleaseHandle();
        }
        go->ReleaseHandle();
        if (go->tag != GameObject::Tag::kUntagged) UnlistTag(go, go->tag.str());
        objects_[go->index_] = nullptr;
        graveyard_.push_back(std::move(owned_[go->index_]));
        --liveObjects_;
    }
    // One sweep for the whole tree rather than one per component.
    if (anyStartPending)
        std::erase_if(pendingStarts_, [](const Component* c) { return c != nullptr && c->destroyPending_; });
}

// Follows the same order as for a tree, for one component. The component is moved to a graveyard
// instead of being freed, because its own method may be the one that asked for this.
void World::DestroyComponentNow(Component* c, bool runCallbacks) {
    c->destroyPending_ = true;
    if (runCallbacks) {
        DisableComponent(c);
        if (c->awoken_) CallHook(c, &Component::OnDestroy, "OnDestroy");
    }
    RemoveFromPhases(c);
    CancelInvokes(c, -1);
    StopRoutines(c, {});
    UnindexComponent(c);
    if (c->startPending_) std::erase(pendingStarts_, c);
    c->ReleaseHandle();
    auto& list = c->gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            c->gameObject_->ComponentsChanged();
            break;
        }
    }
}

void World::FreeDestroyed() {
    graveyard_.clear();
    componentGraveyard_.clear();
    deadScenes_.clear();
    CompactObjects();
}

// Goes ahead only with at least 64 holes that make up half the list: 64 of 128 are removed, 64 of
// 200 are left. Survivors keep their relative order, so tag lists and type buckets, which compare
// index_, remain sorted although the numbers change. objects_ and owned_ move in step.
void World::CompactObjects() {
    std::size_t holes = objects_.size() - liveObjects_;
    if (holes < kCompactHoles || holes * 2 < objects_.size()) return;
    ++structureChanges_;
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (objects_[r] == nullptr) continue;
        objects_[r]->index_ = w;
        objects_[w] = objects_[r];
        owned_[w] = std::move(owned_[r]);
        ++w;
    }
    objects_.resize(w);
    owned_.resize(w);
}

// Moves a root object into a scene made on first use. loadedScenes leaves that scene out, so
// LoadScene does not unload it.
void World::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr) return;
    if (go->transform_->parent() != nullptr) {
        WriteLog(LogLevel::Warning, "DontDestroyOnLoad only works for root objects ('" + go->name + "')");
        return;
    }
    Scene* keep = GetSceneByName(kDontDestroyOnLoad);
    if (keep == nullptr) keep = MakeScene(kDontDestroyOnLoad);
    go->SetSceneRecursive(keep);
}

// ---------------------------------------------------------------- scenes

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : world_->objects())
        if (go != nullptr && go->scene() == this && go->transform()->parent() == nullptr) out.push_back(go);
    return out;
}

Scene* World::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->name_ != kDontDestroyOnLoad) out.push_back(s.get());
    return out;
}

// Inside a frame the request is only queued, and true then means accepted, not loaded. Otherwise
// Prepare comes before any unloading, so a scene that cannot be prepared leaves the present ones
// loaded. The new scene is made active before Build, so root objects created there join it.
bool World::LoadScene(std::string_view name, bool additive) {
    if (inStep_) {
        pendingScenes_.push_back({std::string(name), additive, false});
        return true;
    }
    if (sceneLoader_ == nullptr) {
        WriteLog(LogLevel::Error, "Scene '" + std::string(name) + "' couldn't be loaded: no content is set up");
        return false;
    }
    if (!sceneLoader_->Prepare(*this, name)) return false;
    if (!additive) {
        for (Scene* s : loadedScenes())
            UnloadSceneNow(s);
    }
    Scene* scene = MakeScene(name);
    activeScene_ = scene;
    sceneLoader_->Build(*this, *scene);
    for (auto& callback : std::vector<std::function<void(Scene&)>>(sceneLoaded))
        callback(*scene);
    return true;
}

bool World::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) return false;
    if (inStep_) {
        pendingScenes_.push_back({std::string(name), false, true});
        return true;
    }
    UnloadSceneNow(scene);
    return true;
}

void World::UnloadSceneNow(Scene* scene) {
    // Cleared first: what its objects do as they go can tell an unload from an ordinary destroy.
    scene->loaded_ = false;
    for (GameObject* go : scene->GetRootGameObjects())
        if (!go->destroyPending_) DestroyTree(go, true);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> dead = std::move(*it);
    scenes_.erase(it);
    // The last of the scenes still listed takes over. With none left the active scene is null, and
    // CreateGameObject makes an Untitled one when it needs it.
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (Scene* s : loadedScenes())
            activeScene_ = s;
    }
    // Destroyed objects may still point at the scene until they are freed.
    deadScenes_.push_back(std::move(dead));
}

void World::ApplyPendingScenes() {
    if (pendingScenes_.empty()) return;
    std::vector<PendingScene> pending;
    // Swapped out first, so that a request arriving while these are handled does not disturb the
    // loop.
    pending.swap(pendingScenes_);
    inStep_ = false;  // so that the requests below run now
    for (const PendingScene& p : pending) {
        if (p.unload) {
            UnloadScene(p.name);
        } else {
            LoadScene(p.name, p.additive);
        }
    }
    inStep_ = true;
}

// ---------------------------------------------------------------- log

void World::WriteLog(LogLevel level, std::string_view text) {
    // Counted even when nobody listens; the record with its copy of the text is built only if
    // there are sinks.
    ++logCounts_[static_cast<int>(level)];
    if (logSinks_.empty()) return;
    LogRecord record{level, std::string(text), frameCount_, time_};
    for (const auto& sink : logSinks_)
        sink(record);
}

}  // namespace sortie::engine
