#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sortie::engine {

class GameObject;

// What a field decoder needs of the content loader: errors that name the file and the JSON path, references that
// are bound once the whole document is built, and shared assets by name.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    // Throws a content error naming the document and the current JSON path.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
    virtual void Enter(std::string_view key) = 0;
    virtual void Enter(std::size_t index) = 0;
    virtual void Leave() = 0;

    // spec is {"ref": "path/inside/document"} (optionally with "component": "Type") or {"prefab": "Name"}.
    // bind receives the object once the document is complete and returns an error text, or "" when it took it.
    virtual void DeferReference(const nlohmann::json& spec, std::function<std::string(GameObject*)> bind) = 0;

    // A shared asset (curve, table, record) by name, or nullptr.
    virtual const nlohmann::json* FindAsset(std::string_view name) = 0;
};

// Keeps Enter/Leave balanced when a decoder fails half-way.
class FieldScope {
public:
    FieldScope(FieldReader& r, std::string_view key) : r_(r) { r_.Enter(key); }
    FieldScope(FieldReader& r, std::size_t index) : r_(r) { r_.Enter(index); }
    ~FieldScope() { r_.Leave(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldReader& r_;
};

}  // namespace sortie::engine
