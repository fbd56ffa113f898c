/*
 * Lists the JSON files of a content folder and turns them into game objects: prefabs become cached
 * templates, scenes become root objects handed to the world. Index registers names and shared
 * assets, and Parsed parses a document when it is first needed. BuildDocument makes the objects
 * through BuildNode, which recurses into children and clones nested prefabs, while a Reader tracks
 * the JSON path and collects references to bind once the objects exist. The stack building_ holds
 * the documents under construction and serves cycle detection, the depth limit and error texts. A
 * scene is loaded in two steps, Prepare and then Build.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>

#include "engine/content/ContentParser.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace sortie::engine {

namespace {
// The file's bytes in one read into a string of its size, rather than through a stream and a copy of it.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
    // Opened at the end so that tellg gives the size; seekg goes back to the start before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // tellg gives -1 when it fails, which the cast below would turn into a huge size.
    if (size < 0) return false;
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank meanwhile keeps what was read; a read error is a failure.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets eofbit and failbit but not badbit, so a file that shrank still counts as
    // read.
    return !in.bad();
}

// Whether a document may carry "assets", which the library must know from the start: a document that does not
// spell the word, even through an escape, cannot.
bool MayShareAssets(std::string_view text) {
    return text.find("assets") != std::string_view::npos || text.find("\\u") != std::string_view::npos;
}

// Keys that begin with "//" are skipped wherever keys are checked, so content can carry remarks.
// rfind from position 0 can match only there, which makes this a prefix test.
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// The keys BuildNode accepts on an object. It refuses others, so a new key has to be added here as
// well as read there.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab", "overrides"};
const std::set<std::string, std::less<>> kDocumentKeys = {"kind", "object", "objects", "assets"};
}  // namespace

// Reads one document's fields: keeps the JSON path for messages and the references to bind at the end.
class ContentLibrary::Reader : public FieldReader {
public:
    // Keeps references to both arguments, so the document has to outlive the reader.
    Reader(ContentLibrary& library, const Document& doc) : library_(library), doc_(doc) {}

    [[noreturn]] void Fail(const std::string& message) override { throw ContentError(Where() + ": " + message); }
    // The text goes on keys_ and the step keeps its place there. Entering a new step also drops
    // the place of an earlier exception, which must have been handled if reading goes on.
    void Enter(std::string_view key) override {
        keys_.emplace_back(key);
        path_.push_back({keys_.size() - 1, false});
        unwoundAt_.clear();
    }
    void Enter(std::size_t index) override {
        path_.push_back({index, true});
        unwoundAt_.clear();
    }
    // Undoes the last Enter. keys_ holds text for key steps only, so it shrinks only when the step
    // left is a key; otherwise the places kept in later steps would point at the wrong text.
    void Leave() override {
        if (!path_.back().isIndex) keys_.pop_back();
        path_.pop_back();
    }
    // Keeps the first place recorded since the last Enter. Later calls, made when inner steps are
    // already gone, would give a shorter and less useful path.
    void Unwinding() override {
        if (unwoundAt_.empty()) unwoundAt_ = Where();
    }

    // A field read again (a nested prefab's component, then an override of it) replaces its value, and the
    // references the first read deferred would bind into storage that may be gone: they are keyed by component
    // and field path, so that the later read voids them.
    void DeferReference(const nlohmann::json& spec, std::function<std::string(GameObject*)> bind) override {
        // The place is written out now, because the path will have been left by the time
        // ResolveAll needs it for a message.
        pending_.push_back({spec, std::move(bind), Where()});
        if (component_ == nullptr) return;
        // The map holds positions in pending_, not pointers, since the vector may move as it
        // grows. If entry 0 came from field "target" and a second read of that field adds entry 3,
        // entry 0 loses its bind and the slot moves on to 3.
        auto [slot, fresh] = byField_.try_emplace(Key{Address(component_), FieldPath()}, pending_.size() - 1);
        if (!fresh) {
            pending_[slot->second].bind = nullptr;
            slot->second = pending_.size() - 1;
        }
    }
    // Voids the references deferred for the current field and for what lies beneath it, such as
    // the elements of a list. Entries of pending_ are emptied rather than erased, which keeps the
    // positions held in byField_ right.
    void ForgetReferences() override {
        if (component_ == nullptr || byField_.empty()) return;
        std::string field = FieldPath();
        // Keys sort by component and then by path, so those that start with this field's path
        // follow each other from here.
        auto it = byField_.lower_bound(Key{Address(component_), field});
        while (it != byField_.end() && it->first.first == Address(component_) && it->first.second.starts_with(field)) {
            const std::string& key = it->first.second;
            // For "clips" this takes "clips" and "clips/0" but not "clipsExtra". A key like
            // "clips-b" sorts before "clips/0", so a mismatch is stepped over instead of ending
            // the loop.
            if (key.size() == field.size() || key[field.size()] == '/') {
                pending_[it->second].bind = nullptr;
                it = byField_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The document's own assets come before the shared ones, so a local definition hides a shared
    // one of the same name.
    const nlohmann::json* FindAsset(std::string_view name) override {
        auto local = doc_.json.find("assets");
        if (local != doc_.json.end() && local->is_object()) {
            auto it = local->find(name);
            if (it != local->end()) return &*it;
        }
        return library_.FindAsset(name);
    }

    std::string Where() const {
        std::vector<std::string> steps;
        steps.reserve(path_.size());
        for (const Step& step : path_)
            steps.push_back(Text(step));
        return doc_.file + ": " + PathText(steps);
    }
    // Where an exception that names no place left the document.
    std::string FailedAt() const { return unwoundAt_.empty() ? Where() : unwoundAt_; }

    // A component's fields from spec; "path" is an override's.
    void ReadComponent(Component* c, const nlohmann::json& spec, bool allowPath) {
        // Clears component_ on the way out, also when an exception leaves; otherwise a later
        // reference would be keyed to a component that is no longer being read.
        struct Leaving {
            Reader& r;
            ~Leaving() { r.component_ = nullptr; }
        } leaving{*this};
        component_ = c;
        // Field paths are counted from here, so they don't depend on where the spec stands.
        // "target" read under components/0 and again under overrides/2 gives the same key, which
        // is how the override voids the first reference.
        fieldBase_ = path_.size();
        const TypeInfo& type = c->type();
        // The JSON library keeps object keys sorted by default, so fields are read in key order
        // and not in the order they are written.
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || IsComment(key) || (allowPath && key == "path")) continue;
            FieldScope s(*this, key);
            // Handled before the lookup in the type, so "enabled" goes to the component itself and
            // needs no registered field.
            if (key == "enabled") {
                bool enabled = true;
                FieldTraits<bool>::Read(it.value(), enabled, *this);
                c->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* f = type.FindField(key);
            if (f == nullptr) Fail("unknown field '" + Excerpt(key) + "' of " + type.name);
            f->read(c, it.value(), *this);
        }
    }

    // Binds every reference once the whole document exists.
    void ResolveAll(const std::vector<GameObject*>& roots, bool isScene) {
        // Runs after the objects are built because a reference may name an object that stands
        // later in the document. Building a prefab from here uses a Reader of its own, so this
        // list doesn't grow under the loop.
        for (const Pending& p : pending_) {
            if (!p.bind) continue;  // replaced by a later read of its field
            GameObject* target = nullptr;
            std::string what;
            // When a spec has both keys, "ref" wins and "prefab" is not looked at.
            if (auto ref = p.spec.find("ref"); ref != p.spec.end()) {
                if (!ref->is_string()) throw ContentError(p.where + ": \"ref\" must be a path string");
                what = ref->get<std::string>();
                target = FindInDocument(roots, isScene, what);
                if (target == nullptr)
                    throw ContentError(p.where + ": reference to a missing object '" + Excerpt(what) + "'");
            } else {
                auto name = p.spec.find("prefab");
                if (name == p.spec.end() || !name->is_string())
                    throw ContentError(p.where + ": \"prefab\" must be a resource name");
                what = name->get<std::string>();
                target = library_.PrefabForReference(what, p.where, *this);
            }
            // The bind function reports a problem as text, and an empty string means that it
            // succeeded. The text is placed at the field where the reference was read.
            std::string error = p.bind(target);
            if (!error.empty()) throw ContentError(p.where + ": '" + Excerpt(what) + "': " + error);
        }
    }

    std::vector<GameObject*> tops;   // every object made at the top, for clean-up on failure
    std::vector<std::string> notes;  // what the check reports of a document that builds
    Depths depths;                   // of what was built

private:
    struct Pending {
        nlohmann::json spec;
        std::function<std::string(GameObject*)> bind;  // empty once void
        std::string where;
    };
    using Key = std::pair<std::uintptr_t, std::string>;  // component, field path inside it
    // A step of the path: an index, written out only when a message or a reference needs it (a list of thousands
    // of numbers enters each), or the place of a key in keys_.
    struct Step {
        // For an index step the number itself; for a key step, the position of its text in keys_.
        std::size_t index;
        bool isIndex;
    };
    std::string Text(const Step& step) const { return step.isIndex ? std::to_string(step.index) : keys_[step.index]; }

    // As integers the addresses have a plain order, which the map and the range scan in
    // ForgetReferences rely on.
    static std::uintptr_t Address(const Component* c) { return reinterpret_cast<std::uintptr_t>(c); }
    std::string FieldPath() const {
        std::string out;
        for (std::size_t i = fieldBase_; i < path_.size(); ++i)
            out += (i > fieldBase_ ? "/" : "") + Text(path_[i]);
        return out;
    }

    // A prefab's paths start below its root ("" or "." is the root); a scene's start with a root object's name.
    static GameObject* FindInDocument(const std::vector<GameObject*>& roots, bool isScene, const std::string& path) {
        if (roots.empty()) return nullptr;
        if (!isScene) {
            // The root is answered here, since the search below starts beneath it.
            if (path.empty() || path == ".") return roots[0];
            Transform* t = roots[0]->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        // "Tower/Gun" splits into the root name "Tower" and the rest "Gun". If two roots are
        // called "Tower", the second is tried when the first has no "Gun"; a path without a slash
        // takes the first root of that name.
        for (GameObject* root : roots) {
            if (root->name != first) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    ContentLibrary& library_;
    const Document& doc_;
    std::vector<Step> path_;
    std::vector<std::string> keys_;  // the keys on the path, in order
    // The place where an exception passed, or empty; see Unwinding and FailedAt.
    std::string unwoundAt_;
    std::vector<Pending> pending_;
    std::map<Key, std::size_t> byField_;  // the live pending reference of each field path
    Component* component_ = nullptr;      // whose fields are being read
    std::size_t fieldBase_ = 0;           // where its fields start in path_
};

// Throws ContentError when the folder is missing or is not a directory. Faults in single files
// don't throw here; they are kept for Check or for the first use of the document.
ContentLibrary::ContentLibrary(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec))
        throw ContentError("content folder '" + folder_.string() + "' does not exist");
    Index();
}

// Takes the scene loader away only if the world still gives this library as its own, so another
// library made on the same world leaves the installed one's loader in place.
ContentLibrary::~ContentLibrary() {
    if (world_.GetSystem<ContentLibrary>() == this) world_.SetSceneLoader(nullptr);
}

// The library has to be a system of the world, not just its scene loader: Resources::Load and
// AssetReader find it through GetSystem.
ContentLibrary& ContentLibrary::Install(World& world, std::filesystem::path folder) {
    ContentLibrary& library = world.AddSystem<ContentLibrary>(world, std::move(folder));
    world.SetSceneLoader(&library);
    return library;
}

void ContentLibrary::Index() {
    // The folder was there a moment ago; a listing that breaks off is reported, and what it listed is kept.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder_,
                                                     std::filesystem::directory_options::skip_permission_denied, ec);
    // The error code is tested first, so a listing that failed ends the loop. An entry whose own
    // type can't be read is passed over and does not end it.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) indexErrors_.push_back(folder_.string() + ": the folder cannot be listed: " + ec.message());
    // Makes the result independent of the order in which the system lists files. It decides which
    // document wins when two define the same asset.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        auto doc = std::make_unique<Document>();
        std::filesystem::path rel = path.lexically_relative(folder_);
        // Taken before replace_extension changes rel. "Units/Jet.json" gives the file
        // "Units/Jet.json", the name "Units/Jet" and the short name "Jet".
        doc->file = rel.generic_string();
        doc->name = rel.replace_extension().generic_string();
        // An unreadable file stays in the index with its error, so asking for it tells the real
        // reason. It is marked parsed, or Parsed would parse the empty text and overwrite that
        // error.
        if (!ReadWholeFile(path, doc->text)) {
            doc->parseError = "the file cannot be read";
            doc->text.clear();
            doc->parsed = true;
        } else if (MayShareAssets(doc->text)) {
            Parsed(doc.get());
        }
        Document* raw = doc.get();
        byName_[raw->name] = raw;
        byShortName_[std::filesystem::path(raw->name).filename().string()].push_back(raw);
        if (raw->parsed && raw->parseError.empty()) {
            auto assets = raw->json.find("assets");
            if (assets != raw->json.end() && assets->is_object()) {
                for (auto asset = assets->begin(); asset != assets->end(); ++asset) {
                    // The first definition stays and later ones are reported. The table points
                    // into the document's parsed JSON, so that JSON must not be changed or moved
                    // once it is indexed.
                    auto [slot, fresh] = assets_.try_emplace(asset.key(), &asset.value(), raw);
                    if (!fresh)
                        indexErrors_.push_back(raw->file + ": " + FieldReader::PathText({"assets", asset.key()}) +
                                               ": asset already defined in " + slot->second.second->file);
                }
            }
        }
        docs_.push_back(std::move(doc));
    }
}

// Parses at most once. A failure is stored in parseError and not thrown, so callers have to look
// at it before they use the JSON; kind stays empty when it is absent or not a string.
ContentLibrary::Document* ContentLibrary::Parsed(Document* doc) {
    if (doc->parsed) return doc;
    doc->parsed = true;
    doc->parseError = ContentParser::Parse(doc->text, doc->json, kMaxValueLevels);
    // Swapping with a temporary gives the memory back, which clear() need not do; the text isn't
    // used after the parse.
    std::string().swap(doc->text);
    if (doc->parseError.empty()) {
        if (!doc->json.is_object()) {
            doc->parseError = "a document must be a JSON object";
        } else if (auto kind = doc->json.find("kind"); kind != doc->json.end() && kind->is_string()) {
            doc->kind = kind->get<std::string>();
        }
    }
    return doc;
}

// The full name is tried first, then the short name if just one document has it. With "Jet" and
// "Enemy/Jet", the name "Jet" means the first. An ambiguous short name gives nullptr, as an
// unknown one does.
const ContentLibrary::Document* ContentLibrary::FindDocument(std::string_view name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return Parsed(it->second);
    auto shortIt = byShortName_.find(name);
    if (shortIt != byShortName_.end() && shortIt->second.size() == 1) return Parsed(shortIt->second.front());
    return nullptr;
}

// Like FindDocument, but throws with the reason. The document returned may still carry a parse
// error.
const ContentLibrary::Document& ContentLibrary::Resolve(std::string_view name) const {
    if (const Document* doc = FindDocument(name)) return *doc;
    auto shortIt = byShortName_.find(name);
    // A short name that is known here must belong to several documents, because FindDocument would
    // have returned a single one.
    if (shortIt != byShortName_.end()) {
        std::string all;
        for (const Document* d : shortIt->second)
            all += (all.empty() ? "" : ", ") + d->name;
        throw ContentError("content name '" + std::string(name) + "' is ambiguous: " + all);
    }
    throw ContentError("no content named '" + FieldReader::Excerpt(name) + "' in " + folder_.string());
}

// Parses the documents that were not needed until now, so the first call can be slow.
std::vector<const ContentLibrary::Document*> ContentLibrary::documents() const {
    std::vector<const Document*> out;
    for (const auto& d : docs_)
        out.push_back(Parsed(d.get()));
    return out;
}

// The pointer leads into the defining document's JSON, which this library owns.
const nlohmann::json* ContentLibrary::FindAsset(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.first;
}

std::string ContentLibrary::ChainText(const std::string& last) const {
    std::vector<std::string> names;
    for (const Building& b : building_)
        names.push_back(b.name);
    names.push_back(last);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Long chains keep their first four and last three names. With 12 names, 0 to 3 are
        // followed by the ellipsis and then by 9, 10 and 11.
        if (names.size() > 8 && i == 4) {
            out += " > \u2026";
            i = names.size() - 3;
        }
        out += (out.empty() ? "" : " > ") + FieldReader::Excerpt(names[i]);
    }
    return out;
}

// Gets a prefab's template for use inside another document and adds its depth to that document's.
// The limit is tested before the build, to stop recursion, and after it, because a cached template
// brings levels that never went through building_.
GameObject* ContentLibrary::NestedTemplate(const Document& doc, const std::string& where, Depths& into) {
    auto tooDeep = [&](int inside) {
        // Tells the catch blocks further out that this message already names the chain, so they
        // pass it on instead of adding a prefix at each level.
        chainTooDeep_ = true;
        throw ContentError(where + ": prefabs nest deeper than " + std::to_string(kMaxPrefabLevels) +
                           " levels: " + ChainText(doc.name) +
                           (inside > 0 ? " and " + std::to_string(inside) + " more inside it" : ""));
    };
    // Refused before it is built: building it would recurse deeper still.
    auto cached = templates_.find(doc.name);
    bool built = cached != templates_.end() && cached->second;
    if (!built && building_.size() >= static_cast<std::size_t>(kMaxPrefabLevels)) tooDeep(0);
    GameObject* tmpl = LoadTemplate(doc.name);
    // Filled in by BuildDocument, so it can be read only after LoadTemplate.
    const Depths& d = depths_[doc.name];
    // d.prefabs counts the prefab's own level too. Two documents under construction and a prefab
    // of 3 levels make 5, and the message then speaks of 2 more inside it.
    if (building_.size() + static_cast<std::size_t>(d.prefabs) > static_cast<std::size_t>(kMaxPrefabLevels))
        tooDeep(d.prefabs - 1);
    // One level more than the nested prefab, or the deepest seen so far if that is greater.
    into.prefabs = std::max(into.prefabs, d.prefabs + 1);
    return tmpl;
}

GameObject* ContentLibrary::PrefabForReference(const std::string& name, const std::string& where, Reader& r) {
    try {
        const Document& doc = Resolve(name);
        // The root is known once a prefab's objects stand and its references are being bound. So
        // prefabs A and B may refer to each other: B, built while A binds, gets A's root. While A
        // is still making its objects the root is null, and LoadTemplate refuses the cycle.
        for (const Building& b : building_)
            if (b.name == doc.name && b.root != nullptr) return b.root;  // a prefab that names itself
        return NestedTemplate(doc, where, r.depths);
    } catch (const ContentError& e) {
        if (chainTooDeep_ && building_.size() > 1) throw;  // placed where the chain ends; the first names its start
        chainTooDeep_ = false;
        throw ContentError(where + ": prefab '" + FieldReader::Excerpt(name) + "': " + e.what());
    }
}

GameObject* ContentLibrary::LoadTemplate(std::string_view name) {
    const Document& doc = Resolve(name);
    // A parse error is left for BuildDocument to report, since kind means nothing in a document
    // that failed to parse.
    if (doc.parseError.empty() && doc.kind != "prefab")
        throw ContentError(doc.file + ": '" + doc.name + "' is a " +
                           (doc.kind.empty() ? "document" : FieldReader::Excerpt(doc.kind)) + ", not a prefab");
    auto cached = templates_.find(doc.name);
    if (cached != templates_.end() && cached->second) return cached->second.get();
    // Reached through nesting that leads back to a document under construction; without this the
    // build would recurse again.
    for (const Building& b : building_)
        if (b.name == doc.name) throw ContentError(doc.file + ": prefab '" + doc.name + "' contains itself");
    std::vector<GameObject*> roots = BuildDocument(doc);
    // Stored only after a complete build. A prefab that failed is not remembered, so the next
    // request builds it again and reports the same error.
    templates_[doc.name] = roots.front();
    return roots.front();
}

// Gives the cached template itself and not a copy, so while it is cached two loads of one name
// return the same object. A content error is logged and becomes nullptr.
GameObject* ContentLibrary::Load(std::string_view name) {
    try {
        return LoadTemplate(name);
    } catch (const ContentError& e) {
        Debug::LogError(std::string("Resources.Load: ") + e.what());
        return nullptr;
    }
}

namespace {
// Checks a component's spec before anything is added to the object, and fails at the place the
// reader stands at.
const TypeInfo& ComponentType(const nlohmann::json& spec, FieldReader& r) {
    if (!spec.is_object()) r.Fail("expected a component {\"type\": \"Type\", fields...}");
    auto type = spec.find("type");
    if (type == spec.end() || !type->is_string()) r.Fail("a component needs \"type\"");
    std::string name = type->get<std::string>();
    if (name == "Transform") r.Fail("the transform is set by the object's position, rotation and scale");
    const TypeInfo* info = Registry::Instance().Find(name);
    if (info == nullptr) {
        // Makes the reported path end at "type", where the wrong name is written.
        FieldScope s(r, "type");
        r.Fail("unknown component type '" + FieldReader::Excerpt(name) + "'");
    }
    if (!info->create) r.Fail("component type '" + name + "' cannot be created from content");
    return *info;
}

// Takes the first match in component order. IsA also accepts a component whose own type is more
// specific than the one named; ReadComponent then looks fields up in the component's own type.
Component* FindOfType(GameObject* go, const TypeInfo& type) {
    for (const auto& c : go->components())
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}

std::string Levels(int n) {
    return std::to_string(n) + " levels";
}
}  // namespace

// Builds one object and its subtree, with level 0 for a root. The steps run in a fixed order:
// create or clone, set the object's own values, then components, children and overrides, so that
// an override can also reach what this node added.
GameObject* ContentLibrary::BuildNode(const nlohmann::json& node, Transform* parent, int level, Reader& r) {
    if (!node.is_object()) r.Fail("expected an object, found " + std::string(node.type_name()));
    if (level >= kMaxObjectLevels) r.Fail("objects nest deeper than " + Levels(kMaxObjectLevels));
    // Unknown keys are refused before an object is made, so a misspelt key is an error and not a
    // silent default.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!kObjectKeys.contains(it.key()) && !IsComment(it.key())) {
            FieldScope s(r, it.key());
            r.Fail("unknown key '" + FieldReader::Excerpt(it.key()) + "' of an object");
        }
    }
    bool nested = node.contains("prefab");
    GameObject* go = nullptr;
    if (nested) {
        FieldScope s(r, "prefab");
        std::string name;
        ReadField(node["prefab"], name, r);
        GameObject* tmpl = nullptr;
        int levels = 1;
        try {
            const Document& doc = Resolve(name);
            // Unlike a reference, nesting can't use a root that is still being built, so a
            // document on the stack is refused here.
            for (const Building& b : building_)
                if (b.name == doc.name) r.Fail("prefab '" + FieldReader::Excerpt(name) + "' contains itself");
            tmpl = NestedTemplate(doc, r.Where(), r.depths);
            levels = depths_[doc.name].objects;
        } catch (const ContentError& e) {
            if (chainTooDeep_ && building_.size() > 1) throw;  // placed where the chain ends; the first names its start
            chainTooDeep_ = false;
            r.Fail("nested prefab '" + FieldReader::Excerpt(name) + "': " + e.what());
        }
        // A prefab of 2 object levels placed at level 3 fills levels 3 and 4, so 3 + 2 = 5 is
        // compared with the limit. A plain object at level 3 counts as 4.
        if (level + levels > kMaxObjectLevels)
            r.Fail("objects nest deeper than " + Levels(kMaxObjectLevels) + " (prefab '" + FieldReader::Excerpt(name) +
                   "' adds " + std::to_string(levels) + ")");
        r.depths.objects = std::max(r.depths.objects, level + levels);
        // A clone, so the changes below don't reach the cached template or its other uses.
        go = world_.CloneAsset(tmpl);
        go->name = tmpl->name;
    } else {
        r.depths.objects = std::max(r.depths.objects, level + 1);
        go = world_.CreateAsset("GameObject");
    }
    if (parent != nullptr) {
        go->transform()->SetParent(parent, false);
    } else {
        // Only roots are listed for clean-up, as children hang below them. It is done before the
        // fields are read, so a failure there still finds the object.
        r.tops.push_back(go);
    }
    // From here on an absent key leaves the value as it is, which for a nested prefab is the value
    // from its template.
    if (node.contains("name")) {
        FieldScope s(r, "name");
        ReadField(node["name"], go->name, r);
    }
    if (node.contains("tag")) {
        FieldScope s(r, "tag");
        std::string tag = go->tag;
        ReadField(node["tag"], tag, r);
        go->tag = tag;
    }
    if (node.contains("layer")) {
        FieldScope s(r, "layer");
        int layer = 0;
        ReadField(node["layer"], layer, r);
        if (layer < 0 || layer > 31) r.Fail("a layer is 0..31");
        go->SetLayer(layer);
    }
    if (node.contains("active")) {
        FieldScope s(r, "active");
        bool active = true;
        ReadField(node["active"], active, r);
        go->SetActive(active);
    }
    if (node.contains("position")) {
        FieldScope s(r, "position");
        Vector3 p;
        ReadField(node["position"], p, r);
        go->transform()->SetLocalPosition(p);
    }
    if (node.contains("rotation")) {
        FieldScope s(r, "rotation");
        const auto& rot = node["rotation"];
        // Three numbers, as in [0, 90, 0], are Euler angles; anything else is read as a
        // quaternion, whose reader judges its form.
        if (rot.is_array() && rot.size() == 3) {
            Vector3 e;
            ReadField(rot, e, r);
            go->transform()->SetLocalEulerAngles(e);
        } else {
            Quaternion q;
            ReadField(rot, q, r);
            go->transform()->SetLocalRotation(q);
        }
    }
    if (node.contains("scale")) {
        FieldScope s(r, "scale");
        Vector3 sc;
        ReadField(node["scale"], sc, r);
        go->transform()->SetLocalScale(sc);
    }
    if (node.contains("components")) {
        FieldScope s(r, "components");
        const auto& list = node["components"];
        if (!list.is_array()) r.Fail("expected a list of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope item(r, i);
            const TypeInfo& type = ComponentType(list[i], r);
            // On a nested prefab a component of the type is changed, not added again.
            Component* c = nested ? FindOfType(go, type) : nullptr;
            // A plain object gets a new component for each entry, even for a repeated type. On a
            // nested prefab a second entry of the same type changes the component that the first
            // one found or added.
            if (c == nullptr) c = go->AddComponent(type);
            r.ReadComponent(c, list[i], false);
        }
    }
    if (node.contains("children")) {
        FieldScope s(r, "children");
        const auto& list = node["children"];
        if (!list.is_array()) r.Fail("expected a list of objects");
        // A path finds the first of siblings that share a name; a nested prefab's own children count too.
        std::set<std::string, std::less<>> names;
        for (const Transform* child : go->transform()->children())
            names.insert(child->gameObject()->name);
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope item(r, i);
            GameObject* child = BuildNode(list[i], go->transform(), level + 1, r);
            // Only a note for Check, since the document still builds; references and overrides by
            // path just can't reach the second one by name.
            if (!names.insert(child->name).second)
                r.notes.push_back(r.Where() + ": a second child named '" + FieldReader::Excerpt(child->name) +
                                  "' under '" + FieldReader::Excerpt(go->name) + "'; paths find the first");
        }
    }
    // Read last, so these values replace what the components above set, and re-reading a field
    // voids the reference deferred for it.
    if (node.contains("overrides")) {
        FieldScope s(r, "overrides");
        const auto& list = node["overrides"];
        if (!list.is_array()) r.Fail("expected a list of overrides");
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope item(r, i);
            const auto& o = list[i];
            const TypeInfo& type = ComponentType(o, r);
            std::string path;
            if (auto p = o.find("path"); p != o.end()) {
                FieldScope ps(r, "path");
                ReadField(*p, path, r);
            }
            GameObject* target = go;
            // No path, an empty one or "." means this object itself.
            if (!path.empty() && path != ".") {
                Transform* t = go->transform()->Find(path);
                if (t == nullptr) r.Fail("override of a missing object '" + FieldReader::Excerpt(path) + "'");
                target = t->gameObject();
            }
            Component* c = FindOfType(target, type);
            if (c == nullptr)
                r.Fail("object '" + FieldReader::Excerpt(target->name) + "' has no " + type.name + " to override");
            r.ReadComponent(c, o, true);
        }
    }
    return go;
}

// Builds a prefab or scene document completely or not at all. The roots returned belong to the
// caller, which caches, adopts or destroys them.
std::vector<GameObject*> ContentLibrary::BuildDocument(const Document& doc) {
    if (!doc.parseError.empty()) throw ContentError(doc.file + ": " + doc.parseError);
    // An empty stack means a new outermost build, so a flag left by an earlier failure must not
    // affect its messages.
    if (building_.empty()) chainTooDeep_ = false;
    Reader r(*this, doc);
    for (auto it = doc.json.begin(); it != doc.json.end(); ++it) {
        if (!kDocumentKeys.contains(it.key()) && !IsComment(it.key()))
            throw ContentError(doc.file + ": " + FieldReader::PathText({it.key()}) + ": unknown key of a document");
    }
    bool isScene = doc.kind == "scene";
    if (doc.kind != "prefab" && !isScene)
        throw ContentError(doc.file + ": /kind: expected \"prefab\" or \"scene\" to build, found \"" +
                           FieldReader::Excerpt(doc.kind) + "\"");
    // From here each way out has to pop this entry, through discard or at the end. The checks
    // above throw before the push and so leave the stack alone.
    building_.push_back({doc.name, nullptr});
    std::vector<GameObject*> roots;
    // Nothing half-built stays: the objects never woke, so no callbacks run.
    auto discard = [&] {
        for (GameObject* go : r.tops)
            world_.DestroyImmediate(go);
        building_.pop_back();
    };
    try {
        if (isScene) {
            FieldScope s(r, "objects");
            auto objects = doc.json.find("objects");
            if (objects == doc.json.end() || !objects->is_array()) r.Fail("a scene needs a list of objects");
            std::set<std::string, std::less<>> names;
            for (std::size_t i = 0; i < objects->size(); ++i) {
                FieldScope item(r, i);
                GameObject* root = BuildNode((*objects)[i], nullptr, 0, r);
                roots.push_back(root);
                if (!names.insert(root->name).second)
                    r.notes.push_back(r.Where() + ": a second root object named '" + FieldReader::Excerpt(root->name) +
                                      "'; paths find the first");
            }
        } else {
            FieldScope s(r, "object");
            auto root = doc.json.find("object");
            if (root == doc.json.end()) r.Fail("a prefab needs \"object\": its root object");
            roots.push_back(BuildNode(*root, nullptr, 0, r));
            // Set before ResolveAll, so that a reference to this same prefab finds its root.
            building_.back().root = roots.front();
        }
        // Inside the try, so a reference that can't be bound also discards the objects.
        r.ResolveAll(roots, isScene);
    } catch (const ContentError&) {
        discard();
        throw;
    } catch (const std::exception& e) {
        // Whatever else a decoder or the JSON library raised becomes a content error, placed where it left.
        std::string where = r.FailedAt();
        discard();
        throw ContentError(where + ": " + ContentParser::Describe(e));
    } catch (...) {
        discard();
        throw;
    }
    building_.pop_back();
    // Recorded for NestedTemplate and BuildNode, which add these depths when another document
    // nests this one.
    depths_[doc.name] = r.depths;
    notes_[doc.name] = std::move(r.notes);
    return roots;
}

// Tries every document and returns the problems as text, going on after a failure. A prefab that
// fails is reported for itself and again for each document that nests it, as failures aren't
// cached.
std::vector<std::string> ContentLibrary::Check() {
    std::vector<std::string> problems = indexErrors_;
    for (const auto& doc : docs_) {
        Parsed(doc.get());
        try {
            if (!doc->parseError.empty()) throw ContentError(doc->file + ": " + doc->parseError);
            if (doc->kind == "prefab") {
                LoadTemplate(doc->name);
            } else if (doc->kind == "scene") {
                // Scenes are built just to see whether they can be, then destroyed; prefab
                // templates stay cached.
                for (GameObject* go : BuildDocument(*doc))
                    world_.DestroyImmediate(go);
            } else if (doc->kind != "assets") {
                throw ContentError(doc->file + ": /kind: expected \"prefab\", \"scene\" or \"assets\"");
            }
        } catch (const ContentError& e) {
            problems.push_back(e.what());
            continue;
        } catch (const std::exception& e) {
            problems.push_back(doc->file + ": " + ContentParser::Describe(e));
            continue;
        }
        // Reached only by documents without an error. The notes of a prefab that was already
        // cached come from its earlier build.
        if (auto notes = notes_.find(doc->name); notes != notes_.end())
            problems.insert(problems.end(), notes->second.begin(), notes->second.end());
    }
    return problems;
}

// First half of loading a scene: everything that can fail in the content happens here, before the
// world takes the objects. Returns false after logging, with nothing left prepared.
bool ContentLibrary::Prepare(World& world, std::string_view name) {
    // Roots from an earlier Prepare that no Build took over are destroyed first, or they would be
    // left behind.
    for (GameObject* go : prepared_)
        world.DestroyImmediate(go);
    prepared_.clear();
    try {
        const Document& doc = Resolve(name);
        if (doc.parseError.empty() && doc.kind != "scene")
            throw ContentError(doc.file + ": '" + doc.name + "' is not a scene");
        prepared_ = BuildDocument(doc);
        return true;
    } catch (const ContentError& e) {
        world.WriteLog(LogLevel::Error, "Scene '" + std::string(name) + "' couldn't be loaded: " + e.what());
        return false;
    }
}

// Second half, for use after a Prepare that succeeded. The swap empties prepared_, so the next
// Prepare doesn't destroy objects that now belong to the scene.
void ContentLibrary::Build(World& world, Scene& scene) {
    std::vector<GameObject*> roots;
    roots.swap(prepared_);
    world.AdoptAll(roots, &scene);
}

// Works on the current world's library. With no world or no library it logs an error and returns
// nullptr, so callers have to check the result.
GameObject* Resources::Load(std::string_view name) {
    World* world = World::Current();
    ContentLibrary* library = world ? world->GetSystem<ContentLibrary>() : nullptr;
    if (library == nullptr) {
        Debug::LogError("Resources.Load('" + std::string(name) + "'): no content is set up");
        return nullptr;
    }
    return library->Load(name);
}

}  // namespace sortie::engine
