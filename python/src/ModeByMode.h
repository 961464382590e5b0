// Runs a decomposition one mode at a time through the engine's public steps,
// so that each mode is moved out as soon as it is made and what the engine
// knows of it is kept.
#pragma once

#include <vector>

class HHT;
class ModeRows;

// What the decomposition knows of each mode k and of the residue it left.
struct ModeFacts {
    std::vector<double> ratios;  // [k]: energy ratio of mode k's last sifting pass
    std::vector<int> reversals;  // [k]: slope reversals of the residue mode k was sifted out of
    int residueReversals = 0;    // slope reversals of the final residue
};

// Does what hht.Decompose() does, step for step and operation for operation,
// so that the modes (appended to `modes`, fastest first) and hht.Residue are
// bit for bit Decompose's. hht must be freshly constructed; afterwards its
// Modes entries are null, each mode having been moved to `modes` and its
// array freed as soon as it was made, for the next mode to reuse. Touches
// nothing but its arguments: safe to run without the interpreter lock.
ModeFacts DecomposeModeByMode(HHT& hht, ModeRows& modes);
