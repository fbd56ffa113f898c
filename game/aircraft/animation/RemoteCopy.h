#pragma once

namespace sortie::engine {
class GameObject;
}

namespace sortie::remote {

// The copy of another player's aircraft carries the remote-copy relay on its root; every system below it knows it is
// a copy (visual only) when it is created.
bool IsRemoteCopy(const engine::GameObject* object);

}  // namespace sortie::remote
