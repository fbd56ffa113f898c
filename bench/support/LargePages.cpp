// The benchmarks' programs take their heap blocks as the game's program does (see ProgramHeap.h).
#include "engine/core/ProgramHeap.h"
