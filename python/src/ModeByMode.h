// Runs a decomposition one mode at a time through the engine's public steps,
// so that what the engine knows of each mode can be kept as it is made.
#pragma once

#include <vector>

class HHT;

// What the decomposition knows of each mode k (0 <= k < ModesQty) and of the
// residue it left.
struct ModeFacts {
    std::vector<double> ratios;  // [k]: energy ratio of mode k's last sifting pass
    std::vector<int> reversals;  // [k]: slope reversals of the residue mode k was sifted out of
    int residueReversals = 0;    // slope reversals of the final residue
};

// Does exactly what hht.Decompose() does, step for step and operation for
// operation, so the modes and the residue are bit for bit Decompose's; hht must
// be freshly constructed. Touches nothing but hht: safe to run without the
// interpreter lock.
ModeFacts DecomposeModeByMode(HHT& hht);
