#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldReader.h"

namespace sortie::engine {

// Reads a shared asset (a clip, a controller) outside any document: errors name the asset and the JSON path
// inside it, references are refused, and other assets are found in the current world's content.
class AssetReader : public FieldReader {
public:
    // where names the asset in messages ("clip 'GearDown'"); kind is used in the refusal of references.
    AssetReader(std::string where, std::string kind) : where_(std::move(where)), kind_(std::move(kind)) {}

    [[noreturn]] void Fail(const std::string& message) override;
    void Enter(std::string_view key) override { path_.emplace_back(key); }
    void Enter(std::size_t index) override { path_.push_back(std::to_string(index)); }
    void Leave() override { path_.pop_back(); }
    void DeferReference(const nlohmann::json& spec, std::function<std::string(GameObject*)> bind) override;
    const nlohmann::json* FindAsset(std::string_view name) override;

private:
    std::string where_;
    std::string kind_;
    std::vector<std::string> path_;
};

}  // namespace sortie::engine
