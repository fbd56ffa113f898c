#pragma once

namespace sortie {

class Interactable_Object;
class SimAutoCanopy;
class StatTextManager;

namespace canopy {

// One powered switch operation: a canopy not fully closed closes, a closed one opens; the switch is put to the
// matching position and the status line says so, also when the canopy itself refused (opening at speed).
void Operate(SimAutoCanopy* canopy, Interactable_Object* sw, int openPosition, int closePosition,
             StatTextManager* status);

}  // namespace canopy
}  // namespace sortie
