/*
 * Turns a failure while reading a shared asset into a ContentError made from the asset's label and
 * the current path, refuses references, and finds other assets through the current world's
 * ContentLibrary, or null without one.
 */
#include "engine/content/AssetReader.h"

#include "engine/content/ContentLibrary.h"

namespace sortie::engine {

void AssetReader::Fail(const std::string& message) {
    throw ContentError(where_ + ": " + PathText(path_) + ": " + message);
}

void AssetReader::DeferReference(const nlohmann::json&, std::function<std::string(GameObject*)>) {
    Fail("a " + kind_ + " cannot hold references");
}

const nlohmann::json* AssetReader::FindAsset(std::string_view name) {
    World* w = World::Current();
    ContentLibrary* library = w ? w->GetSystem<ContentLibrary>() : nullptr;
    return library ? library->FindAsset(name) : nullptr;
}

}  // namespace sortie::engine
