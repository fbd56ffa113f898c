#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace sortie::engine {

namespace {
bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab", "overrides"};
const std::set<std::string, std::less<>> kDocumentKeys = {"kind", "object", "objects", "assets"};
}  // namespace

// Reads one document's fields: keeps the JSON path for messages and the references to bind at the end.
class ContentLibrary::Reader : public FieldReader {
public:
    Reader(ContentLibrary& library, const Document& doc) : library_(library), doc_(doc) {}

    [[noreturn]] void Fail(const std::string& message) override { throw ContentError(Where() + ": " + message); }
    void Enter(std::string_view key) override { path_.emplace_back(key); }
    void Enter(std::size_t index) override { path_.push_back(std::to_string(index)); }
    void Leave() override { path_.pop_back(); }

    void DeferReference(const nlohmann::json& spec, std::function<std::string(GameObject*)> bind) override {
        pending_.push_back({spec, std::move(bind), Where()});
    }

    const nlohmann::json* FindAsset(std::string_view name) override {
        auto local = doc_.json.find("assets");
        if (local != doc_.json.end() && local->is_object()) {
            auto it = local->find(name);
            if (it != local->end()) return &*it;
        }
        return library_.FindAsset(name);
    }

    std::string Where() const {
        std::string where = doc_.file + ": /";
        for (std::size_t i = 0; i < path_.size(); ++i)
            where += (i ? "/" : "") + path_[i];
        return where;
    }

    // Binds every reference once the whole document exists.
    void ResolveAll(const std::vector<GameObject*>& roots, bool isScene) {
        for (const Pending& p : pending_) {
            GameObject* target = nullptr;
            std::string what;
            if (p.spec.contains("ref")) {
                const auto& ref = p.spec["ref"];
                if (!ref.is_string()) throw ContentError(p.where + ": \"ref\" must be a path string");
                what = ref.get<std::string>();
                target = FindInDocument(roots, isScene, what);
                if (target == nullptr) throw ContentError(p.where + ": reference to a missing object '" + what + "'");
            } else {
                const auto& name = p.spec["prefab"];
                if (!name.is_string()) throw ContentError(p.where + ": \"prefab\" must be a resource name");
                what = name.get<std::string>();
                target = library_.PrefabForReference(what, p.where);
            }
            std::string error = p.bind(target);
            if (!error.empty()) throw ContentError(p.where + ": '" + what + "': " + error);
        }
    }

    std::vector<GameObject*> tops;  // every object made at the top, for clean-up on failure

private:
    struct Pending {
        nlohmann::json spec;
        std::function<std::string(GameObject*)> bind;
        std::string where;
    };

    // A prefab's paths start below its root ("" or "." is the root); a scene's start with a root object's name.
    static GameObject* FindInDocument(const std::vector<GameObject*>& roots, bool isScene, const std::string& path) {
        if (roots.empty()) return nullptr;
        if (!isScene) {
            if (path.empty() || path == ".") return roots[0];
            Transform* t = roots[0]->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        auto slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name != first) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    ContentLibrary& library_;
    const Document& doc_;
    std::vector<std::string> path_;
    std::vector<Pending> pending_;
};

ContentLibrary::ContentLibrary(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec))
        throw ContentError("content folder '" + folder_.string() + "' does not exist");
    Index();
}

ContentLibrary::~ContentLibrary() {
    if (world_.GetSystem<ContentLibrary>() == this) world_.SetSceneLoader(nullptr);
}

ContentLibrary& ContentLibrary::Install(World& world, std::filesystem::path folder) {
    ContentLibrary& library = world.AddSystem<ContentLibrary>(world, std::move(folder));
    world.SetSceneLoader(&library);
    return library;
}

void ContentLibrary::Index() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        auto doc = std::make_unique<Document>();
        std::filesystem::path rel = std::filesystem::relative(path, folder_);
        doc->file = rel.generic_string();
        doc->name = rel.replace_extension().generic_string();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            doc->json = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            auto bracket = what.find("] ");
            doc->parseError = "invalid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        }
        if (doc->parseError.empty()) {
            if (!doc->json.is_object()) {
                doc->parseError = "a document must be a JSON object";
            } else if (auto kind = doc->json.find("kind"); kind != doc->json.end() && kind->is_string()) {
                doc->kind = kind->get<std::string>();
            }
        }
        Document* raw = doc.get();
        byName_[raw->name] = raw;
        byShortName_[std::filesystem::path(raw->name).filename().string()].push_back(raw);
        if (raw->parseError.empty()) {
            auto assets = raw->json.find("assets");
            if (assets != raw->json.end() && assets->is_object()) {
                for (auto it = assets->begin(); it != assets->end(); ++it) {
                    auto [slot, fresh] = assets_.try_emplace(it.key(), &it.value(), raw);
                    if (!fresh)
                        indexErrors_.push_back(raw->file + ": /assets/" + it.key() + ": asset already defined in " +
                                               slot->second.second->file);
                }
            }
        }
        docs_.push_back(std::move(doc));
    }
}

