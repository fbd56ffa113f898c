#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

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

    // The value at the current path is read anew: references an earlier read deferred under it no longer apply.
    virtual void ForgetReferences() {}
    // The current path is being left by an exception; a reader may keep it to place an error that has none.
    virtual void Unwinding() {}

    // Content quoted in a message, cut to a readable length with an ellipsis (at a character boundary).
    static std::string Excerpt(std::string_view text, std::size_t limit = kExcerptLength);
    // A value as compact JSON, cut the same way; never more work than the excerpt needs.
    static std::string ValueExcerpt(const nlohmann::json& value);
    // A JSON path for messages ("/object/children/0"); a very deep one keeps its first and last steps.
    static std::string PathText(const std::vector<std::string>& steps);

    static constexpr std::size_t kExcerptLength = 80;  // bytes
};

// Keeps Enter/Leave balanced when a decoder fails half-way, and tells the reader where an exception left.
class FieldScope {
public:
    FieldScope(FieldReader& r, std::string_view key) : r_(r), exceptions_(std::uncaught_exceptions()) { r_.Enter(key); }
    FieldScope(FieldReader& r, std::size_t index) : r_(r), exceptions_(std::uncaught_exceptions()) { r_.Enter(index); }
    ~FieldScope() {
        if (std::uncaught_exceptions() > exceptions_) r_.Unwinding();
        r_.Leave();
    }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldReader& r_;
    int exceptions_;
};

}  // namespace sortie::engine
