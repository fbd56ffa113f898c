#pragma once

#include <string>
#include <vector>

namespace sortie::engine {

class GameObject;
class World;

// A loaded scene: the objects created in it live until it is unloaded.
class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }  // false from the moment its unload begins
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    Scene(World& world, std::string name, int handle) : world_(&world), name_(std::move(name)), handle_(handle) {}

    World* world_;
    std::string name_;
    int handle_;
    bool loaded_ = true;
};

}  // namespace sortie::engine