const ContentLibrary::Document* ContentLibrary::FindDocument(std::string_view name) const {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    auto shortIt = byShortName_.find(name);
    if (shortIt != byShortName_.end() && shortIt->second.size() == 1) return shortIt->second.front();
    return nullptr;
}

const ContentLibrary::Document& ContentLibrary::Resolve(std::string_view name) const {
    if (const Document* doc = FindDocument(name)) return *doc;
    auto shortIt = byShortName_.find(name);
    if (shortIt != byShortName_.end()) {
        std::string all;
        for (const Document* d : shortIt->second)
            all += (all.empty() ? "" : ", ") + d->name;
        throw ContentError("content name '" + std::string(name) + "' is ambiguous: " + all);
    }
    throw ContentError("no content named '" + std::string(name) + "' in " + folder_.string());
}

std::vector<const ContentLibrary::Document*> ContentLibrary::documents() const {
    std::vector<const Document*> out;
    for (const auto& d : docs_)
        out.push_back(d.get());
    return out;
}

const nlohmann::json* ContentLibrary::FindAsset(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.first;
}

GameObject* ContentLibrary::PrefabForReference(const std::string& name, const std::string& where) {
    try {
        const Document& doc = Resolve(name);
        for (const Building& b : building_)
            if (b.name == doc.name && b.root != nullptr) return b.root;  // a prefab that names itself
        return LoadTemplate(doc.name);
    } catch (const ContentError& e) {
        throw ContentError(where + ": prefab '" + name + "': " + e.what());
    }
}

GameObject* ContentLibrary::LoadTemplate(std::string_view name) {
    const Document& doc = Resolve(name);
    if (doc.parseError.empty() && doc.kind != "prefab")
        throw ContentError(doc.file + ": '" + doc.name + "' is a " + (doc.kind.empty() ? "document" : doc.kind) +
                           ", not a prefab");
    auto cached = templates_.find(doc.name);
    if (cached != templates_.end() && cached->second) return cached->second.get();
    for (const Building& b : building_)
        if (b.name == doc.name) throw ContentError(doc.file + ": prefab '" + doc.name + "' contains itself");
    std::vector<GameObject*> roots = BuildDocument(doc);
    templates_[doc.name] = roots.front();
    return roots.front();
}

GameObject* ContentLibrary::Load(std::string_view name) {
    try {
        return LoadTemplate(name);
    } catch (const ContentError& e) {
        Debug::LogError(std::string("Resources.Load: ") + e.what());
        return nullptr;
    }
}

namespace {
void ReadComponentFields(Component* c, const nlohmann::json& spec, FieldReader& r, bool allowPath) {
    const TypeInfo& type = c->type();
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || IsComment(key) || (allowPath && key == "path")) continue;
        FieldScope s(r, key);
        if (key == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::Read(it.value(), enabled, r);
            c->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (f == nullptr) r.Fail("unknown field '" + key + "' of " + type.name);
        f->read(c, it.value(), r);
    }
}

const TypeInfo& ComponentType(const nlohmann::json& spec, FieldReader& r) {
    if (!spec.is_object()) r.Fail("expected a component {\"type\": \"Type\", fields...}");
    auto type = spec.find("type");
    if (type == spec.end() || !type->is_string()) r.Fail("a component needs \"type\"");
    std::string name = type->get<std::string>();
    if (name == "Transform") r.Fail("the transform is set by the object's position, rotation and scale");
    const TypeInfo* info = Registry::Instance().Find(name);
    if (info == nullptr) {
        FieldScope s(r, "type");
        r.Fail("unknown component type '" + name + "'");
    }
    if (!info->create) r.Fail("component type '" + name + "' cannot be created from content");
    return *info;
}

Component* FindOfType(GameObject* go, const TypeInfo& type) {
    for (const auto& c : go->components())
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}
}  // namespace

