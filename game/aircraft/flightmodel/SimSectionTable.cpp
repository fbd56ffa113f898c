/*
 * Broadcasts the drag and lift records down an object tree; derived classes fill both tables
 * beforehand and may send them to further trees.
 */
#include "game/aircraft/flightmodel/SimSectionTable.h"

#include "engine/core/Register.h"

namespace sortie {

void SimSectionTable::Start() {
    SendTables(gameObject());
}

void SimSectionTable::SendTables(engine::GameObject* tree) const {
    if (tree == nullptr) return;
    tree->BroadcastMessage("setCd", engine::Value::Record(Cd));
    tree->BroadcastMessage("setCl", engine::Value::Record(Cl));
}

}  // namespace sortie

using sortie::SimSectionTable;
SORTIE_REGISTER(SimSectionTable) {}
