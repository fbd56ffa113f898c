#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/World.h"

namespace sortie::engine {

class GameObject;
class Transform;

// The designers' data: every JSON document under one folder, by resource name.
//
// A document is {"kind": "prefab", "object": OBJECT}, {"kind": "scene", "objects": [OBJECT...]} or
// {"kind": "assets"}; any document may carry "assets": {"Name": value} (curves, tables, records shared by name).
// An OBJECT is {"name", "tag", "layer", "active", "position", "rotation", "scale", "components": [COMPONENT...],
// "children": [OBJECT...]}, or a nested prefab {"prefab": "Name", ...the same keys as overrides..., "overrides":
// [{"path": "Child/Path", "type": "Type", fields...}]}. A COMPONENT is {"type": "Type", "enabled": bool, fields...}.
// Field values: numbers, strings, lists, [x, y, z], {"ref": "path/inside/document"}, {"prefab": "Name"},
// {"asset": "Name"}. A resource name is the file's path under the folder without ".json", or just its file name
// when that is unique.
class ContentLibrary : public WorldSystem, public SceneLoader {
public:
    // Building recurses on objects and on the prefabs inside prefabs, and copying a JSON value recurses on it:
    // deeper content is refused, far beyond anything a designer writes.
    static constexpr int kMaxObjectLevels = 64;  // levels of one tree, nested prefabs' included
    static constexpr int kMaxPrefabLevels = 64;  // prefabs one inside the next (nested or named by a field)
    static constexpr int kMaxValueLevels = 256;  // JSON objects and arrays one inside the next in a document

    struct Document {
        std::string name;  // resource name: path under the folder, without .json
        std::string file;  // for messages: path under the folder
        std::string kind;  // prefab, scene, assets
        nlohmann::json json;
        std::string parseError;  // set when the file is not valid JSON

    private:
        friend class ContentLibrary;
        // A run uses a few of the documents: each is read at once but parsed when it is first looked up.
        std::string text;
        bool parsed = false;
    };

    // Opens the folder and reads every document in it, parsing those that share assets (the rest when first
    // looked up); a missing folder throws ContentError.
    explicit ContentLibrary(World& world, std::filesystem::path folder);
    ~ContentLibrary() override;

    // Installs a library into the world as its content and scene loader.
    static ContentLibrary& Install(World& world, std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    const Document* FindDocument(std::string_view name) const;  // by full or short resource name
    std::vector<const Document*> documents() const;

    // The template of a prefab: built once, inactive, outside every scene. Throws ContentError.
    GameObject* LoadTemplate(std::string_view name);
    // As LoadTemplate, logging the error and returning nullptr.
    GameObject* Load(std::string_view name);

    const nlohmann::json* FindAsset(std::string_view name) const;

    // Builds every document and returns one message per problem (empty: all good). Besides what stops a
    // document from loading, it names siblings of one name, which paths cannot tell apart.
    std::vector<std::string> Check();

    // SceneLoader.
    bool Prepare(World& world, std::string_view name) override;
    void Build(World& world, Scene& scene) override;

private:
    class Reader;
    struct Building {
        std::string name;
        GameObject* root;
    };

    // What a built template adds to a tree that nests it.
    struct Depths {
        int objects = 1;  // levels of its tree
        int prefabs = 1;  // prefabs in the longest chain from it, itself included
    };

    const Document& Resolve(std::string_view name) const;  // throws
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, int level, Reader& r);
    // The template of a prefab that the document being built nests or names at where; into gains its depths.
    GameObject* NestedTemplate(const Document& doc, const std::string& where, Depths& into);
    GameObject* PrefabForReference(const std::string& name, const std::string& where, Reader& r);
    std::string ChainText(const std::string& last) const;
    std::vector<GameObject*> BuildDocument(const Document& doc);  // throws; no half-built objects remain
    void Index();
    static Document* Parsed(Document* doc);  // parses it on its first use

    World& world_;
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<Document>> docs_;
    std::map<std::string, Document*, std::less<>> byName_;
    std::map<std::string, std::vector<Document*>, std::less<>> byShortName_;
    std::map<std::string, std::pair<const nlohmann::json*, const Document*>, std::less<>> assets_;
    std::vector<std::string> indexErrors_;
    std::map<std::string, Ref<GameObject>, std::less<>> templates_;
    std::map<std::string, Depths, std::less<>> depths_;                   // of each built template
    std::map<std::string, std::vector<std::string>, std::less<>> notes_;  // Check's findings of each last build
    std::vector<Building> building_;
    bool chainTooDeep_ = false;  // the error thrown is a chain too long: report it once, not at every level
    std::vector<GameObject*> prepared_;
    std::string preparedName_;
};

// Loading by resource name from the current world's content.
class Resources {
public:
    // The prefab's template, or nullptr with an error line.
    static GameObject* Load(std::string_view name);
};

}  // namespace sortie::engine
