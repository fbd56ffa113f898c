// The engine's tests run on the program heap of the game's program (see ProgramHeap.h), but in the sanitizer build.
#include "engine/core/ProgramHeap.h"
