#pragma once

#include <string>
#include <string_view>

namespace sortie::engine {

// The name of an axis or button, interned once: reading input by it costs no string work, so a script that reads
// every frame keeps one (a static) instead of passing the text. The same name gives the same id in every world.
class InputName {
public:
    explicit InputName(std::string_view name);

    int id() const { return id_; }
    const std::string& str() const;

    bool operator==(const InputName& other) const { return id_ == other.id_; }

private:
    int id_;
};

}  // namespace sortie::engine