GameObject* ContentLibrary::BuildNode(const nlohmann::json& node, Transform* parent, Reader& r) {
    if (!node.is_object()) r.Fail("expected an object, found " + std::string(node.type_name()));
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!kObjectKeys.contains(it.key()) && !IsComment(it.key())) {
            FieldScope s(r, it.key());
            r.Fail("unknown key '" + it.key() + "' of an object");
        }
    }
    bool nested = node.contains("prefab");
    GameObject* go = nullptr;
    if (nested) {
        std::string name;
        {
            FieldScope s(r, "prefab");
            ReadField(node["prefab"], name, r);
            GameObject* tmpl = nullptr;
            try {
                const Document& doc = Resolve(name);
                for (const Building& b : building_)
                    if (b.name == doc.name) r.Fail("prefab '" + name + "' contains itself");
                tmpl = LoadTemplate(doc.name);
            } catch (const ContentError& e) {
                r.Fail("nested prefab '" + name + "': " + e.what());
            }
            go = world_.CloneAsset(tmpl);
            go->name = tmpl->name;
        }
    } else {
        go = world_.CreateAsset("GameObject");
    }
    if (parent != nullptr) {
        go->transform()->SetParent(parent, false);
    } else {
        r.tops.push_back(go);
    }
    if (node.contains("name")) {
        FieldScope s(r, "name");
        ReadField(node["name"], go->name, r);
    }
    if (node.contains("tag")) {
        FieldScope s(r, "tag");
        ReadField(node["tag"], go->tag, r);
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
            if (c == nullptr) c = go->AddComponent(type);
            ReadComponentFields(c, list[i], r, false);
        }
    }
    if (node.contains("children")) {
        FieldScope s(r, "children");
        const auto& list = node["children"];
        if (!list.is_array()) r.Fail("expected a list of objects");
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope item(r, i);
            BuildNode(list[i], go->transform(), r);
        }
    }
    if (node.contains("overrides")) {
        FieldScope s(r, "overrides");
        const auto& list = node["overrides"];
        if (!list.is_array()) r.Fail("expected a list of overrides");
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldScope item(r, i);
            const auto& o = list[i];
            const TypeInfo& type = ComponentType(o, r);
            std::string path = o.value("path", "");
            GameObject* target = go;
            if (!path.empty() && path != ".") {
                Transform* t = go->transform()->Find(path);
                if (t == nullptr) r.Fail("override of a missing object '" + path + "'");
                target = t->gameObject();
            }
            Component* c = FindOfType(target, type);
            if (c == nullptr) r.Fail("object '" + target->name + "' has no " + type.name + " to override");
            ReadComponentFields(c, o, r, true);
        }
    }
    return go;
}

std::vector<GameObject*> ContentLibrary::BuildDocument(const Document& doc) {
    if (!doc.parseError.empty()) throw ContentError(doc.file + ": " + doc.parseError);
    Reader r(*this, doc);
    for (auto it = doc.json.begin(); it != doc.json.end(); ++it) {
        if (!kDocumentKeys.contains(it.key()) && !IsComment(it.key()))
            throw ContentError(doc.file + ": /" + it.key() + ": unknown key of a document");
    }
    bool isScene = doc.kind == "scene";
    if (doc.kind != "prefab" && !isScene)
        throw ContentError(doc.file + ": /kind: expected \"prefab\" or \"scene\" to build, found \"" + doc.kind + "\"");
    building_.push_back({doc.name, nullptr});
    std::vector<GameObject*> roots;
    try {
        if (isScene) {
            FieldScope s(r, "objects");
            auto objects = doc.json.find("objects");
            if (objects == doc.json.end() || !objects->is_array()) r.Fail("a scene needs a list of objects");
            for (std::size_t i = 0; i < objects->size(); ++i) {
                FieldScope item(r, i);
                roots.push_back(BuildNode((*objects)[i], nullptr, r));
            }
        } else {
            FieldScope s(r, "object");
            auto root = doc.json.find("object");
            if (root == doc.json.end()) r.Fail("a prefab needs \"object\": its root object");
            roots.push_back(BuildNode(*root, nullptr, r));
            building_.back().root = roots.front();
        }
        r.ResolveAll(roots, isScene);
    } catch (...) {
        // Nothing half-built stays: the objects never woke, so no callbacks run.
        for (GameObject* go : r.tops)
            world_.DestroyImmediate(go);
        building_.pop_back();
        throw;
    }
    building_.pop_back();
    return roots;
}

std::vector<std::string> ContentLibrary::Check() {
    std::vector<std::string> problems = indexErrors_;
    for (const auto& doc : docs_) {
        try {
            if (!doc->parseError.empty()) throw ContentError(doc->file + ": " + doc->parseError);
            if (doc->kind == "prefab") {
                LoadTemplate(doc->name);
            } else if (doc->kind == "scene") {
                for (GameObject* go : BuildDocument(*doc))
                    world_.DestroyImmediate(go);
            } else if (doc->kind != "assets") {
                throw ContentError(doc->file + ": /kind: expected \"prefab\", \"scene\" or \"assets\"");
            }
        } catch (const ContentError& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

bool ContentLibrary::Prepare(World& world, std::string_view name) {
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

void ContentLibrary::Build(World& world, Scene& scene) {
    std::vector<GameObject*> roots;
    roots.swap(prepared_);
    world.AdoptAll(roots, &scene);
}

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
